/*
 * Leads the player from the page of modes to the page of levels and hands both choices to the
 * controller's StartGame. SelectMode stores the mode that a later SelectLevel passes on; going
 * back only swaps the pages, so the stored mode stays until another is chosen.
 */
#include "games/stn/screens/level_select_menu.h"

#include <optional>

#include "games/stn/screens/game_control.h"
#include "platform/core/log.h"

namespace kiv::stn {

using namespace platform;

void LevelSelectMenu::OnStarted() {
    if (_modeSelectGo) _modeSelectGo->Show();
    if (_levelSelectGo) _levelSelectGo->Hide();
}

void LevelSelectMenu::Open(GameControl& gameControl) { _gameControl = gameControl; }

void LevelSelectMenu::SelectMode(int mode) {
    const std::optional<GameMode> chosen = GameModeFromInt(mode);
    if (!chosen) return;
    _selectedMode = *chosen;
    // The list of names may be shorter than the list of modes; the heading then keeps the text it
    // had.
    if (_selectedModeText && static_cast<size_t>(mode) < _modeNames.size())
        _selectedModeText->SetText(_modeNames[static_cast<size_t>(mode)]);
    if (_modeSelectGo) _modeSelectGo->Hide();
    if (_levelSelectGo) _levelSelectGo->Show();
}

void LevelSelectMenu::SelectLevel(int level) {
    if (level < MIN_LEVEL || level > MAX_LEVEL) return;
    if (!_gameControl) {
        Log::Error("stn: the level menu has no game to start");
        return;
    }
    if (_levelSelectGo) _levelSelectGo->Hide();
    _gameControl->StartGame(_selectedMode, level);
    GetObject().Hide();
    GetObject().SetName(USED_NAME);
}

void LevelSelectMenu::OnBackBtnClick() {
    if (_levelSelectGo) _levelSelectGo->Hide();
    if (_modeSelectGo) _modeSelectGo->Show();
}

void LevelSelectMenu::Close() { Scenes::Load("MAIN"); }

}  // namespace kiv::stn
