#include "games/slideblocks/screens/block.h"

#include <string>

#include "games/slideblocks/screens/game_control.h"
#include "platform/tween/tween.h"

namespace kiv::slideblocks {

using namespace platform;

void Block::OnCreated() {
    if (!_audioSource) _audioSource = FindClip("tap");
}

void Block::Init(int value, GameControl& controller) {
    _value = value;
    if (_numberText) _numberText->SetText(std::to_string(value));
    GetObject().SetName("Block_" + std::to_string(value));
    gridController = controller;
}

void Block::DOMove(int x, int y) {
    Object& o = GetObject();
    tweens::Complete(o);
    tweens::Move(o, {static_cast<float>(x), static_cast<float>(y), 0}, _movingSpeed).SetEase(Ease::Linear);
}

void Block::OnTapped() {
    PlaySound(_audioSource);
    if (!gridController) return;
    const Vec3 p = GetObject().WorldPosition();
    // A block between two cells reports the smaller coordinate: the cell it slides into
    // when it moves left or down, the cell it left (now empty) when it moves right or up.
    gridController->Moving(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace kiv::slideblocks
