/*
 * Acts as an ad service that draws nothing and answers loads only when told to. Calls from the app
 * are logged as text, and loads wait until AnswerLoad settles the oldest of a kind; other control
 * methods then earn, click, pay or close on the ad being shown. The service, its ads and its
 * banners share one State by shared pointer, so an ad can outlive the service. One mutex guards
 * that state and is released before callbacks run, because they may call straight back in and the
 * mutex is not recursive.
 */
#include "platform/ads/scripted_ads.h"

namespace platform::ads {

namespace {
constexpr const char* kDomain = "scripted";

ResponseDetails ResponseFor(int n) { return {"scripted-" + std::to_string(n), kDomain}; }

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "ad";
}
}  // namespace

// Everything the service and its ads know in common. Apart from the mutex itself, fields are read
// and written with m held.
struct ScriptedAds::State {
    // A waiting full-screen load. Its number is fixed when the load is asked for, and only the
    // callback of its own kind is filled in.
    struct Pending {
        int n = 0;
        Interstitial::LoadDone interstitial;
        Rewarded::LoadDone rewarded;
    };
    // Lives inside each ad object, yet is guarded by the mutex of the shared state, since Show
    // changes it together with the fields below.
    struct AdState {
        int n = 0;
        AdKind kind = AdKind::Interstitial;
        bool shown = false;
        bool destroyed = false;
    };

    mutable std::mutex m;
    std::vector<std::string> calls;
    // How many lines TakeCalls has already handed out; the log only grows, so this never passes
    // its size.
    size_t taken = 0;
    // One counter for both full-screen kinds: an interstitial load followed by a rewarded one
    // gives ads #1 and #2.
    int loads = 0;
    std::deque<Pending> interstitials, rewardeds;
    // Banner loads carry no callback of their own, so a count is enough where the other kinds need
    // a queue.
    int bannerLoadsWaiting = 0;
    bool showsOpen = true;

    // These four describe the one full-screen ad that is up. Show fills them in and CloseEarly
    // ends the showing. Holding the event slot here lets events be raised even if the app has let
    // go of the ad.
    bool showing = false;
    AdKind showingKind = AdKind::Interstitial;
    std::shared_ptr<FullScreenAd::Events> showingEvents;
    Rewarded::RewardHandler showingReward;

    std::shared_ptr<Banner::Events> bannerEvents;
    bool bannerShown = false;
    bool bannerLoaded = false;
    bool bannerDestroyed = false;

    void Record(std::string line) {
        std::lock_guard<std::mutex> lock(m);
        calls.push_back(std::move(line));
    }

    // Show: decides under the lock, raises outside it.
    void Show(AdState& ad, const std::shared_ptr<FullScreenAd::Events>& events, Rewarded::RewardHandler onReward) {
        std::optional<AdFailure> failed;
        {
            std::lock_guard<std::mutex> lock(m);
            calls.push_back(std::string("show ") + KindName(ad.kind) + " #" + std::to_string(ad.n));
            // The order decides which failure is reported: showing the same ad again while it is
            // still up gives kAlreadyUsed, not kAnotherAdShowing.
            if (ad.shown || ad.destroyed)
                failed = AdFailure{failure::kAlreadyUsed, kDomain, "The ad has already been used.", ResponseFor(ad.n)};
            else if (showing)
                failed = AdFailure{failure::kAnotherAdShowing, kDomain, "Another full-screen ad is showing.",
                                   ResponseFor(ad.n)};
            else if (!showsOpen)
                failed = AdFailure{failure::kInternal, kDomain, "The ad could not be shown.", ResponseFor(ad.n)};
            // Set even when the show was refused, so one attempt uses the ad up. After a refusal
            // through SetShowsOpen(false), CanShow is false and a second Show reports
            // kAlreadyUsed.
            ad.shown = true;
            if (!failed) {
                showing = true;
                showingKind = ad.kind;
                showingEvents = events;
                showingReward = std::move(onReward);
            }
        }
        if (failed) {
            events->Raise(&FullScreenHandlers::failedToOpen, *failed);
            return;
        }
        // Runs after the showing fields are set and the lock is gone, so a handler for opened can
        // already click or close this ad.
        events->Raise(&FullScreenHandlers::opened);
        events->Raise(&FullScreenHandlers::impression);
    }
};

