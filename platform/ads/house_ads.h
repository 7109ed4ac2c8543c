#pragma once
// The house-ads service: ads for the app's own games, drawn by the engine over every scene on
// a kept canvas of its own. A load answers after a short delay; completions and events are
// called on the service's handler thread, as a service for a phone may do.
//
// The service counts its time in frames that run on while game time is paused (frame_clock.h):
// the load delay, the interstitial's wait before its close button, the rewarded countdown.
// Make it and use it on the engine's main thread, with an engine current.
#include <memory>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/ads/house_pages.h"

namespace platform::ads {

struct HouseAdsOptions {
    float loadDelay = 1.0f;        // seconds before a load answers
    LoadOutcome banner = LoadOutcome::Fill;
    LoadOutcome interstitial = LoadOutcome::Fill;
    LoadOutcome rewarded = LoadOutcome::Fill;
    float closeDelay = 5;          // the interstitial's close button appears after this
    float rewardSeconds = 15;      // the rewarded countdown
    Reward reward{"lượt chơi", 1};
    PaidValue paid{0, "USD"};      // reported once each full-screen ad opens
    std::vector<HousePromo> promos;  // shown in turn; one of the app's own when empty
    int sortOrder = 30000;         // above every scene, dialog and overlay
    // Each frame, wait until the handler calls that fell due in it have run on the handler
    // thread, so that what they hand over lands at the start of the next frame, every run
    // alike. Off, they run whenever the thread gets to them.
    bool settleEachFrame = true;
};

class HouseAdsCore;

class HouseAds final : public AdService {
public:
    // The kept object that holds the service's canvas and pages.
    static constexpr const char* kOverlayName = "HouseAds";

    explicit HouseAds(HouseAdsOptions options = {});
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void Initialize(std::function<void(const InitResult&)> done) override;
    std::shared_ptr<Banner> CreateBanner(const std::string& unitId, BannerSize size, BannerPlace place) override;
    void LoadInterstitial(const std::string& unitId, const LoadRequest& request, Interstitial::LoadDone done) override;
    void LoadRewarded(const std::string& unitId, const LoadRequest& request, Rewarded::LoadDone done) override;

    // How later loads of a kind answer.
    void SetOutcome(AdKind kind, LoadOutcome outcome);
    const HouseAdsOptions& Options() const;
    // True while a full-screen page is up.
    bool PageShown() const;
    // Blocks until the handler calls queued so far have run.
    void Settle();

private:
    std::shared_ptr<HouseAdsCore> core_;
};

}  // namespace platform::ads
