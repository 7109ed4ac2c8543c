#pragma once
// The seam between the app and an advertising service: what the app asks of it (initialise,
// one banner, interstitials and rewarded ads loaded on request) and what comes back (completions
// and events). A service for a phone is bound behind this interface; the house-ads service and
// the scripted one in this folder are ours.
//
// Threads: the app calls every method on the engine's main thread. A service may call
// completions and event handlers on any thread, so handlers must hand their work over to the
// main thread before they touch anything of the app (see handover.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::ads {

class AdService;

// What a load asks for. The app sends an empty one.
struct LoadRequest {
    std::vector<std::string> keywords;
};

// A banner's size in points (a phone screen is about 360 points wide).
struct BannerSize {
    int width = 320;
    int height = 50;
    // The standard banner, 320 x 50 points.
    static constexpr BannerSize Standard() { return {320, 50}; }
    friend bool operator==(const BannerSize&, const BannerSize&) = default;
};

enum class BannerPlace : uint8_t { Top, Bottom };

// Who answered a load; its text form goes to the log.
struct ResponseDetails {
    std::string responseId;
    std::string source;
    std::string ToString() const;
};

// A failed load or a failed show.
struct AdFailure {
    int code = 0;
    std::string domain;
    std::string message;
    std::optional<ResponseDetails> response;
    std::string ToString() const;
};

// Codes a service reports in AdFailure::code.
namespace failure {
inline constexpr int kInternal = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNetwork = 2;
inline constexpr int kNoFill = 3;
inline constexpr int kAlreadyUsed = 4;
inline constexpr int kNotReady = 5;
inline constexpr int kAnotherAdShowing = 6;
}  // namespace failure

// What a rewarded ad gives when watched to the end.
struct Reward {
    std::string type;
    double amount = 0;
};

// What an ad earned: micros of the currency (1 000 000 micros = 1 unit) and its ISO code.
struct PaidValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct InitResult {
    bool ready = false;
    std::string description;
};

// The events of an ad that covers the screen.
struct FullScreenHandlers {
    std::function<void(const PaidValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdFailure&)> failedToOpen;
};

// The events of a banner.
struct BannerHandlers {
    std::function<void()> loaded;
    std::function<void(const AdFailure&)> failedToLoad;
    std::function<void(const PaidValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
};

// A set of handlers that one thread sets while another raises them. Raising copies the handler
// under the lock and calls it outside, on the raising thread.
template <class Handlers>
class HandlerSlot {
public:
    void Set(Handlers h) {
        std::lock_guard<std::mutex> lock(m_);
        handlers_ = std::move(h);
    }
    template <class Member, class... Args>
    void Raise(Member member, const Args&... args) const {
        std::remove_cvref_t<decltype(std::declval<Handlers>().*member)> f;
        {
            std::lock_guard<std::mutex> lock(m_);
            f = handlers_.*member;
        }
        if (f) f(args...);
    }

private:
    mutable std::mutex m_;
    Handlers handlers_;
};

// Base of the two kinds of ad that cover the screen.
class FullScreenAd {
public:
    FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    virtual ~FullScreenAd() = default;

    // True while the ad is loaded, not yet shown and not destroyed.
    virtual bool CanShow() const = 0;
    // Frees the ad; it can no longer be shown. A page it has up closes without events.
    virtual void Destroy() = 0;
    virtual ResponseDetails Response() const = 0;

    // Replaces every event handler at once (thread safe).
    void SetHandlers(FullScreenHandlers handlers) { events_->Set(std::move(handlers)); }

    using Events = HandlerSlot<FullScreenHandlers>;
    // The slot a service raises events through; it may outlive the ad.
    const std::shared_ptr<Events>& EventSlot() const { return events_; }

private:
    std::shared_ptr<Events> events_ = std::make_shared<Events>();
};

class Interstitial : public FullScreenAd {
public:
    // Brings the ad, or a failure (either may be missing: treat a missing ad as a failure).
    using LoadDone = std::function<void(std::shared_ptr<Interstitial> ad, std::optional<AdFailure> failure)>;
    // Asks the service for one ad of the unit; done is called once, on any thread.
    static void Load(AdService& service, const std::string& unitId, const LoadRequest& request, LoadDone done);

    virtual void Show() = 0;
};

class Rewarded : public FullScreenAd {
public:
    using LoadDone = std::function<void(std::shared_ptr<Rewarded> ad, std::optional<AdFailure> failure)>;
    using RewardHandler = std::function<void(const Reward&)>;
    static void Load(AdService& service, const std::string& unitId, const LoadRequest& request, LoadDone done);

    // Shows the ad; onReward is called (on any thread) when the player has earned the reward.
    virtual void Show(RewardHandler onReward) = 0;
};

class Banner {
public:
    Banner() = default;
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;
    virtual ~Banner() = default;

    // Whether a new banner appears by itself once loaded is the service's own choice (the house
    // ads wait for Show); after Show it is up whenever a load has succeeded.
    virtual void Load(const LoadRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual ResponseDetails Response() const = 0;

    void SetHandlers(BannerHandlers handlers) { events_->Set(std::move(handlers)); }
    using Events = HandlerSlot<BannerHandlers>;
    const std::shared_ptr<Events>& EventSlot() const { return events_; }

private:
    std::shared_ptr<Events> events_ = std::make_shared<Events>();
};

// For services of our own (house ads, the scripted one): the kinds of ad and how a load answers.
enum class AdKind : uint8_t { Banner, Interstitial, Rewarded };
enum class LoadOutcome : uint8_t { Fill, NoFill, Error };

class AdService {
public:
    virtual ~AdService() = default;
    // Loads may be requested before the initialisation has finished.
    virtual void Initialize(std::function<void(const InitResult&)> done) = 0;
    virtual std::shared_ptr<Banner> CreateBanner(const std::string& unitId, BannerSize size, BannerPlace place) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const LoadRequest& request, Interstitial::LoadDone done) = 0;
    virtual void LoadRewarded(const std::string& unitId, const LoadRequest& request, Rewarded::LoadDone done) = 0;
};

}  // namespace platform::ads