namespace {

class ScriptedInterstitial final : public Interstitial {
public:
    ScriptedInterstitial(std::shared_ptr<ScriptedAds::State> s, int n) : s_(std::move(s)) {
        ad_.n = n;
        ad_.kind = AdKind::Interstitial;
    }
    // Looks only at this ad's own use. Show can still fail after a true answer, when another ad is
    // up or shows are switched off.
    bool CanShow() const override {
        std::lock_guard<std::mutex> lock(s_->m);
        return !ad_.shown && !ad_.destroyed;
    }
    // Logged the first time only. It does not end a showing that has begun; that takes CloseEarly.
    void Destroy() override {
        std::lock_guard<std::mutex> lock(s_->m);
        if (!ad_.destroyed) s_->calls.push_back("destroy interstitial #" + std::to_string(ad_.n));
        ad_.destroyed = true;
    }
    ResponseDetails Response() const override { return ResponseFor(ad_.n); }
    // An interstitial has no reward handler, so it passes none.
    void Show() override { s_->Show(ad_, EventSlot(), nullptr); }

private:
    std::shared_ptr<ScriptedAds::State> s_;
    ScriptedAds::State::AdState ad_;
};

class ScriptedRewarded final : public Rewarded {
public:
    ScriptedRewarded(std::shared_ptr<ScriptedAds::State> s, int n) : s_(std::move(s)) {
        ad_.n = n;
        ad_.kind = AdKind::Rewarded;
    }
    bool CanShow() const override {
        std::lock_guard<std::mutex> lock(s_->m);
        return !ad_.shown && !ad_.destroyed;
    }
    void Destroy() override {
        std::lock_guard<std::mutex> lock(s_->m);
        if (!ad_.destroyed) s_->calls.push_back("destroy rewarded #" + std::to_string(ad_.n));
        ad_.destroyed = true;
    }
    ResponseDetails Response() const override { return ResponseFor(ad_.n); }
    void Show(RewardHandler onReward) override { s_->Show(ad_, EventSlot(), std::move(onReward)); }

private:
    std::shared_ptr<ScriptedAds::State> s_;
    ScriptedAds::State::AdState ad_;
};

class ScriptedBanner final : public Banner {
public:
    explicit ScriptedBanner(std::shared_ptr<ScriptedAds::State> s) : s_(std::move(s)) {}
    // Only counts the request; loaded or failedToLoad is raised later by AnswerLoad.
    void Load(const LoadRequest&) override {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->calls.push_back("load banner");
        ++s_->bannerLoadsWaiting;
    }
    void Show() override { Set("show banner", true); }
    void Hide() override { Set("hide banner", false); }
    void Destroy() override {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->calls.push_back("destroy banner");
        s_->bannerDestroyed = true;
    }
    ResponseDetails Response() const override { return {"scripted-banner", kDomain}; }

private:
    // The flag follows the last Show or Hide, whether or not a load has been answered.
    void Set(const char* line, bool shown) {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->calls.push_back(line);
        s_->bannerShown = shown;
    }
    std::shared_ptr<ScriptedAds::State> s_;
};

}  // namespace

ScriptedAds::ScriptedAds() : state_(std::make_shared<State>()) {}
ScriptedAds::~ScriptedAds() = default;

// Reports success before returning, unlike loads, which wait for an answer. An empty callback is
// allowed.
void ScriptedAds::Initialize(std::function<void(const InitResult&)> done) {
    state_->Record("initialize");
    if (done) done({true, "Scripted ads are ready."});
}

std::shared_ptr<Banner> ScriptedAds::CreateBanner(const std::string& unitId, BannerSize size, BannerPlace place) {
    auto banner = std::make_shared<ScriptedBanner>(state_);
    std::lock_guard<std::mutex> lock(state_->m);
    state_->calls.push_back("create banner " + unitId + " " + std::to_string(size.width) + "x" +
                            std::to_string(size.height) + (place == BannerPlace::Bottom ? " bottom" : " top"));
    // There is a single slot for banner events, so answers go to the banner created last.
    state_->bannerEvents = banner->EventSlot();
    return banner;
}

// done must hold a function, because AnswerLoad calls it without testing it; the same goes for
// LoadRewarded.
void ScriptedAds::LoadInterstitial(const std::string& unitId, const LoadRequest&, Interstitial::LoadDone done) {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->calls.push_back("load interstitial " + unitId);
    state_->interstitials.push_back({++state_->loads, std::move(done), nullptr});
}

void ScriptedAds::LoadRewarded(const std::string& unitId, const LoadRequest&, Rewarded::LoadDone done) {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->calls.push_back("load rewarded " + unitId);
    state_->rewardeds.push_back({++state_->loads, nullptr, std::move(done)});
}

std::vector<std::string> ScriptedAds::Calls() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->calls;
}

// Returns the lines added since the previous take: with 5 logged and 3 taken, it gives the last 2
// and moves the mark to 5. Calls returns the full log and leaves the mark alone.
std::vector<std::string> ScriptedAds::TakeCalls() {
    std::lock_guard<std::mutex> lock(state_->m);
    std::vector<std::string> out(state_->calls.begin() + static_cast<std::ptrdiff_t>(state_->taken),
                                 state_->calls.end());
    state_->taken = state_->calls.size();
    return out;
}

