#pragma once
// The rating menu: five stars on its first page, thanks on its second. Four or five stars
// also open the app's page in the store.
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv {

class RateMenu final : public platform::Component {
public:
    void Open(std::function<void()> callback);
    void OnStarted() override;
    void OnUnlockBtnClick();
    const char* TypeName() const override { return "RateMenu"; }

    std::vector<platform::Ref<platform::Button>> stars;  // index 0: one star ... 4: five stars
    std::vector<platform::Ref<platform::Object>> _steps; // 0: asks for a rating; 1: thanks
    platform::Ref<platform::Button> _rateLaterBtn;
    platform::Ref<platform::Button> _unlockBtn;
    std::function<void()> openCallback;

private:
    void UnlockGame();
};

RateMenu& MakeRateMenu(platform::Object& parent);
inline const platform::Template<RateMenu> kRateMenu = MakeRateMenu;

}  // namespace kiv
