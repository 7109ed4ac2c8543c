#pragma once
// The sign-up dialog: a display name handed to the manager's registration.
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace kiv::lobby {

class RegisterMenu final : public platform::Component {
public:
    void OnStarted() override;
    void OnOkButtonClick();
    // What the registration answered: true closes the dialog, false shows it again.
    void OnRegistered(bool success);
    void Close();
    const char* TypeName() const override { return "RegisterMenu"; }

    platform::Ref<platform::TextField> _displayName;
    platform::Ref<platform::Button> _okButton;
    platform::Ref<platform::Button> _closeBtn;  // so that nobody is held in the dialog
    platform::Ref<platform::CanvasGroup> _cg;   // the root's group
};

RegisterMenu& MakeRegisterMenu(platform::Object& parent);
inline const platform::Template<RegisterMenu> kRegisterMenu = MakeRegisterMenu;

}  // namespace kiv::lobby
