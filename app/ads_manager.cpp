/*
 * Loads, shows and replaces the ads of one service. OnStarted makes the service and asks for the
 * first ad of each kind; a load's handler then either stores the ad or sets a retry time, which
 * OnFrame checks. The service's callbacks pass through OnMain, so the manager's fields need no
 * locks. Both cover flags change through SetCover, which pauses game time and sound while either
 * is set. A full-screen ad that closes or fails to open clears its flag and starts the next load.
 */
#include "app/ads_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/audio/sound.h"
#include "platform/core/log.h"

namespace kiv {

using namespace platform;
using namespace platform::ads;

AdsManager* AdsManager::_i = nullptr;

namespace {

// A function-local static is built on first use, so an override can be set before any manager
// exists. While it is empty, OnStarted uses the manager's own factory.
AdsManager::ServiceFactory& OverrideFactory() {
    static AdsManager::ServiceFactory factory;
    return factory;
}

// A double as plain text: the shortest digits that read back the same ("1", "2.5").
std::string FormatAmount(double v) {
    char buf[64];
    // Seventeen significant digits are enough for any finite double to read back the same. For
    // 100, one and two digits both give "1e+02", which is passed over for its exponent; three give
    // "100".
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        // The fewest digits that read back the same, written without an exponent when it can be.
        if (std::strtod(buf, nullptr) == v && std::string_view(buf).find('e') == std::string_view::npos) break;
    }
    return buf;
}

}  // namespace

AdsManager::AdsManager() { WantFrames(); }

AdsManager::AdsManager(ServiceFactory factory) : serviceFactory(std::move(factory)) { WantFrames(); }

void AdsManager::OverrideServiceFactory(ServiceFactory factory) { OverrideFactory() = std::move(factory); }

float AdsManager::RetryWait(int failures) {
    if (failures < 1) failures = 1;
    float wait = 5;
    // Three failures double twice: 5, 10, 20. The loop ends once wait reaches 120, so a long run
    // of failures cannot overflow it; the sixth reaches 160 and is cut to 120 below.
    for (int i = 1; i < failures && wait < 120; ++i) wait *= 2;
    return std::min(wait, 120.0f);
}

std::chrono::system_clock::time_point AdsManager::Now() const {
    // The system clock is read once, in OnStarted. After that the time moves with the frame clock
    // alone, so changing the device's clock does not shorten or stretch the wait between
    // interstitials.
    return _startTime +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(_clock.Now()));
}

template <class F>
auto AdsManager::OnMain(F f) {
    // The handler owns copies of all it needs, and the arguments are copied again into the posted
    // call, because the service's references may have ended by the time it runs. _handover must
    // hold a value here, or the dereference is undefined.
    return [handover = *_handover, self = Ref<AdsManager>(this), f](const auto&... args) {
        handover.Post([self, f, args...] {
            // Tested when the posted call runs, not when it was posted, so a manager that went
            // away in between is not touched.
            if (AdsManager* m = self.get()) f(*m, args...);
        });
    };
}

// ---------------------------------------------------------------- life cycle

void AdsManager::OnCreated() {
    // A second manager removes its own object and leaves _i with the first. One that is already
    // being destroyed does not count, so a new manager can take its place.
    if (HasAdsManager()) {
        GetObject().Destroy();
        return;
    }
    _i = this;
    GetObject().KeepAcrossScenes();
}

void AdsManager::OnStarted() {
    _units = AdsConfiguration().units;
    // Set before Now() is used, since Now() adds the frame clock to it.
    _startTime = std::chrono::system_clock::now();
    _previousTime = Now();
    const ServiceFactory& factory = OverrideFactory() ? OverrideFactory() : serviceFactory;
    if (factory) _service = factory();
    // Without a service the manager stays idle: the load methods return at their own check, and
    // the show methods find no ad.
    if (!_service) return;
    // Must come before the first OnMain, which CreateBannerView and the two loads below all use.
    _handover.emplace(Engine::Current());
    // The completion does nothing: loads are asked for without waiting for it.
    _service->Initialize([](const InitResult&) {});
    CreateBannerView();
    LoadInterstitialAd();
    LoadRewardAd();
}

