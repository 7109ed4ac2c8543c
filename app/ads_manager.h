#pragma once
// The one object through which the app shows advertisements: a banner at the bottom of the
// screen, interstitials between games and rounds, and rewarded ads the player chooses to watch
// to enter a game. It keeps a single instance that survives scene changes and reaches the ads
// service through platform/ads. The service may call its completions and events on any thread:
// each is handed over to the main thread (at the next frame's start) before it touches the
// manager.
//
// Beyond loading one ad of each kind at start, the manager loads a new interstitial after one
// has been shown and closed or has failed to open, spaces interstitials by _timeOffset seconds,
// tries a failed load again after growing waits, and stops game time and sound while a
// full-screen ad covers the screen.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/ads/ads_config.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/frame_clock.h"
#include "platform/ads/handover.h"
#include "platform/core/engine.h"

namespace kiv {

class AdsManager final : public platform::Component {
public:
    using ServiceFactory = std::function<std::shared_ptr<platform::ads::AdService>()>;

    static AdsManager* _i;

    AdsManager();
    explicit AdsManager(ServiceFactory factory);

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void ShowBannerAds();
    void HideBanner();
    void ShowInterAds();
    void ShowRewardAds(std::function<void(bool)> callback);
    const char* TypeName() const override { return "AdsManager"; }

    // The service the manager starts with (the start scene gives it the house ads).
    ServiceFactory serviceFactory;
    // Every manager that starts later uses this factory instead of its own (tests give a
    // scripted service here); an empty one gives each manager its own back.
    static void OverrideServiceFactory(ServiceFactory factory);
    // The name under which the manager pauses game time while a full-screen ad is up (the
    // sound pauses meanwhile too).
    static constexpr const char* kPauseReason = "ad";

    // The seconds before a failed load is tried again, after `failures` failures in a row:
    // 5, 10, 20, 40, 80, then 120 for every later one.
    static float RetryWait(int failures);

    // The manager's clock: the local date and time at start, then on with the frames, also while
    // game time is paused.
    std::chrono::system_clock::time_point Now() const;
    const AdUnits& Units() const { return _units; }
    bool CoversScreen() const { return _interstitialCovers || _rewardedCovers; }

    // Interstitials are shown no sooner than this many seconds after the start and after the
    // last shown one.
    static constexpr float _timeOffset = 30;
    // The start, then the moment the last interstitial was shown.
    std::chrono::system_clock::time_point _previousTime;

private:
    enum class Cover : uint8_t { Interstitial, Rewarded };
    struct Retry {
        int failures = 0;
        double at = -1;  // on _clock; negative: none waiting
    };

    void CreateBannerView();
    void LoadInterstitialAd();
    void LoadRewardAd();
    void RegisterRewardsEventHandlers(const std::shared_ptr<platform::ads::Rewarded>& ad);
    void RegisterInterstitialEventHandlers(const std::shared_ptr<platform::ads::Interstitial>& ad);
    void SetCover(Cover which, bool on);
    void ScheduleRetry(Retry& retry);
    // Wraps f(manager, args...) in a handler that may be called on any thread: the call runs on
    // the main thread at the next frame's start, and only while this manager is there.
    template <class F>
    auto OnMain(F f);

    std::shared_ptr<platform::ads::AdService> _service;
    std::shared_ptr<platform::ads::Banner> _bannerView;
    std::shared_ptr<platform::ads::Interstitial> _interstitialAd;
    std::shared_ptr<platform::ads::Rewarded> _rewardedAd;
    AdUnits _units;
    std::optional<platform::ads::Handover> _handover;
    platform::ads::FrameClock _clock;
    std::chrono::system_clock::time_point _startTime;
    Retry _bannerRetry, _interstitialRetry, _rewardedRetry;
    bool _interstitialCovers = false;
    bool _rewardedCovers = false;
};

// True when the instance exists and is not being destroyed.
inline bool HasAdsManager() { return AdsManager::_i && !AdsManager::_i->GetObject().IsDestroyed(); }

}  // namespace kiv
