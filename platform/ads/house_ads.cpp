/*
 * Serves ads made from the app's own promos. HouseAds hands out small ad objects; one core behind
 * them keeps a timeline of pending answers, the banner strips and at most one full-screen page. An
 * overlay component calls the core's Frame, which ticks the clock, runs the answers that are due
 * and then updates page and strips. Completions and events leave through the handler thread, in
 * the order they were queued. The ads hold the core weakly, so once the service has gone they can
 * no longer load or show.
 */
#include "platform/ads/house_ads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/ads/frame_clock.h"
#include "platform/ads/handler_thread.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace platform::ads {
namespace {

// Serves both as the domain of each failure and as the source in each ad's response.
constexpr const char* kDomain = "house-ads";

// Stands in when the options hold no promos. It is static because NextPromo returns a reference.
const HousePromo& FallbackPromo() {
    static const HousePromo promo{"kiv", "Rèn luyện trí não mỗi ngày", "kiv", Color::Rgb(0xff8a3d)};
    return promo;
}

// Ticks the service from the main thread every frame, also while game time is paused.
class HouseAdsOverlay final : public Component {
public:
    explicit HouseAdsOverlay(std::weak_ptr<HouseAdsCore> core) : core_(std::move(core)) { WantFrames(); }
    void OnFrame() override;
    const char* TypeName() const override { return "HouseAdsOverlay"; }

private:
    // Weak, so the overlay in the object tree does not keep the core alive after the service has
    // let go of it.
    std::weak_ptr<HouseAdsCore> core_;
};

}  // namespace

// An ad as the service keeps it. Every field is read and written on the main thread only; the
// handler thread only carries the shared pointer to the load's completion.
struct HouseAdState {
    uint64_t id = 0;
    AdKind kind = AdKind::Interstitial;
    HousePromo promo;
    ResponseDetails response;
    // Neither loaded nor shown is ever set back to false, so a full-screen ad can be shown once
    // and a new one needs a new load.
    bool loaded = false;
    bool shown = false;
    bool destroyed = false;
};

class HouseAdsCore : public std::enable_shared_from_this<HouseAdsCore> {
public:
    explicit HouseAdsCore(HouseAdsOptions o) : options(std::move(o)) {}

    // Call it once a shared_ptr owns the core: it gives the overlay a weak pointer to the core,
    // which would be empty during construction.
    void Open();
    void Shutdown();
    void Frame();

    // Loads.
    std::shared_ptr<HouseAdState> NewAd(AdKind kind);
    void AnswerLoad(const std::shared_ptr<HouseAdState>& ad, LoadOutcome outcome,
                    std::function<void(std::optional<AdFailure>)> deliver);
    LoadOutcome OutcomeFor(AdKind kind) const;

    // Full-screen pages.
    void ShowPage(const std::shared_ptr<HouseAdState>& ad, const std::shared_ptr<FullScreenAd::Events>& events,
                  Rewarded::RewardHandler onReward);
    void ClosePage(bool raiseClosed);
    void DestroyAd(HouseAdState& ad);

    // Banners.
    struct Strip {
        // Weak, so a strip goes away once the app drops its banner, even without a call to
        // Destroy.
        std::weak_ptr<Banner> owner;
        std::shared_ptr<HouseAdState> state;
        std::shared_ptr<Banner::Events> events;
        BannerSize size;
        BannerPlace place = BannerPlace::Bottom;
        bool visible = false;  // shown or hidden by the app; hidden until shown
        // Empty until the first frame in which the strip should be seen, and again after each
        // filled load.
        BannerStrip built;
    };
    std::shared_ptr<Strip> AddStrip(BannerSize size, BannerPlace place);
    void LoadStrip(const std::shared_ptr<Strip>& strip);

    template <class Slot, class Member, class... Args>
    void Raise(const std::shared_ptr<Slot>& slot, Member member, Args... args) {
        // The call runs later, so it holds the slot and copies of the arguments. The handler
        // itself is looked up only when the call runs, so handlers set in the meantime are the
        // ones used.
        handlers.Run([slot, member, args...] { slot->Raise(member, args...); });
    }
    void At(double delay, std::function<void()> onMain) {
        // At clock time 2.0 a delay of 0.5 is due at 2.5, and runs in the first frame whose clock
        // has reached that. The sequence number keeps calls due at the same time in the order they
        // were added.
        timeline.push_back({clock.Now() + delay, nextSeq++, std::move(onMain)});
    }

