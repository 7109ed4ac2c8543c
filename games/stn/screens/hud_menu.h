#pragma once
// The play screen's two buttons: retry (behind a confirmation) and exit (bound in the scene to
// the controller's quit).
#include "app/dialogs.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::stn {

class GameControl;

class HudMenu final : public platform::Component {
public:
    platform::Ref<platform::Button> _retryButton;
    platform::Ref<platform::Button> _exitButton;
    platform::Ref<GameControl> _gameControl;
    platform::Template<ConfirmPopup> _confirmPopup;

    static constexpr const char* RETRY_QUESTION = "Bạn có chắc chắn muốn chơi lại không ?";

    void OnStarted() override;
    const char* TypeName() const override { return "HudMenu"; }

private:
    void OnRetryBtnClick();
};

}  // namespace kiv::stn
