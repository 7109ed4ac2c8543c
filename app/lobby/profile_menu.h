#pragma once
// The profile screen: the player's display name and gold, and the way to sign up.
#include "app/lobby/app_settings.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv {

class ProfileMenu final : public platform::Component {
public:
    void OnCreated() override;
    void OnShown() override;
    void OnStarted() override;
    // Opens the sign-up dialog over the profile (the button shows only for a guest).
    void OnRegisterBtnClick();
    const char* TypeName() const override { return "ProfileMenu"; }

    platform::Ref<platform::Picture> profileImage;
    platform::Ref<platform::Label> _playerNameText;
    platform::Ref<platform::Label> _goldText;
    platform::Ref<platform::Button> _leaderBoardBtn;
    platform::Ref<platform::Button> _storeBtn;
    platform::Ref<platform::Button> FacebookConnectBtn;
    platform::Ref<platform::Button> _setPasswordBtn;
    platform::Ref<platform::Button> _changePasswordBtn;
    platform::Ref<platform::Button> _closeBtn;
    platform::Ref<platform::Button> _registerBtn;
    platform::Ref<platform::Label> _registeredNote;

private:
    void ShowRecord();
    lobby::RecordsListener _records;
};

// A player who has not signed up: the record is still the guest's.
bool IsGuest();

ProfileMenu& MakeProfileMenu(platform::Object& parent);
inline const platform::Template<ProfileMenu> kProfileMenu = MakeProfileMenu;

}  // namespace kiv
