// The house-ads service in a headless engine: loads that answer after a delay on the handler
// thread, the interstitial and rewarded pages, and the banner strip.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/host/headless/driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace {

using namespace platform;
using namespace platform::ads;

// What the service reported, from whichever thread it called on.
struct Recorder {
    // Mutable, so that the const readers below can lock it too.
    mutable std::mutex m;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::vector<AdFailure> failures;
    std::vector<Reward> rewards;

    // Both lists grow under one lock, so the entries at the same index belong to the same call.
    void Note(std::string e) {
        std::lock_guard<std::mutex> lock(m);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Events() const {
        std::lock_guard<std::mutex> lock(m);
        return events;
    }
    size_t Count(const std::string& e) const {
        std::lock_guard<std::mutex> lock(m);
        return static_cast<size_t>(std::count(events.begin(), events.end(), e));
    }
    // With nothing recorded this is true as well, so it proves something only after a check that
    // events did arrive.
    bool AllOff(std::thread::id main) const {
        std::lock_guard<std::mutex> lock(m);
        return std::none_of(threads.begin(), threads.end(), [&](auto id) { return id == main; });
    }
};

// Each handler holds its own share of the recorder, so a call that comes late from the handler
// thread still finds it alive.
FullScreenHandlers Handlers(const std::shared_ptr<Recorder>& r) {
    return {
        .paid = [r](const PaidValue& v) { r->Note("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); },
        .impression = [r] { r->Note("impression"); },
        .clicked = [r] { r->Note("clicked"); },
        .opened = [r] { r->Note("opened"); },
        .closed = [r] { r->Note("closed"); },
        .failedToOpen =
            [r](const AdFailure& f) {
                {
                    // This lock must end before Note is called, because Note takes the same mutex
                    // and std::mutex cannot be locked twice by one thread. Storing the failure
                    // first also means that whoever sees the "failed to open" event finds the
                    // failure already in the list.
                    std::lock_guard<std::mutex> lock(r->m);
                    r->failures.push_back(f);
                }
                r->Note("failed to open");
            },
    };
}

class AdsHouseTest : public ::testing::Test {
protected:
    // Builds a small scene for the ad pages to cover: a full-size button that can count taps
    // reaching the game, and a text field that can take the keyboard focus. The first frame is
    // stepped here so that the tests start with the scene open.
    void SetUp() override {
        engine.RegisterScene(0, "Plain", [](Object& root) {
            Object& ui = root.AddChild("UI");
            ui.Add<Canvas>().sortOrder = 100;
            Object& under = ui.AddChild("Under");
            under.Fill();
            under.Add<Picture>(Color::Rgb(0x203040));
            under.Add<Button>();
            Object& field = ui.AddChild("Field");
            field.Box(800, 120, 0.5f, 0.95f);
            field.Add<TextField>();
        });
        engine.OpenScene(0);
        driver.StepFrame();
    }

    // Overwrites the delays, reward time and promos whatever the caller passed, so the waits in
    // the tests can rely on 0.5, 5 and 15 seconds. Other options, such as settleEachFrame, pass
    // through as given.
    void Make(HouseAdsOptions o = {}) {
        o.loadDelay = 0.5f;
        o.closeDelay = 5;
        o.rewardSeconds = 15;
        o.promos = {{"Siêu tính nhẩm", "Cộng thật nhanh", "1+2", Color::Rgb(0xff8a3d)}};
        ads = std::make_unique<HouseAds>(o);
    }

    // Time moves only by the driver's frames here, and the seconds are passed on as text, for
    // example "wait 0.600000".
    void Wait(float seconds) { driver.Run("wait " + std::to_string(seconds)); }
    bool Tap(const std::string& path) { return driver.Run("tap " + path); }
    Object* Find(const std::string& path) { return engine.FindObject(path); }
    // A missing, destroyed or hidden object all count as not shown. A mistyped path therefore
    // passes an EXPECT_FALSE, so a path should also be seen to be shown somewhere.
    bool Shown(const std::string& path) {
        Object* o = Find(path);
        return o && !o->IsDestroyed() && o->IsShownInTree();
    }
    // Gives the text of the first label at or below the object, or an empty string when the object
    // or its label is missing.
    std::string TextOf(const std::string& path) {
        Object* o = Find(path);
        Label* l = o ? o->GetInChildren<Label>() : nullptr;
        return l ? l->Plain() : "";
    }

    std::shared_ptr<Interstitial> LoadInterstitial() {
        // The result sits in a shared box that the callback owns too, so an answer that comes
        // after this method has returned does not write to a dead local.
        auto got = std::make_shared<std::shared_ptr<Interstitial>>();
        ads->LoadInterstitial("unit", {}, [got](std::shared_ptr<Interstitial> ad, std::optional<AdFailure>) {
            *got = std::move(ad);
        });
        // Just past the 0.5 second load delay. If no ad has come by then the result is null, so
        // callers assert on it before using it.
        Wait(0.6f);
        return *got;
    }
    std::shared_ptr<Rewarded> LoadRewarded() {
        auto got = std::make_shared<std::shared_ptr<Rewarded>>();
        ads->LoadRewarded("unit", {}, [got](std::shared_ptr<Rewarded> ad, std::optional<AdFailure>) {
            *got = std::move(ad);
        });
        // The same margin over the load delay as for an interstitial; the failure is dropped and
        // shows only as a null result.
        Wait(0.6f);
        return *got;
    }

    // Declared before the driver, which is built on it, and before the service, so that it is
    // destroyed after both.
    Engine engine;
    std::stringstream out;
    HeadlessDriver driver{engine, out};
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    std::unique_ptr<HouseAds> ads;  // last: goes before the engine
};

TEST_F(AdsHouseTest, ALoadAnswersAfterItsDelayOnTheHandlerThread) {
    Make();
    std::thread::id answeredOn;
    std::shared_ptr<Interstitial> got;
    int answers = 0;
    ads->LoadInterstitial("unit", {}, [&](std::shared_ptr<Interstitial> ad, std::optional<AdFailure> f) {
        ++answers;
        answeredOn = std::this_thread::get_id();
        got = std::move(ad);
        EXPECT_FALSE(f.has_value());
    });
    // 0.4 seconds is short of the 0.5 second delay, and the 0.2 added below brings the total to
    // 0.6, past it.
    Wait(0.4f);
    EXPECT_EQ(answers, 0);
    Wait(0.2f);
    ASSERT_EQ(answers, 1);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->CanShow());
    EXPECT_EQ(got->Response().source, "house-ads");
    // rfind with position 0 can match only at the very start, so this checks the prefix whatever
    // follows it.
    EXPECT_EQ(got->Response().responseId.rfind("house-", 0), 0u);
    // A further wait, four times the load delay, shows that one load is answered only once.
    Wait(2);
    EXPECT_EQ(answers, 1);
}

TEST_F(AdsHouseTest, ALoadWithoutFillOrWithAnErrorBringsAFailure) {
    // The two outcomes differ in more than their code: with no fill there is still a response to
    // report, while a network error comes without one.
    struct Case {
        LoadOutcome outcome;
        int code;
        bool hasResponse;
    };
    for (const Case& c : {Case{LoadOutcome::NoFill, failure::kNoFill, true}, Case{LoadOutcome::Error, failure::kNetwork, false}}) {
        Make();
        ads->SetOutcome(AdKind::Interstitial, c.outcome);
        ads->SetOutcome(AdKind::Rewarded, c.outcome);
        std::vector<AdFailure> failures;
        // The trailing underscore keeps this count apart from the fixture's service, which has the
        // same name without it.
        int ads_ = 0;
        ads->LoadInterstitial("unit", {}, [&](std::shared_ptr<Interstitial> ad, std::optional<AdFailure> f) {
            if (ad) ++ads_;
            if (f) failures.push_back(*f);
        });
        ads->LoadRewarded("unit", {}, [&](std::shared_ptr<Rewarded> ad, std::optional<AdFailure> f) {
            if (ad) ++ads_;
            if (f) failures.push_back(*f);
        });
        Wait(0.6f);
        EXPECT_EQ(ads_, 0);
        // One failure for each of the two loads; the loop below then checks both against the same
        // case.
        ASSERT_EQ(failures.size(), 2u);
        for (const AdFailure& f : failures) {
            EXPECT_EQ(f.code, c.code);
            EXPECT_EQ(f.domain, "house-ads");
            EXPECT_EQ(f.response.has_value(), c.hasResponse);
            EXPECT_NE(f.ToString().find(f.message), std::string::npos);
        }
        // Ends this round's service before the next Make. Make builds the new service before its
        // assignment destroys the old one, so without this line two would exist on one engine for
        // a moment.
        ads.reset();
    }
}

TEST_F(AdsHouseTest, TheInterstitialPageOffersItsCloseButtonAfterTheWait) {
    Make();
    auto ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    ad->SetHandlers(Handlers(rec));
    ad->Show();
    EXPECT_TRUE(ads->PageShown());
    driver.StepFrame();
    // The order matters: the page opens, then the impression counts, then its value is reported,
    // which for a house ad is zero.
    EXPECT_EQ(rec->Events(), (std::vector<std::string>{"opened", "impression", "paid 0 USD"}));
    EXPECT_TRUE(rec->AllOff(std::this_thread::get_id()));
    EXPECT_TRUE(Shown("HouseAds/Interstitial"));
    EXPECT_EQ(TextOf("HouseAds/Interstitial/Art/Title"), "Siêu tính nhẩm");
    EXPECT_FALSE(Shown("HouseAds/Interstitial/CloseButton"));
    EXPECT_EQ(TextOf("HouseAds/Interstitial/Countdown"), "5");
    // A tap on the hidden button must be refused, and the driver reports that by returning false.
    EXPECT_FALSE(driver.Run("tap HouseAds/Interstitial/CloseButton"));

    // Still short of the 5 second close delay. The 0.3 seconds added below bring the waits to 5.1,
    // when the button takes the place of the countdown.
    Wait(4.8f);
    EXPECT_FALSE(Shown("HouseAds/Interstitial/CloseButton"));
    Wait(0.3f);
    EXPECT_TRUE(Shown("HouseAds/Interstitial/CloseButton"));
    EXPECT_FALSE(Shown("HouseAds/Interstitial/Countdown"));

    ASSERT_TRUE(Tap("HouseAds/Interstitial/Details/Play"));
    EXPECT_EQ(rec->Count("clicked"), 1u);
    EXPECT_TRUE(ads->PageShown()) << "a click leaves the ad up";
    ASSERT_TRUE(Tap("HouseAds/Interstitial/CloseButton"));
    EXPECT_EQ(rec->Count("closed"), 1u);
    EXPECT_FALSE(ads->PageShown());
    EXPECT_FALSE(Shown("HouseAds/Interstitial"));

    // Used once: it can no longer be shown.
    EXPECT_FALSE(ad->CanShow());
    // Showing a used ad is allowed but opens nothing: the handlers get one failure and no page
    // comes up.
    ad->Show();
    driver.StepFrame();
    ASSERT_EQ(rec->Count("failed to open"), 1u);
    EXPECT_EQ(rec->failures.back().code, failure::kAlreadyUsed);
    EXPECT_FALSE(ads->PageShown());
}

TEST_F(AdsHouseTest, TheRewardedPageGrantsItsRewardOnceWhenTheCountdownEnds) {
    Make();
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ad->SetHandlers(Handlers(rec));
    // The amount is cut to a whole number so that the event text is predictable, "reward lượt chơi
    // 1" in the checks below.
    ad->Show([this](const Reward& r) { rec->Note("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount))); });
    driver.StepFrame();
    EXPECT_EQ(TextOf("HouseAds/Rewarded/Timer"), "Phần thưởng sau 15 giây");
    EXPECT_TRUE(Shown("HouseAds/Rewarded/SkipButton"));
    EXPECT_FALSE(Shown("HouseAds/Rewarded/CloseButton"));

    // About 1.5 of the 15 seconds are left, and the text says 2, so the countdown rounds up and
    // does not show 0 before the reward is due.
    Wait(13.5f);
    EXPECT_EQ(TextOf("HouseAds/Rewarded/Timer"), "Phần thưởng sau 2 giây");
    EXPECT_EQ(rec->Count("reward lượt chơi 1"), 0u);
    // 13.5 + 1.6 = 15.1 seconds, just past the end of the countdown.
    Wait(1.6f);
    EXPECT_EQ(rec->Count("reward lượt chơi 1"), 1u);
    EXPECT_EQ(TextOf("HouseAds/Rewarded/Timer"), "Đã nhận phần thưởng");
    EXPECT_TRUE(Shown("HouseAds/Rewarded/CloseButton"));
    EXPECT_FALSE(Shown("HouseAds/Rewarded/SkipButton"));
    // Leaving the page up after the countdown must not grant the reward a second time.
    Wait(5);
    EXPECT_EQ(rec->Count("reward lượt chơi 1"), 1u);

    ASSERT_TRUE(Tap("HouseAds/Rewarded/CloseButton"));
    EXPECT_EQ(rec->Count("closed"), 1u);
    EXPECT_FALSE(ads->PageShown());
    EXPECT_TRUE(rec->AllOff(std::this_thread::get_id()));
}

TEST_F(AdsHouseTest, ClosingTheRewardedPageEarlyAsksFirstAndGrantsNothing) {
    Make();
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ad->SetHandlers(Handlers(rec));
    ad->Show([this](const Reward&) { rec->Note("reward"); });
    Wait(3);
    // Three seconds in, the skip button opens a question and does not close the page.
    ASSERT_TRUE(Tap("HouseAds/Rewarded/SkipButton"));
    EXPECT_TRUE(Shown("HouseAds/Rewarded/Confirm"));
    // The countdown waits while the question is up.
    const std::string before = TextOf("HouseAds/Rewarded/Timer");
    // Longer than the whole 15 second countdown, so a timer that kept running behind the question
    // would have granted the reward by now.
    Wait(20);
    EXPECT_EQ(TextOf("HouseAds/Rewarded/Timer"), before);
    EXPECT_EQ(rec->Count("reward"), 0u);
    // Staying only removes the question. The page goes on, and the skip button can ask again.
    ASSERT_TRUE(Tap("HouseAds/Rewarded/Confirm/Panel/KeepWatching"));
    EXPECT_FALSE(Shown("HouseAds/Rewarded/Confirm"));
    ASSERT_TRUE(Tap("HouseAds/Rewarded/SkipButton"));
    ASSERT_TRUE(Tap("HouseAds/Rewarded/Confirm/Panel/Leave"));
    EXPECT_EQ(rec->Count("closed"), 1u);
    EXPECT_FALSE(ads->PageShown());
    // After leaving, enough time passes for the full countdown, so a reward still pending on the
    // closed page would show up here.
    Wait(20);
    EXPECT_EQ(rec->Count("reward"), 0u);
}

TEST_F(AdsHouseTest, OnePageAtATimeAndItCoversEverySceneAcrossLoads) {
    Make();
    auto inter = LoadInterstitial();
    auto reward = LoadRewarded();
    ASSERT_TRUE(inter && reward);
    // Both ads report to the same recorder, so the single failure below has to come from the
    // second Show, while the first page stays up.
    inter->SetHandlers(Handlers(rec));
    reward->SetHandlers(Handlers(rec));
    inter->Show();
    // A rewarded ad may be shown without a reward handler.
    reward->Show(nullptr);
    driver.StepFrame();
    ASSERT_EQ(rec->Count("failed to open"), 1u);
    EXPECT_EQ(rec->failures.back().code, failure::kAnotherAdShowing);

    // The scene below never gets the tap; the page survives a scene load.
    int underTaps = 0;
    engine.FindObject("UI/Under")->Get<Button>()->AddClickHandler([&] { ++underTaps; });
    // The middle of the 1080 x 1920 screen, where the scene's full-size button lies under the
    // page.
    driver.Run("tapxy 540 960");
    EXPECT_EQ(underTaps, 0);
    engine.LoadScene("Plain");
    driver.StepFrame();
    EXPECT_TRUE(Shown("HouseAds/Interstitial"));
    // The scene's own canvas sorts at 100, so the page stays well above it.
    EXPECT_GT(Find("HouseAds")->Get<Canvas>()->sortOrder, 1000);
}

TEST_F(AdsHouseTest, ThePageFollowsTheScreenIntoLandscape) {
    Make();
    auto ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    ad->Show();
    driver.StepFrame();
    // In portrait the art reaches across the full width. After the turn it keeps the full height
    // but leaves part of the width free.
    EXPECT_FLOAT_EQ(Find("HouseAds/Interstitial/Art")->rect.anchorMax.x, 1);
    engine.SetScreenSize(1920, 1080);
    driver.StepFrame();
    driver.StepFrame();
    EXPECT_EQ(Find("HouseAds")->Get<Canvas>()->referenceSize, (Vec2{1920, 1080}));
    // Looked up again after the turn, so the check does not depend on the object from before still
    // being there.
    Object* art = Find("HouseAds/Interstitial/Art");
    ASSERT_TRUE(art);
    EXPECT_LT(art->rect.anchorMax.x, 1);
    EXPECT_FLOAT_EQ(art->rect.anchorMax.y, 1);
}

TEST_F(AdsHouseTest, TheBannerStripIsAStandardBannerThatStepsAsideForTheKeyboard) {
    Make();
    auto banner = ads->CreateBanner("unit", BannerSize::Standard(), BannerPlace::Bottom);
    // Only the loaded handler is set; the others stay empty, and the banner has to cope with that.
    banner->SetHandlers({.loaded = [this] { rec->Note("loaded"); }});
    banner->Load({});
    Wait(0.6f);
    EXPECT_EQ(rec->Count("loaded"), 1u);
    EXPECT_FALSE(Shown("HouseAds/Banner")) << "a house banner waits for Show";
    banner->Show();
    driver.StepFrame();
    ASSERT_TRUE(Shown("HouseAds/Banner"));
    // Brings the layout up to date before the rectangle is read, so the check does not see an
    // older one.
    engine.UpdateLayout();
    // 320 x 50 points at three reference pixels a point, at the bottom of a 1080 x 1920 screen.
    EXPECT_EQ(Find("HouseAds/Banner")->screenRect, (RectF{60, 1770, 960, 150}));

    // Focus on a text field hides the strip, and giving the focus up brings it back without
    // another call to Show.
    engine.SetFocus(engine.FindObject("UI/Field")->Get<TextField>());
    driver.StepFrame();
    EXPECT_FALSE(Shown("HouseAds/Banner"));
    engine.SetFocus(nullptr);
    driver.StepFrame();
    EXPECT_TRUE(Shown("HouseAds/Banner"));
    banner->Hide();
    driver.StepFrame();
    EXPECT_FALSE(Shown("HouseAds/Banner"));
    // Show and Destroy fall within the same frame, and the destroyed banner must not appear.
    banner->Show();
    banner->Destroy();
    driver.StepFrame();
    EXPECT_FALSE(Shown("HouseAds/Banner"));
}

TEST_F(AdsHouseTest, ABannerThatFindsNoAdReportsIt) {
    Make();
    ads->SetOutcome(AdKind::Banner, LoadOutcome::NoFill);
    auto banner = ads->CreateBanner("unit", BannerSize::Standard(), BannerPlace::Bottom);
    int failures = 0;
    banner->SetHandlers({.failedToLoad = [&](const AdFailure& f) {
        EXPECT_EQ(f.code, failure::kNoFill);
        ++failures;
    }});
    banner->Load({});
    // Shown before the load has answered. A banner that is wanted but got no ad must still not put
    // up an empty strip.
    banner->Show();
    Wait(0.6f);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(Shown("HouseAds/Banner"));
}

TEST_F(AdsHouseTest, EndingTheServiceTakesItsPagesAndSilencesItsAds) {
    Make();
    auto ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    ad->SetHandlers(Handlers(rec));
    ad->Show();
    driver.StepFrame();
    // The service ends while its page is up. The test still holds the ad, so the ad object
    // outlives the service that made it.
    ads.reset();
    driver.StepFrame();
    EXPECT_EQ(Find("HouseAds"), nullptr);
    EXPECT_FALSE(ad->CanShow());
    ad->Show();
    driver.StepFrame();
    // The ad stays silent from here on: neither the page taken down nor the later Show reports
    // anything to the handlers.
    EXPECT_EQ(rec->Count("closed"), 0u);
    EXPECT_EQ(rec->Count("failed to open"), 0u);
}

// Free running: the handler thread runs whenever it gets to its calls while the main thread
// goes on with its frames. Under the thread sanitizer this finds any unguarded sharing.
TEST_F(AdsHouseTest, FreeRunningHandlersArriveWhileFramesGoOn) {
    HouseAdsOptions o;
    // Make overwrites other fields but not this one, so it has to be set before the call.
    o.settleEachFrame = false;
    Make(o);
    auto got = std::make_shared<Recorder>();
    // Guards the ad pointer, which the handler thread writes while this thread polls it.
    std::mutex m;
    std::shared_ptr<Interstitial> ad;
    ads->LoadInterstitial("unit", {}, [&](std::shared_ptr<Interstitial> a, std::optional<AdFailure>) {
        std::lock_guard<std::mutex> lock(m);
        ad = std::move(a);
    });
    auto pumpUntil = [&](auto done) {
        // Steps frames until the condition holds, but at most 3000 times, so a missing answer
        // fails the test and does not hang it. The sleep of at least 200 microseconds a round
        // gives the handler thread real time to run.
        for (int i = 0; i < 3000 && !done(); ++i) {
            driver.StepFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return ad != nullptr;
    }));
    std::shared_ptr<Interstitial> shown;
    {
        std::lock_guard<std::mutex> lock(m);
        // The pointer is copied under the lock and used outside it, so no handler is ever called
        // while the mutex is held.
        shown = ad;
    }
    shown->SetHandlers(Handlers(got));
    shown->Show();
    // Past the 5 second close delay, so the close button is there to be tapped.
    Wait(5.1f);
    ASSERT_TRUE(Tap("HouseAds/Interstitial/CloseButton"));
    // The closed call arrives on the handler thread at a time of its own, so it is pumped for and
    // not expected right after the tap.
    ASSERT_TRUE(pumpUntil([&] { return got->Count("closed") == 1; }));
    EXPECT_EQ(got->Events().front(), "opened");
}

}  // namespace