    HouseAdsOptions options;
    FrameClock clock;
    Ref<Object> overlay;
    Ref<Canvas> canvas;
    std::vector<std::shared_ptr<Strip>> strips;
    bool pageShown() const { return page.has_value(); }

private:
    struct Timed {
        double due;
        uint64_t seq;
        std::function<void()> onMain;
    };
    struct Page {
        std::shared_ptr<HouseAdState> ad;
        std::shared_ptr<FullScreenAd::Events> events;
        Rewarded::RewardHandler onReward;
        InterstitialPage inter;
        RewardedPage reward;
        // The reference size the page was laid out for; UpdatePage compares it with the current
        // one to notice a turned screen.
        Vec2 builtFor;
        // Time watched, capped at the close delay or the reward time. Like the two flags below it
        // lives in Page, not in the widgets, so it survives a rebuild.
        float elapsed = 0;
        bool granted = false;
        bool confirming = false;
    };
    void RunDue();
    void BuildPage();
    void UpdatePage(float step);
    void UpdateStrips();
    Vec2 Reference() const;
    const HousePromo& NextPromo();
    std::weak_ptr<HouseAdsCore> Weak() { return weak_from_this(); }

    std::vector<Timed> timeline;
    uint64_t nextSeq = 0;
    uint64_t nextId = 0;
    // One turn shared by all kinds of ad, moved on by each filled load.
    size_t promoTurn = 0;
    std::optional<Page> page;

public:
    // Last, so it stops first: no queued call outlives what it might reach.
    HandlerThread handlers;
};

namespace {
void HouseAdsOverlay::OnFrame() {
    // The locked pointer keeps the core alive until the frame's work is done.
    if (auto core = core_.lock()) core->Frame();
}

// Only NoFill carries the response details; any other outcome passed in reads as a network failure
// without them.
AdFailure FailureFor(LoadOutcome outcome, const ResponseDetails& response) {
    if (outcome == LoadOutcome::NoFill) return {failure::kNoFill, kDomain, "No ad to show.", response};
    return {failure::kNetwork, kDomain, "Network error: the ad server could not be reached.", std::nullopt};
}

// ------------------------------------------------------------------ the ads handed to the app

class HouseInterstitial final : public Interstitial {
public:
    HouseInterstitial(std::weak_ptr<HouseAdsCore> core, std::shared_ptr<HouseAdState> s)
        : core_(std::move(core)), state_(std::move(s)) {}
    bool CanShow() const override { return Usable(); }
    void Destroy() override {
        // Closes the ad's page if it is the one showing. The flag is set afterwards in any case,
        // so the ad is unusable even when the core has gone.
        if (auto core = core_.lock()) core->DestroyAd(*state_);
        state_->destroyed = true;
    }
    ResponseDetails Response() const override { return state_->response; }
    void Show() override {
        if (auto core = core_.lock()) core->ShowPage(state_, EventSlot(), nullptr);
    }

private:
    // A loaded ad also stops being usable once the service has gone, since there is no core left
    // to show it.
    bool Usable() const { return state_->loaded && !state_->shown && !state_->destroyed && !core_.expired(); }
    std::weak_ptr<HouseAdsCore> core_;
    std::shared_ptr<HouseAdState> state_;
};

// Works like the interstitial but hands ShowPage a reward handler as well. Which page gets built
// follows from the kind in the shared state, not from this class.
class HouseRewarded final : public Rewarded {
public:
    HouseRewarded(std::weak_ptr<HouseAdsCore> core, std::shared_ptr<HouseAdState> s)
        : core_(std::move(core)), state_(std::move(s)) {}
    bool CanShow() const override {
        return state_->loaded && !state_->shown && !state_->destroyed && !core_.expired();
    }
    void Destroy() override {
        if (auto core = core_.lock()) core->DestroyAd(*state_);
        state_->destroyed = true;
    }
    ResponseDetails Response() const override { return state_->response; }
    void Show(RewardHandler onReward) override {
        if (auto core = core_.lock()) core->ShowPage(state_, EventSlot(), std::move(onReward));
    }

private:
    std::weak_ptr<HouseAdsCore> core_;
    std::shared_ptr<HouseAdState> state_;
};

// Show, Hide and Destroy only set flags, which UpdateStrips acts on in the next frame. Load goes
// through the core and may be called again for a new promo, but does nothing after Destroy.
class HouseBanner final : public Banner {
public:
    HouseBanner(std::weak_ptr<HouseAdsCore> core, std::shared_ptr<HouseAdsCore::Strip> strip)
        : core_(std::move(core)), strip_(std::move(strip)) {}
    void Load(const LoadRequest&) override {
        if (auto core = core_.lock(); core && !strip_->state->destroyed) core->LoadStrip(strip_);
    }
    void Show() override { strip_->visible = true; }
    void Hide() override { strip_->visible = false; }
    void Destroy() override { strip_->state->destroyed = true; }
    ResponseDetails Response() const override { return strip_->state->response; }

private:
    std::weak_ptr<HouseAdsCore> core_;
    std::shared_ptr<HouseAdsCore::Strip> strip_;
};

}  // namespace