void AdsManager::OnFrame() {
    _clock.Tick();
    // Whatever else resumed the sound, it stays paused under a full-screen ad.
    if (CoversScreen() && !SoundMixer().IsPaused()) PauseAll(true);
    const double now = _clock.Now();
    // Clears the time before reporting it as due, so one scheduled retry starts one load. If that
    // load fails too, its handler sets a new time.
    auto due = [now](Retry& r) {
        if (r.at < 0 || now < r.at) return false;
        r.at = -1;
        return true;
    };
    // The banner object is kept and loaded again, whereas a full-screen ad is replaced by a new
    // object with each load.
    if (due(_bannerRetry) && _bannerView) _bannerView->Load(LoadRequest{});
    if (due(_interstitialRetry)) LoadInterstitialAd();
    if (due(_rewardedRetry)) LoadRewardAd();
}

void AdsManager::OnDestroyed() {
    // A duplicate that destroyed itself in OnCreated also comes through here and must not clear
    // the pointer to the manager that stays.
    if (_i == this) _i = nullptr;
    if (_handover) _handover->Close();
    // Ends the pause if an ad was still up; otherwise game time and sound would stay stopped after
    // the manager is gone.
    SetCover(Cover::Interstitial, false);
    SetCover(Cover::Rewarded, false);
    _interstitialAd.reset();
    _rewardedAd.reset();
    _bannerView.reset();
    _service.reset();
}

// Acts only when the screen goes from uncovered to covered or back. If both flags are set,
// clearing one changes nothing else, and the pause lasts until the second is cleared.
void AdsManager::SetCover(Cover which, bool on) {
    const bool before = CoversScreen();
    (which == Cover::Interstitial ? _interstitialCovers : _rewardedCovers) = on;
    const bool after = CoversScreen();
    if (before == after) return;
    if (Engine::Exists()) Engine::Current().SetPaused(kPauseReason, after);
    PauseAll(after);
}

void AdsManager::ScheduleRetry(Retry& retry) {
    // Counted before the wait is worked out, so a first failure waits RetryWait(1), 5 seconds. A
    // third failure at 40 on the clock is tried again at 60.
    ++retry.failures;
    retry.at = _clock.Now() + RetryWait(retry.failures);
}

// ---------------------------------------------------------------- banner

void AdsManager::CreateBannerView() {
    _bannerView = _service->CreateBanner(_units.banner, BannerSize::Standard(), BannerPlace::Bottom);
    if (!_bannerView) return;
    // Handlers go in before Load, so a result that comes at once is not missed.
    _bannerView->SetHandlers({
        .loaded = OnMain([](AdsManager& m) { m._bannerRetry.failures = 0; }),
        .failedToLoad = OnMain([](AdsManager& m, const AdFailure&) { m.ScheduleRetry(m._bannerRetry); }),
    });
    _bannerView->Load(LoadRequest{});
}

void AdsManager::ShowBannerAds() {
    if (_bannerView) _bannerView->Show();
}

void AdsManager::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

// ---------------------------------------------------------------- interstitial

