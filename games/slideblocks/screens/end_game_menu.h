#pragma once
// The menu shown when a board is solved: the time and the moves, and three ways on (the
// lobby, the same size again, another size). Each button acts once.
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace kiv::slideblocks {

class GameControl;
class LevelSelectMenu;

class EndGameMenu final : public platform::Component {
public:
    // Fills in the time and the moves of the won board and wires the buttons.
    void Open(GameControl& gridController);
    void Init(GameControl& gridController);
    // Switches every button of the menu off.
    void DisableInteractive();
    // Loads the lobby (asynchronously).
    void Close();
    const char* TypeName() const override { return "EndGameMenu"; }

    platform::Ref<platform::Button> _backToLobbyBtn;
    platform::Ref<platform::Button> _replayBtn;
    platform::Ref<platform::Button> _levelSelectBtn;
    platform::Template<LevelSelectMenu> _levelSelectMenu;
    platform::Ref<GameControl> _gridController;
    platform::Ref<platform::CanvasGroup> _rootCg;
    platform::Ref<platform::Label> _timeCounterText;
    platform::Ref<platform::Label> _stepCountText;

private:
    void OnBackToLobby();
    void OnReplay();
    void OnLevelSelect();
    bool TakePress();
};

}  // namespace kiv::slideblocks
