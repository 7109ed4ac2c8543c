#pragma once
// The lobby: one button per game, the player's name and gold, and the ways to the settings,
// the profile and the rating menu.
#include <functional>
#include <string>

#include "app/dialogs.h"
#include "app/lobby/app_settings.h"
#include "app/lobby/lobby_games.h"
#include "app/lobby/profile_menu.h"
#include "app/lobby/rate_menu.h"
#include "app/lobby/setting_menu.h"
#include "app/lobby/watp_menu.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::lobby {

class LobbyMenu final : public platform::Component {
public:
    void OnCreated() override;
    void OnShown() override;
    void OnStarted() override;

    // What a game button does with the name bound to it: "---" and "+++" show their message,
    // "GNKM" loads at once, "GNBB" goes through the watch-an-ad menu, any other name loads
    // after an interstitial. A press while a scene is loading does nothing.
    void OnSelectGameBtnClick(const std::string& sceneName);
    void OnProfileBtnClick();
    // The star button: the rating menu, with nothing to run when it lets the player through.
    void OnRateBtnClick();
    const char* TypeName() const override { return "LobbyMenu"; }

    platform::Ref<platform::Label> _displayName;
    platform::Ref<platform::Label> _gold;
    platform::Ref<platform::Button> _settingBtn;
    platform::Template<SettingMenu> _settingMenu;
    platform::Template<RateMenu> _rateMenu;
    platform::Template<MessagePopup> _messagePopup;
    platform::Template<WATPMenu> _aTPMenu;
    platform::Template<ProfileMenu> _profileMenuPref;
    platform::Ref<platform::Button> _profileBtn;
    platform::Ref<platform::Button> _rateBtn;

private:
    void ShowPlayer();
    platform::Object& DialogParent();
    RecordsListener _records;
};

// The name each game's button passes.
using SceneBinding = std::function<std::string(const LobbyGame&)>;

// Builds the lobby scene: its canvas "UI" holds the LobbyMenu, the header
// ("UI/Content/Header/ProfileButton", ".../RateButton", ".../SettingButton") and one button per
// game ("UI/Content/Games/STN", ...), each bound to the name `bind` gives it.
void BuildLobby(platform::Object& root, const SceneBinding& bind = BoundSceneName);

// The piece of music the lobby plays.
inline constexpr const char* kLobbyMusic = "music_lobby";

}  // namespace kiv::lobby
