#pragma once
// The level menu of the mental arithmetic game: a page of modes, then a page of levels with
// a way back; choosing a level starts the round.
#include <string>
#include <vector>

#include "games/stn/logic/round_rules.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::stn {

class GameControl;

class LevelSelectMenu final : public platform::Component {
public:
    platform::Ref<GameControl> _gameControl;  // set by code: the controller or the end screen
    GameMode _selectedMode = GameMode::Add;
    platform::Ref<platform::Object> _modeSelectGo;
    platform::Ref<platform::Object> _levelSelectGo;
    // The level page's heading names the chosen mode (optional): one name per GameMode value.
    platform::Ref<platform::Label> _selectedModeText;
    std::vector<std::string> _modeNames;

    // The GameMode value, 0 to 3; anything else is ignored.
    void SelectMode(int mode);
    // 1 to 3: starts the round of the chosen mode and hides the menu for good.
    void SelectLevel(int level);
    void OnBackBtnClick();
    // Leaves the game for "MAIN".
    void Close();
    void Open(GameControl& gameControl);

    // The name a menu's object takes once it is used, so that the menu on show is the one
    // its path names.
    static constexpr const char* USED_NAME = "UsedLevelSelectMenu";

    void OnStarted() override;
    const char* TypeName() const override { return "LevelSelectMenu"; }
};

}  // namespace kiv::stn
