#pragma once
// The one object through which the app shows advertisements. It keeps a single instance that
// survives scene changes.
#include <functional>

#include "platform/core/engine.h"

namespace kiv {

class AdsManager final : public platform::Component {
public:
    static AdsManager* _i;

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

    void ShowBannerAds();
    void HideBanner();
    void ShowInterAds();
    void ShowRewardAds(std::function<void(bool)> callback);
    const char* TypeName() const override { return "AdsManager"; }

    static constexpr float _timeOffset = 30;
    double _previousTime = 0;
};

}  // namespace kiv
