/*
 * Shows the result of a solved board and leads on to the lobby, a replay or another size. The game
 * controller creates the menu and calls Open, which writes the texts and then attaches the
 * handlers. Every handler first goes through TakePress, so only one of the three choices is
 * carried out, and replay and size choice then destroy the menu.
 */
#include "games/slideblocks/screens/end_game_menu.h"

#include <string>

#include "games/slideblocks/screens/game_control.h"
#include "games/slideblocks/screens/level_select_menu.h"

namespace kiv::slideblocks {

using namespace platform;

void EndGameMenu::Open(GameControl& controller) {
    _gridController = controller;
    if (_timeCounterText) _timeCounterText->SetText(controller.GetTime() + " <color=#00B300>( +50 )</color>");
    if (_stepCountText) _stepCountText->SetText(std::to_string(controller.GetStep()) + " <color=#00B300>( +5 )</color>");
    Init(controller);
}

void EndGameMenu::Init(GameControl&) {
    Ref<EndGameMenu> self(this);
    if (_backToLobbyBtn) _backToLobbyBtn->AddClickHandler([self] {
        if (self) self->OnBackToLobby();
    });
    if (_replayBtn) _replayBtn->AddClickHandler([self] {
        if (self) self->OnReplay();
    });
    if (_levelSelectBtn) _levelSelectBtn->AddClickHandler([self] {
        if (self) self->OnLevelSelect();
    });
}

void EndGameMenu::DisableInteractive() {
    if (_rootCg) _rootCg->interactable = false;
}

// The first press switches the menu off; any press after it (also one delivered in the
// same frame, or a click made in code) finds it off and does nothing.
bool EndGameMenu::TakePress() {
    if (GetObject().IsDestroyed() || (_rootCg && !_rootCg->interactable)) return false;
    DisableInteractive();
    return true;
}

void EndGameMenu::Close() { Scenes::LoadAsync("LobbyScene"); }

void EndGameMenu::OnBackToLobby() {
    if (!TakePress()) return;
    Close();
}

void EndGameMenu::OnReplay() {
    if (!TakePress()) return;
    if (_gridController) _gridController->Retry();
    GetObject().Destroy();
}

void EndGameMenu::OnLevelSelect() {
    if (!TakePress()) return;
    // The next menu goes under the same parent, so the parent is read before this menu is
    // destroyed. The new menu must be given the controller here, because its template leaves that
    // reference unset.
    Object* parent = GetObject().Parent();
    if (_levelSelectMenu && parent) {
        LevelSelectMenu& menu = Create(_levelSelectMenu, *parent);
        menu._gameController = _gridController;
    }
    GetObject().Destroy();
}

}  // namespace kiv::slideblocks