// ------------------------------------------------------------------ the core

void HouseAdsCore::Open() {
    Object& o = Engine::Current().KeptRoot().AddChild(HouseAds::kOverlayName);
    auto& c = o.Add<Canvas>();
    c.sortOrder = options.sortOrder;
    o.Add<HouseAdsOverlay>(Weak());
    overlay = o;
    canvas = c;
}

void HouseAdsCore::Shutdown() {
    // Drops the page's state directly instead of through ClosePage, so no closed event is raised
    // when the service ends.
    page.reset();
    // The engine may have ended before the service, hence the test for it first.
    if (Engine::Exists() && overlay) overlay->Destroy();
    overlay.reset();
}

Vec2 HouseAdsCore::Reference() const {
    return canvas ? canvas->referenceSize : Vec2{1080, 1920};
}

const HousePromo& HouseAdsCore::NextPromo() {
    // This test also keeps the modulo below from dividing by zero. With three promos the turns
    // give 0, 1, 2, 0 and so on.
    if (options.promos.empty()) return FallbackPromo();
    return options.promos[promoTurn++ % options.promos.size()];
}

LoadOutcome HouseAdsCore::OutcomeFor(AdKind kind) const {
    switch (kind) {
        case AdKind::Banner: return options.banner;
        case AdKind::Interstitial: return options.interstitial;
        case AdKind::Rewarded: return options.rewarded;
    }
    return LoadOutcome::Error;
}

std::shared_ptr<HouseAdState> HouseAdsCore::NewAd(AdKind kind) {
    auto ad = std::make_shared<HouseAdState>();
    ad->id = ++nextId;
    ad->kind = kind;
    char id[32];
    // The first ad gets house-000001. Six letters and signs, at most 20 digits and the closing
    // zero make 27 characters, so the buffer is large enough for any id.
    std::snprintf(id, sizeof id, "house-%06llu", static_cast<unsigned long long>(ad->id));
    ad->response = {id, kDomain};
    return ad;
}

void HouseAdsCore::AnswerLoad(const std::shared_ptr<HouseAdState>& ad, LoadOutcome outcome,
                              std::function<void(std::optional<AdFailure>)> deliver) {
    // The outcome was fixed when the load was asked for, while the promo is picked only when the
    // answer is due. Capturing this is enough, because the timeline holding the call belongs to
    // the core.
    At(options.loadDelay, [this, ad, outcome, deliver = std::move(deliver)] {
        if (outcome == LoadOutcome::Fill) {
            ad->promo = NextPromo();
            ad->loaded = true;
            handlers.Run([deliver] { deliver(std::nullopt); });
        } else {
            handlers.Run([deliver, f = FailureFor(outcome, ad->response)] { deliver(f); });
        }
    });
}

void HouseAdsCore::ShowPage(const std::shared_ptr<HouseAdState>& ad,
                            const std::shared_ptr<FullScreenAd::Events>& events, Rewarded::RewardHandler onReward) {
    // Refusals reach the app as a failedToOpen event through the handler thread; Show itself
    // returns nothing.
    auto fail = [&](int code, const char* message) {
        Raise(events, &FullScreenHandlers::failedToOpen, AdFailure{code, kDomain, message, ad->response});
    };
    if (ad->destroyed || ad->shown) return fail(failure::kAlreadyUsed, "The ad has already been used.");
    if (!ad->loaded) return fail(failure::kNotReady, "The ad has not loaded.");
    if (page) return fail(failure::kAnotherAdShowing, "Another full-screen ad is showing.");
    // Set only after the tests above, so an ad refused because another page was up can still be
    // shown later.
    ad->shown = true;
    page.emplace();
    page->ad = ad;
    page->events = events;
    page->onReward = std::move(onReward);
    // Takes the focus from a text field, so the keyboard does not stay up over the page.
    if (Engine::Current().Focus()) Engine::Current().SetFocus(nullptr);
    BuildPage();
    // A step of zero adds no time but sets the countdown and the buttons to their starting state,
    // without waiting for the next frame.
    UpdatePage(0);
    Raise(events, &FullScreenHandlers::opened);
    Raise(events, &FullScreenHandlers::impression);
    Raise(events, &FullScreenHandlers::paid, options.paid);
}

