#pragma once
// One numbered block of the board: shows its number, plays the tap sound and reports its
// cell to the controller when tapped, and slides from cell to cell.
#include "platform/audio/sound.h"
#include "platform/core/engine.h"
#include "platform/world/sprite.h"

namespace kiv::slideblocks {

class GameControl;

class Block final : public platform::Component {
public:
    void OnCreated() override;

    // Shows value as decimal text, names the object after it and keeps the controller.
    void Init(int value, GameControl& gridController);
    // Slides to cell (x, y): a slide still running is finished first, so the block never
    // runs two at once and always ends on the cell it was last sent to.
    void DOMove(int x, int y);
    // A tap on the block: the sound, then its cell (position cut toward zero) to the controller.
    void OnTapped();

    int Value() const { return _value; }
    const char* TypeName() const override { return "Block"; }

    platform::Ref<platform::WorldText> _numberText;  // set by the template
    platform::ClipId _audioSource;                   // the tap sound
    platform::Ref<GameControl> gridController;
    float _movingSpeed = 0.1f;

private:
    int _value = 0;
};

}  // namespace kiv::slideblocks