size_t ScriptedAds::PendingLoads(AdKind kind) const {
    std::lock_guard<std::mutex> lock(state_->m);
    switch (kind) {
        case AdKind::Banner: return static_cast<size_t>(state_->bannerLoadsWaiting);
        case AdKind::Interstitial: return state_->interstitials.size();
        case AdKind::Rewarded: return state_->rewardeds.size();
    }
    return 0;
}

// Settles the oldest waiting load of the kind and returns false when there is none. The request is
// taken out under the lock and its callback runs after, so the callback may show the new ad or
// start another load at once.
bool ScriptedAds::AnswerLoad(AdKind kind, LoadOutcome outcome) {
    std::optional<AdFailure> failed;
    State::Pending pending;
    std::shared_ptr<Banner::Events> bannerEvents;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        if (kind == AdKind::Banner) {
            if (state_->bannerLoadsWaiting == 0 || !state_->bannerEvents) return false;
            --state_->bannerLoadsWaiting;
            bannerEvents = state_->bannerEvents;
            // Set by a fill and not cleared by a later failure, so BannerLoaded tells whether a
            // load has ever filled.
            if (outcome == LoadOutcome::Fill) state_->bannerLoaded = true;
        } else {
            auto& queue = kind == AdKind::Interstitial ? state_->interstitials : state_->rewardeds;
            if (queue.empty()) return false;
            pending = std::move(queue.front());
            queue.pop_front();
        }
    }
    // A missing fill carries response details and a network error carries none. A fill leaves
    // failed empty, which selects the success branches below.
    if (outcome == LoadOutcome::NoFill)
        failed = AdFailure{failure::kNoFill, kDomain, "No ad to show.", ResponseFor(pending.n)};
    else if (outcome == LoadOutcome::Error)
        failed = AdFailure{failure::kNetwork, kDomain, "Network error.", std::nullopt};

    if (bannerEvents) {
        if (failed)
            bannerEvents->Raise(&BannerHandlers::failedToLoad, *failed);
        else
            bannerEvents->Raise(&BannerHandlers::loaded);
        return true;
    }
    // The callback gets either an ad or a failure, with the other one empty. The ad object is
    // created only now, with the number its request was given.
    if (kind == AdKind::Interstitial) {
        if (failed)
            pending.interstitial(nullptr, failed);
        else
            pending.interstitial(std::make_shared<ScriptedInterstitial>(state_, pending.n), std::nullopt);
    } else {
        if (failed)
            pending.rewarded(nullptr, failed);
        else
            pending.rewarded(std::make_shared<ScriptedRewarded>(state_, pending.n), std::nullopt);
    }
    return true;
}

void ScriptedAds::SetShowsOpen(bool open) {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->showsOpen = open;
}

bool ScriptedAds::Showing() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->showing;
}

// Means something only while Showing() is true: it keeps the last kind after a close and starts as
// Interstitial.
AdKind ScriptedAds::ShowingKind() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->showingKind;
}

// The reward has to come first, because EarnReward does nothing once the ad is closed. On an
// interstitial the first step is skipped and the ad just closes.
void ScriptedAds::WatchToEnd(Reward reward) {
    EarnReward(reward);
    CloseEarly();
}

void ScriptedAds::EarnReward(Reward reward) {
    Rewarded::RewardHandler handler;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        if (!state_->showing || state_->showingKind != AdKind::Rewarded) return;
        // Copied, not moved, so the handler stays in place and a second call grants the reward
        // again until the ad closes.
        handler = state_->showingReward;
    }
    if (handler) handler(reward);
}

void ScriptedAds::CloseEarly() {
    std::shared_ptr<FullScreenAd::Events> events;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        if (!state_->showing) return;
        // Cleared before closed is raised, so a handler can show the next ad straight away. A
        // second call finds nothing showing and raises nothing.
        state_->showing = false;
        events = std::move(state_->showingEvents);
        state_->showingReward = nullptr;
    }
    events->Raise(&FullScreenHandlers::closed);
}

void ScriptedAds::Click() {
    std::shared_ptr<FullScreenAd::Events> events;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        if (!state_->showing) return;
        // The copied pointer keeps the event slot alive after the lock is released, even if
        // another thread closes the ad in between.
        events = state_->showingEvents;
    }
    events->Raise(&FullScreenHandlers::clicked);
}

void ScriptedAds::Pay(PaidValue value) {
    std::shared_ptr<FullScreenAd::Events> events;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        if (!state_->showing) return;
        events = state_->showingEvents;
    }
    events->Raise(&FullScreenHandlers::paid, value);
}

bool ScriptedAds::BannerShown() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->bannerShown && !state_->bannerDestroyed;
}

bool ScriptedAds::BannerLoaded() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->bannerLoaded;
}

}  // namespace platform::ads
