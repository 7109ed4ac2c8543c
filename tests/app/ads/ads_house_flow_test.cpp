// The ads manager over the house-ads service, as the app runs it: the start scene's wiring, a
// whole interstitial and rewarded round through the pages, and the same round with the
// service's handler thread running free beside the frames (the thread sanitizer's case).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "app/ads_manager.h"
#include "app/app.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/scripted_ads.h"
#include "platform/core/log.h"
#include "platform/host/headless/driver.h"

namespace {

using namespace platform;
using namespace platform::ads;
using kiv::AdsManager;

// True when at least this many log lines equal the text exactly. The count is a minimum, so asking
// for 2 checks that something happened again. Lines from earlier tests would count too, which is
// why each test clears the log first.
bool Logged(const std::string& text, size_t times = 1) {
    size_t n = 0;
    for (const LogLine& l : Log::Lines())
        if (l.text == text) ++n;
    return n >= times;
}

// Like Logged, but compares only the beginning, for lines that end in a varying response id.
// Searching backwards from position 0 can match nowhere else.
bool LoggedStart(const std::string& start, size_t times = 1) {
    size_t n = 0;
    for (const LogLine& l : Log::Lines())
        if (l.text.rfind(start, 0) == 0) ++n;
    return n >= times;
}

TEST(AdsStartSceneTest, TheStartSceneRunsTheManagerOverTheHouseAds) {
    Log::Clear();
    Engine engine;
    // Collects the driver's output, which is printed when a tap fails.
    std::stringstream out;
    HeadlessDriver driver(engine, out);
    kiv::StartApp(engine, {}, 1080, 1920);
    driver.Run("frames 1");
    ASSERT_TRUE(AdsManager::_i);
    EXPECT_NE(engine.FindObject(HouseAds::kOverlayName), nullptr);
    // Loads answer after the service's delay; the splash has led on to the lobby meanwhile.
    driver.Run("wait 2");
    EXPECT_TRUE(LoggedStart("Interstitial ad loaded with response : {\"responseId\":\"house-"));
    EXPECT_TRUE(LoggedStart("Rewarded ad loaded with response : {\"responseId\":\"house-"));
    EXPECT_EQ(engine.SceneName(), "LobbyScene");

    driver.Run("wait 30");
    AdsManager::_i->ShowInterAds();
    driver.Run("wait 5.2");
    EXPECT_TRUE(engine.IsPaused());
    ASSERT_TRUE(driver.Run("tap HouseAds/Interstitial/CloseButton")) << out.str();
    driver.Run("frames 2");
    EXPECT_FALSE(engine.IsPaused());
    // The first such line comes from the load at startup; the second shows that closing the ad
    // started a new load.
    EXPECT_TRUE(Logged("Loading the interstitial ad.", 2));

    bool rewarded = false;
    AdsManager::_i->ShowRewardAds([&](bool ok) { rewarded = ok; });
    // Ends just past the 15 reward seconds of the built-in configuration. The reward is checked
    // before the close button is tapped, so it has to arrive while the page is still up.
    driver.Run("wait 15.2");
    EXPECT_TRUE(rewarded);
    ASSERT_TRUE(driver.Run("tap HouseAds/Rewarded/CloseButton")) << out.str();
    driver.Run("frames 2");
    EXPECT_TRUE(Logged("Rewarded ad full screen content closed."));
    EXPECT_TRUE(Logged("Loading the rewarded ad.", 2));
    EXPECT_TRUE(Logged("Rewarded ad rewarded the user. Type: lượt chơi, amount: 1."));
}

TEST(AdsStartSceneTest, TestsCanPutAScriptedServiceInTheStartScene) {
    Log::Clear();
    auto scripted = std::make_shared<ScriptedAds>();
    // The factory hands out the same object the test holds, so the calls the manager makes on it
    // can be read afterwards.
    AdsManager::OverrideServiceFactory([scripted] { return scripted; });
    {
        // The inner scope destroys the engine before the override is cleared.
        Engine engine;
        kiv::StartApp(engine, {}, 1080, 1920);
        engine.Frame(1.0f / 60);
        // No house overlay means the scripted service took the place of the house ads and was not
        // added beside them.
        EXPECT_EQ(engine.FindObject(HouseAds::kOverlayName), nullptr);
        // Calling front() on an empty list is undefined, so the test stops here if nothing was
        // recorded.
        ASSERT_FALSE(scripted->Calls().empty());
        EXPECT_EQ(scripted->Calls().front(), "initialize");
    }
    // The override is static and would otherwise carry over into later tests.
    AdsManager::OverrideServiceFactory(nullptr);
}

// The handler thread runs free: completions and events reach the manager whenever the thread
// gets to them, while the main thread goes on with frames (and real time passes between them).
TEST(AdsFreeRunningHouseTest, AWholeRoundWithTheHandlerThreadRunningBesideTheFrames) {
    Log::Clear();
    AdsManager::OverrideServiceFactory([] {
        HouseAdsOptions o;
        // Short delays keep the round brief; the waits below are chosen to match them.
        o.loadDelay = 0.2f;
        o.closeDelay = 1;
        o.rewardSeconds = 2;
        // With settling off, a frame does not wait for the handler thread. Results can therefore
        // come any number of frames later, and the test polls for them instead of counting frames.
        o.settleEachFrame = false;
        return std::make_shared<HouseAds>(o);
    });
    {
        Engine engine;
        engine.RegisterScene(0, "AdsScene",
                             [](Object& root) { root.AddChild("Managers").AddChild("AdsManager").Add<AdsManager>(); });
        engine.OpenScene(0);
        std::stringstream out;
        HeadlessDriver driver(engine, out);
        // Steps frames until the condition holds, at most 4000 times. The 250 microsecond sleeps
        // add up to at least one second of real time for the other thread to get its work done.
        // The condition is evaluated once more at the end, so success on the last frame still
        // counts.
        auto pumpUntil = [&](auto done) {
            for (int i = 0; i < 4000 && !done(); ++i) {
                driver.StepFrame();
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            }
            return done();
        };
        ASSERT_TRUE(pumpUntil([] {
            return LoggedStart("Interstitial ad loaded with response") && LoggedStart("Rewarded ad loaded with response");
        }));
        driver.Run("wait 31");

        AdsManager::_i->ShowInterAds();
        AdsManager::_i->ShowInterAds();  // already up: not ready
        // Just past the one second close delay set above.
        driver.Run("wait 1.1");
        ASSERT_TRUE(driver.Run("tap HouseAds/Interstitial/CloseButton")) << out.str();
        ASSERT_TRUE(pumpUntil([] { return Logged("Loading the interstitial ad.", 2); }));
        // Polled separately from the log line, so the test does not depend on which of the two
        // comes first.
        EXPECT_TRUE(pumpUntil([] { return !AdsManager::_i->CoversScreen(); }));

        // A counter, not a flag, so that a callback run twice is noticed. It is checked again
        // after the page has closed and the next load has begun.
        int rewards = 0;
        AdsManager::_i->ShowRewardAds([&](bool) { ++rewards; });
        ASSERT_TRUE(pumpUntil([&] { return rewards == 1; }));
        // The button has to exist and be visible before it can be tapped. The existence test comes
        // first because the second lookup is dereferenced.
        ASSERT_TRUE(pumpUntil([&] { return engine.FindObject("HouseAds/Rewarded/CloseButton") &&
                                           engine.FindObject("HouseAds/Rewarded/CloseButton")->IsShownInTree(); }));
        ASSERT_TRUE(driver.Run("tap HouseAds/Rewarded/CloseButton")) << out.str();
        ASSERT_TRUE(pumpUntil([] { return Logged("Loading the rewarded ad.", 2); }));
        EXPECT_EQ(rewards, 1);

        std::vector<std::string> rewardedLines;
        // Keeps only the events of the show itself. The "loaded" lines are left out because they
        // carry varying ids and the reload may finish before or after this point.
        for (const LogLine& l : Log::Lines())
            if (l.text.rfind("Rewarded ad", 0) == 0 && l.text.rfind("Rewarded ad loaded", 0) != 0)
                rewardedLines.push_back(l.text);
        // Comparing the whole list checks the order as well as the content, and fails on a
        // repeated or additional event.
        EXPECT_EQ(rewardedLines, (std::vector<std::string>{
                                     "Rewarded ad full screen content opened.",
                                     "Rewarded ad recorded an impression.",
                                     "Rewarded ad paid 0 USD.",
                                     "Rewarded ad rewarded the user. Type: lượt chơi, amount: 1.",
                                     "Rewarded ad full screen content closed.",
                                 }));
    }
    AdsManager::OverrideServiceFactory(nullptr);
}

}  // namespace
