#include "app/ads_manager.h"

#include <chrono>

#include "platform/core/log.h"

namespace kiv {

AdsManager* AdsManager::_i = nullptr;

void AdsManager::OnCreated() {
    if (_i && !_i->GetObject().IsDestroyed()) {
        GetObject().Destroy();
        return;
    }
    _i = this;
    GetObject().KeepAcrossScenes();
}

void AdsManager::OnDestroyed() {
    if (_i == this) _i = nullptr;
}

void AdsManager::OnStarted() {
    _previousTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// No ads service is bound yet: nothing is ever ready.
void AdsManager::ShowBannerAds() {}
void AdsManager::HideBanner() {}
void AdsManager::ShowInterAds() { platform::Log::Error("Interstitial ad is not ready yet."); }
void AdsManager::ShowRewardAds(std::function<void(bool)>) {}

}  // namespace kiv
