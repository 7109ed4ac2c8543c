/*
 * Puts a confirmation between the retry button and the controller's Retry, which runs only on a
 * yes.
 */
#include "games/stn/screens/hud_menu.h"

#include "games/stn/screens/game_control.h"
#include "platform/ui/canvas.h"

namespace kiv::stn {

using namespace platform;

void HudMenu::OnStarted() {
    if (!_retryButton) return;
    Ref<HudMenu> self(this);
    _retryButton->AddClickHandler([self] {
        if (self) self->OnRetryBtnClick();
    });
}

void HudMenu::OnRetryBtnClick() {
    auto* canvas = GetObject().GetInParents<Canvas>();
    if (!_confirmPopup || !canvas) return;
    ConfirmPopup& popup = Create(_confirmPopup, canvas->GetObject());
    // The answer comes after this method has returned, so the handler keeps its own Ref and tests
    // it again then.
    Ref<GameControl> control = _gameControl;
    popup.Open(
        [control](bool yes) {
            if (yes && control) control->Retry();
        },
        RETRY_QUESTION);
}

}  // namespace kiv::stn
