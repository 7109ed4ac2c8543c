/*
 * Takes a display name and passes it to the game manager's device registration. Pressing OK hides
 * the dialog through its canvas group instead of destroying it, so the typed name is still there
 * if the registration fails. OnRegistered takes the answer and either closes the dialog or makes
 * it visible again.
 */
#include "app/lobby/register_menu.h"

#include "app/game_manager.h"
#include "app/lobby/lobby_look.h"
#include "app/theme.h"
#include "platform/tween/tween.h"

namespace kiv::lobby {

using namespace platform;

void RegisterMenu::OnStarted() {
    Ref<RegisterMenu> self(this);
    if (_okButton)
        _okButton->AddClickHandler([self] {
            if (self) self->OnOkButtonClick();
        });
    if (_closeBtn)
        _closeBtn->AddClickHandler([self] {
            if (self) self->Close();
        });
}

void RegisterMenu::OnOkButtonClick() {
    if (GetObject().IsDestroyed()) return;
    if (_cg) {
        // The dialog's own fade-in must not bring it back while the registration runs.
        tweens::Stop(_cg->GetObject());
        _cg->alpha = 0;
    }
    // No manager counts as a failed registration, so the dialog is visible again at once.
    if (!HasGameManager()) {
        OnRegistered(false);
        return;
    }
    Ref<RegisterMenu> self(this);
    // The text is passed as typed, and a missing field gives an empty name. The callback tests the
    // Ref because the dialog may be gone when the answer comes.
    GameManager::_i->DeviceRegister(_displayName ? _displayName->Text() : std::string(), [self](bool success) {
        if (self) self->OnRegistered(success);
    });
}

void RegisterMenu::OnRegistered(bool success) {
    if (GetObject().IsDestroyed()) return;
    if (success) {
        Close();
        return;
    }
    if (_cg) _cg->alpha = 1;
}

void RegisterMenu::Close() { GetObject().Destroy(); }

RegisterMenu& MakeRegisterMenu(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "RegisterMenu");
    auto& menu = root.Add<RegisterMenu>();
    // Relies on MakeDialogRoot having put a CanvasGroup on the root. Hiding and showing the dialog
    // both work through it.
    menu._cg = *root.Get<CanvasGroup>();
    Object& panel = theme::MakePanel(root, "Panel", 920, 900);
    look::DialogTitle(panel, "Đăng ký");
    menu._closeBtn = look::CornerCloseButton(panel);
    Label& prompt = theme::MakeLabel(panel, "Prompt", "Chọn tên hiển thị của bạn", theme::kBody, theme::kMuted);
    prompt.GetObject().rect = UiRect{{0, 0}, {1, 0}, {60, 210}, {-60, 330}};
    Object& field = panel.AddChild("DisplayName");
    field.rect = UiRect{{0, 0}, {1, 0}, {70, 380}, {-70, 540}};
    auto& input = field.Add<TextField>();
    input.placeholder = "Tên hiển thị";
    input.maxLength = 24;
    input.style.size = theme::kBody;
    input.style.color = theme::kInk;
    input.radius = 28;
    menu._displayName = input;
    Button& ok = theme::MakeButton(panel, "OkButton", "Đồng ý", theme::ButtonStyle::Primary);
    // Anchored to the panel's bottom edge with the centre 140 above it, so the button, 150 tall,
    // ends 65 from the edge.
    ok.GetObject().Box(480, look::kTapHeight, 0.5f, 1, 0, -140);
    menu._okButton = ok;
    return menu;
}

}  // namespace kiv::lobby