void AdsManager::LoadInterstitialAd() {
    if (!_service) return;
    // Drops a waiting retry, so OnFrame does not start a second load on top of this one.
    _interstitialRetry.at = -1;
    if (_interstitialAd) {
        SetCover(Cover::Interstitial, false);
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    Interstitial::Load(*_service, _units.interstitial, LoadRequest{},
                       OnMain([](AdsManager& m, const std::shared_ptr<Interstitial>& ad,
                                 const std::optional<AdFailure>& error) {
                           if (error || !ad) {
                               Log::Error("interstitial ad failed to load an ad with error : " +
                                          (error ? error->ToString() : std::string("no ad")));
                               m.ScheduleRetry(m._interstitialRetry);
                               return;
                           }
                           Log::Info("Interstitial ad loaded with response : " + ad->Response().ToString());
                           // If another ad was stored while this one loaded, the newer arrival
                           // wins and the held one is destroyed. The comparison keeps an ad from
                           // being destroyed just before it is stored again.
                           if (m._interstitialAd && m._interstitialAd != ad) m._interstitialAd->Destroy();
                           m._interstitialAd = ad;
                           // The run of failures is over, so the next one waits 5 seconds again.
                           m._interstitialRetry.failures = 0;
                           m.RegisterInterstitialEventHandlers(ad);
                       }));
}

void AdsManager::RegisterInterstitialEventHandlers(const std::shared_ptr<Interstitial>& ad) {
    // Once it has gone (closed, or failed to open) a fresh one is loaded, unless this one has
    // already been replaced.
    std::weak_ptr<Interstitial> which = ad;
    // which is weak because the ad holds its handlers: a shared pointer in them would make the ad
    // keep itself alive.
    auto gone = [which](AdsManager& m) {
        m.SetCover(Cover::Interstitial, false);
        // lock() gives null once the ad is gone. The first test matters, since two null pointers
        // would compare equal and start a load that is not wanted.
        if (m._interstitialAd && m._interstitialAd == which.lock()) m.LoadInterstitialAd();
    };
    ad->SetHandlers({
        .closed = OnMain(gone),
        .failedToOpen = OnMain([gone](AdsManager& m, const AdFailure&) { gone(m); }),
    });
}

void AdsManager::ShowInterAds() {
    const double sinceLast = std::chrono::duration<double>(Now() - _previousTime).count();
    // With the last one shown at 100 seconds, a call at 129 is refused and one at 130 passes.
    if (_interstitialAd && _interstitialAd->CanShow() && sinceLast >= _timeOffset) {
        Log::Info("Showing interstitial ad.");
        // The spacing counts from the moment of showing, not from closing, so an ad that then
        // fails to open uses up its turn as well.
        _previousTime = Now();
        // Set before Show, so the game already stands still when the ad opens; the closed and
        // failedToOpen handlers clear it.
        SetCover(Cover::Interstitial, true);
        _interstitialAd->Show();
        return;
    }
    Log::Error("Interstitial ad is not ready yet.");
}

// ---------------------------------------------------------------- rewarded

void AdsManager::LoadRewardAd() {
    if (!_service) return;
    _rewardedRetry.at = -1;
    if (_rewardedAd) {
        SetCover(Cover::Rewarded, false);
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    Log::Info("Loading the rewarded ad.");
    Rewarded::Load(*_service, _units.rewarded, LoadRequest{},
                   OnMain([](AdsManager& m, const std::shared_ptr<Rewarded>& ad, const std::optional<AdFailure>& error) {
                       if (error || !ad) {
                           Log::Error("Rewarded ad failed to load an ad with error : " +
                                      (error ? error->ToString() : std::string("no ad")));
                           m.ScheduleRetry(m._rewardedRetry);
                           return;
                       }
                       Log::Info("Rewarded ad loaded with response : " + ad->Response().ToString());
                       if (m._rewardedAd && m._rewardedAd != ad) m._rewardedAd->Destroy();
                       m._rewardedAd = ad;
                       m._rewardedRetry.failures = 0;
                       m.RegisterRewardsEventHandlers(ad);
                   }));
}

void AdsManager::RegisterRewardsEventHandlers(const std::shared_ptr<Rewarded>& ad) {
    std::weak_ptr<Rewarded> which = ad;
    // A closed or failed ad is replaced by a new load, unless it has already been replaced.
    auto reload = [which](AdsManager& m) {
        m.SetCover(Cover::Rewarded, false);
        if (m._rewardedAd && m._rewardedAd == which.lock()) m.LoadRewardAd();
    };
    ad->SetHandlers({
        .paid = OnMain([](AdsManager&, const PaidValue& v) {
            Log::Info("Rewarded ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
        }),
        .impression = OnMain([](AdsManager&) { Log::Info("Rewarded ad recorded an impression."); }),
        .clicked = OnMain([](AdsManager&) { Log::Info("Rewarded ad was clicked."); }),
        .opened = OnMain([](AdsManager&) { Log::Info("Rewarded ad full screen content opened."); }),
        .closed = OnMain([reload](AdsManager& m) {
            Log::Info("Rewarded ad full screen content closed.");
            reload(m);
        }),
        .failedToOpen = OnMain([reload](AdsManager& m, const AdFailure& error) {
            Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
            reload(m);
        }),
    });
}

// The callback is called with true when the reward comes, and not at all when no ad can be shown
// or the player earns nothing. Callers must not wait for false.
void AdsManager::ShowRewardAds(std::function<void(bool)> callback) {
    if (!_rewardedAd || !_rewardedAd->CanShow()) return;
    // Read and written on the main thread only: the callback runs once per shown ad.
    auto rewarded = std::make_shared<bool>(false);
    SetCover(Cover::Rewarded, true);
    // The flag is shared through a pointer because the handler is copied on its way to the main
    // thread; a plain bool would be a separate one in each copy, and a repeated reward would get
    // through.
    _rewardedAd->Show(OnMain([callback = std::move(callback), rewarded](AdsManager&, const Reward& reward) {
        if (*rewarded) return;
        *rewarded = true;
        Log::Info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + FormatAmount(reward.amount) +
                  ".");
        if (callback) callback(true);
    }));
}

}  // namespace kiv