// Builds the page for the current reference size and replaces one already up. ShowPage calls it
// first, UpdatePage again when the screen turns. Without an overlay both roots stay empty and
// UpdatePage leaves the page alone.
void HouseAdsCore::BuildPage() {
    if (!overlay) return;
    if (page->inter.root) page->inter.root->Destroy();
    if (page->reward.root) page->reward.root->Destroy();
    page->inter = {};
    page->reward = {};
    const Vec2 ref = Reference();
    page->builtFor = ref;
    auto weak = Weak();
    // Wraps a function on the core as a click handler that does nothing once the core has gone.
    auto onCore = [weak](auto f) {
        return [weak, f] {
            if (auto core = weak.lock()) f(*core);
        };
    };
    auto clicked = onCore([](HouseAdsCore& c) {
        // The page is looked up at the click, as it may have closed since the handler was added.
        if (c.page) c.Raise(c.page->events, &FullScreenHandlers::clicked);
    });
    auto close = onCore([](HouseAdsCore& c) { c.ClosePage(true); });
    if (page->ad->kind == AdKind::Interstitial) {
        page->inter = BuildInterstitialPage(*overlay, page->ad->promo, ref);
        page->inter.play->AddClickHandler(clicked);
        page->inter.close->AddClickHandler(close);
    } else {
        page->reward = BuildRewardedPage(*overlay, page->ad->promo, options.reward, ref);
        RewardedPage& r = page->reward;
        r.play->AddClickHandler(clicked);
        r.close->AddClickHandler(close);
        // Leaving from the confirmation closes the page just as the close button does; ClosePage
        // grants nothing, so no reward is given.
        r.leave->AddClickHandler(close);
        r.skip->AddClickHandler(onCore([](HouseAdsCore& c) {
            if (c.page) c.page->confirming = true;
        }));
        r.keepWatching->AddClickHandler(onCore([](HouseAdsCore& c) {
            if (c.page) c.page->confirming = false;
        }));
    }
}

// Moves the page on by one step and sets its widgets from the stored state. An interstitial waits
// for its close button; a rewarded ad counts up to its reward.
void HouseAdsCore::UpdatePage(float step) {
    if (!page) return;
    if (!(page->builtFor == Reference())) BuildPage();
    if (page->ad->kind == AdKind::Interstitial) {
        InterstitialPage& p = page->inter;
        if (!p.root) return;
        page->elapsed = std::min(page->elapsed + step, options.closeDelay);
        const bool ready = page->elapsed >= options.closeDelay;
        p.countdown->SetShown(!ready);
        p.close->GetObject().SetShown(ready);
        // Rounded up: with a delay of 5 s and 3.2 s elapsed, 1.8 s remain and the text says 2.
        p.countdownText->SetText(std::to_string(static_cast<int>(std::ceil(options.closeDelay - page->elapsed))));
        return;
    }
    RewardedPage& p = page->reward;
    if (!p.root) return;
    // The count stands still while the player is asked about leaving, and goes on from the same
    // point after keepWatching.
    if (!page->confirming && !page->granted) page->elapsed = std::min(page->elapsed + step, options.rewardSeconds);
    if (!page->granted && page->elapsed >= options.rewardSeconds) {
        // Set before the reward is queued and never cleared for this page, so the reward is given
        // once although this runs every frame.
        page->granted = true;
        if (page->onReward) {
            auto onReward = page->onReward;
            handlers.Run([onReward, reward = options.reward] { onReward(reward); });
        }
    }
    // A reward time of zero counts as a full bar, which avoids the division. Otherwise 5 s of 20
    // give 0.25, and the fill reaches a quarter of the way.
    const float fraction = options.rewardSeconds > 0 ? page->elapsed / options.rewardSeconds : 1.0f;
    p.progressFill->rect.anchorMax.x = std::clamp(fraction, 0.0f, 1.0f);
    const int left = static_cast<int>(std::ceil(options.rewardSeconds - page->elapsed));
    p.timerText->SetText(page->granted ? house_text::kRewardDone : RewardCountdownText(left));
    ShowRewardEarned(p, page->granted);
    p.skip->GetObject().SetShown(!page->granted);
    p.close->GetObject().SetShown(page->granted);
    p.confirm->SetShown(page->confirming && !page->granted);
}

void HouseAdsCore::ClosePage(bool raiseClosed) {
    if (!page) return;
    if (page->inter.root) page->inter.root->Destroy();
    if (page->reward.root) page->reward.root->Destroy();
    // Copied out first, because the reset destroys the page that holds it. After the reset
    // ShowPage accepts the next ad.
    auto events = page->events;
    page.reset();
    if (raiseClosed) Raise(events, &FullScreenHandlers::closed);
}

void HouseAdsCore::DestroyAd(HouseAdState& ad) {
    // Compares identity, so destroying an ad that is not on show leaves another ad's page up.
    if (page && page->ad.get() == &ad) ClosePage(false);
}

std::shared_ptr<HouseAdsCore::Strip> HouseAdsCore::AddStrip(BannerSize size, BannerPlace place) {
    auto strip = std::make_shared<Strip>();
    strip->state = NewAd(AdKind::Banner);
    strip->size = size;
    strip->place = place;
    // The strip has no owner or events yet. CreateBanner must fill them in before the next frame,
    // or UpdateStrips would take the strip for abandoned and remove it.
    strips.push_back(strip);
    return strip;
}

void HouseAdsCore::LoadStrip(const std::shared_ptr<Strip>& strip) {
    const LoadOutcome outcome = options.banner;
    At(options.loadDelay, [this, strip, outcome] {
        // Destroyed while the load was pending: neither loaded nor failedToLoad is raised.
        if (strip->state->destroyed) return;
        if (outcome == LoadOutcome::Fill) {
            strip->state->promo = NextPromo();
            strip->state->loaded = true;
            // Removes the strip built from the previous promo; UpdateStrips then builds a new one.
            // A failed reload does not come here, so the old promo stays up.
            if (strip->built.root) strip->built.root->Destroy();
            strip->built = {};
            Raise(strip->events, &BannerHandlers::loaded);
        } else {
            Raise(strip->events, &BannerHandlers::failedToLoad, FailureFor(outcome, strip->state->response));
        }
    });
}

void HouseAdsCore::UpdateStrips() {
    // The keyboard is up while a text field has the focus: the strip steps aside.
    bool typing = false;
    if (Component* f = Engine::Current().Focus())
        if (auto* field = dynamic_cast<TextField*>(f)) typing = field->IsFocused();
    const Vec2 ref = Reference();
    // Canvas units per point: the shorter side is 1080 in both orientations, which gives 3, so a
    // 320 point banner is 960 units wide.
    const float pointScale = std::min(ref.x, ref.y) / 360.0f;
    for (size_t i = 0; i < strips.size();) {
        Strip& s = *strips[i];
        if (s.owner.expired() || s.state->destroyed) {
            if (s.built.root) s.built.root->Destroy();
            // The next strip moves into this index, so i is not advanced; s no longer refers to
            // this strip after the erase.
            strips.erase(strips.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const bool want = s.visible && s.state->loaded && !typing;
        // Built only when first wanted and then kept, so hiding and showing the strip again raises
        // no second impression; a filled reload does.
        if (want && !s.built.root && overlay) {
            s.built = BuildBannerStrip(*overlay, s.state->promo, s.size, s.place, pointScale);
            auto events = s.events;
            auto weak = Weak();
            auto clicked = [weak, events] {
                if (auto core = weak.lock()) core->Raise(events, &BannerHandlers::clicked);
            };
            s.built.body->AddClickHandler(clicked);
            s.built.play->AddClickHandler(clicked);
            Raise(s.events, &BannerHandlers::impression);
        }
        if (s.built.root) s.built.root->SetShown(want);
        ++i;
    }
}

void HouseAdsCore::RunDue() {
    // Searches afresh each time round, since a call may add to the timeline and make iterators
    // invalid. A call added with no delay runs in this same pass.
    for (;;) {
        auto it = std::min_element(timeline.begin(), timeline.end(), [](const Timed& a, const Timed& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        if (it == timeline.end() || it->due > clock.Now()) return;
        // Taken out and erased before it runs, so the entry cannot run twice and the call is free
        // to change the timeline.
        auto f = std::move(it->onMain);
        timeline.erase(it);
        f();
    }
}

// The order matters: the reference size is set before UpdatePage compares it, the clock moves
// before RunDue reads it, and answers come before the strips, so a banner filled in this frame can
// also appear in it.
void HouseAdsCore::Frame() {
    if (canvas) {
        const Vec2 screen = Engine::Current().ScreenSize();
        const bool landscape = screen.x > screen.y;
        canvas->referenceSize = landscape ? Vec2{1920, 1080} : Vec2{1080, 1920};
        canvas->match = landscape ? 1.0f : 0.0f;
    }
    const float step = clock.Tick();
    RunDue();
    UpdatePage(step);
    UpdateStrips();
    if (page && overlay) {
        // The page stays over the strips.
        if (page->inter.root) page->inter.root->MoveToFront();
        if (page->reward.root) page->reward.root->MoveToFront();
    }
    // Without threads this is where queued completions and events run. With settleEachFrame the
    // frame waits for the handler thread, so handlers have run by its end unless the time limit
    // passes.
    if (options.settleEachFrame || !HandlerThread::Threaded()) handlers.WaitIdle();
}

// ------------------------------------------------------------------ the service

HouseAds::HouseAds(HouseAdsOptions options) : core_(std::make_shared<HouseAdsCore>(std::move(options))) {
    core_->Open();
}

HouseAds::~HouseAds() { core_->Shutdown(); }

void HouseAds::Initialize(std::function<void(const InitResult&)> done) {
    // Even with no delay the answer waits for a frame, so done is never called from inside
    // Initialize. The pointer is plain because a shared one, kept in the core's own timeline,
    // would keep the core alive.
    core_->At(0, [core = core_.get(), done = std::move(done)] {
        core->handlers.Run([done] {
            if (done) done({true, "House ads are ready."});
        });
    });
}

std::shared_ptr<Banner> HouseAds::CreateBanner(const std::string&, BannerSize size, BannerPlace place) {
    auto strip = core_->AddStrip(size, place);
    // The banner shares the strip, while the strip holds the banner only weakly, so the two do not
    // keep each other alive.
    auto banner = std::make_shared<HouseBanner>(core_, strip);
    strip->owner = banner;
    strip->events = banner->EventSlot();
    return banner;
}

void HouseAds::LoadInterstitial(const std::string&, const LoadRequest&, Interstitial::LoadDone done) {
    auto state = core_->NewAd(AdKind::Interstitial);
    auto ad = std::make_shared<HouseInterstitial>(core_, state);
    // The pending answer holds the ad until done receives it. On a failure done gets a null ad and
    // the unused one is released with the call.
    core_->AnswerLoad(state, core_->OutcomeFor(AdKind::Interstitial),
                      [ad, done = std::move(done)](std::optional<AdFailure> f) {
                          if (f)
                              done(nullptr, std::move(f));
                          else
                              done(ad, std::nullopt);
                      });
}

void HouseAds::LoadRewarded(const std::string&, const LoadRequest&, Rewarded::LoadDone done) {
    auto state = core_->NewAd(AdKind::Rewarded);
    auto ad = std::make_shared<HouseRewarded>(core_, state);
    // The same path as an interstitial's load, with the outcome set for rewarded ads.
    core_->AnswerLoad(state, core_->OutcomeFor(AdKind::Rewarded),
                      [ad, done = std::move(done)](std::optional<AdFailure> f) {
                          if (f)
                              done(nullptr, std::move(f));
                          else
                              done(ad, std::nullopt);
                      });
}

// Changes loads asked for from now on; those already pending keep the outcome they started with.
void HouseAds::SetOutcome(AdKind kind, LoadOutcome outcome) {
    switch (kind) {
        case AdKind::Banner: core_->options.banner = outcome; break;
        case AdKind::Interstitial: core_->options.interstitial = outcome; break;
        case AdKind::Rewarded: core_->options.rewarded = outcome; break;
    }
}

const HouseAdsOptions& HouseAds::Options() const { return core_->options; }
bool HouseAds::PageShown() const { return core_->pageShown(); }
// Waits only for calls already handed to the handler thread. A load whose delay has not passed is
// still on the timeline and needs further frames.
void HouseAds::Settle() { core_->handlers.WaitIdle(); }

}  // namespace platform::ads
