// The ads manager over the scripted service: start order, the fixed log lines, the rewarded
// flow, interstitial spacing and reloads, retries after failed loads, the hand-over of handlers
// to the main thread, and game time standing still under a full-screen ad.
#include <gtest/gtest.h>

#include <thread>

#include "app/ads_manager.h"
#include "app/game_clock.h"
#include "platform/ads/scripted_ads.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"

namespace {

using namespace platform;
using namespace platform::ads;
using kiv::AdsManager;

// The log as "text" lines, errors as "error: text".
std::vector<std::string> NewLines() {
    // Log::TakeNew hands over only what was logged since the last call, so reading also empties.
    // Tests therefore call NewLines() and drop the result to discard lines they do not want in the
    // next comparison.
    std::vector<std::string> out;
    for (const LogLine& l : Log::TakeNew()) out.push_back((l.error ? "error: " : "") + l.text);
    return out;
}

// The names matter: the test with a second manager looks for the copy at "Managers/AdsManager"
// under the scene root.
void BuildAdsScene(Object& root) { root.AddChild("Managers").AddChild("AdsManager").Add<AdsManager>(); }

// Puts the manager in a running engine with a service the test answers by hand. Calls into the
// manager act at once, while answers from `ads` reach it in the next frame, so most tests go:
// request, Step, answer, Step, compare. `engine` is declared last and so is destroyed first, while
// `ads` and the counters it may still reach are alive.
class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        // Set before the scene opens, because the manager asks for its service when it starts.
        // Each call hands out the same `ads`, and servicesMade tells whether a second manager
        // asked for one too.
        AdsManager::OverrideServiceFactory([this] {
            ++servicesMade;
            return ads;
        });
        engine.RegisterScene(0, "AdsScene", BuildAdsScene);
        engine.RegisterScene(1, "Other", [](Object& root) { root.AddChild("Nothing"); });
        engine.OpenScene(0);
        Step();
    }
    void TearDown() override {
        // The factory holds `this`, which dangles once the fixture is gone. The test without a
        // service also depends on no factory being left behind.
        AdsManager::OverrideServiceFactory(nullptr);
        // The sound's pause does not belong to the engine, so it would carry over into the next
        // test. The spacing test, for one, ends with an interstitial still up.
        PauseAll(false);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Sampled on both sides of the frame. A show pauses the sound at once and a failed
            // open releases it within the next frame, so a single sample after the frame would
            // miss the pause.
            NoteSound();
            engine.Frame(1.0f / 60);
            NoteSound();
        }
    }
    // Each change of the sound's pause, as seen between frames.
    void NoteSound() {
        const bool paused = SoundMixer().IsPaused();
        // The first entry is recorded only if the sound is paused, so the list starts with true
        // and then alternates: one ad that opens and closes gives {true, false}.
        if (sound.empty() ? paused : sound.back() != paused) sound.push_back(paused);
    }
    // The half rounds to the nearest whole frame instead of cutting: 31 s is 1860 frames and 1.1 s
    // is 66.
    void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
    AdsManager& M() { return *AdsManager::_i; }
    // Answers a load and lets the hand-over run.
    void Answer(AdKind kind, LoadOutcome outcome = LoadOutcome::Fill) {
        // A failed ASSERT returns from this helper only. The calling test goes on, without the
        // Step below.
        ASSERT_TRUE(ads->AnswerLoad(kind, outcome));
        Step();
    }
    // Loads both full-screen ads and waits out the interstitial spacing after the start.
    void Ready() {
        Answer(AdKind::Interstitial);
        Answer(AdKind::Rewarded);
        // One second more than the 30 the manager keeps between its start and the first
        // interstitial. The log and the call list are then emptied, so a test sees only what it
        // causes itself.
        Seconds(31);
        NewLines();
        ads->TakeCalls();
    }

    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    int servicesMade = 0;
    std::vector<bool> sound;
    Engine engine;
};

TEST_F(AdsManagerTest, StartsTheServiceThenLoadsOneAdOfEachKind) {
    ASSERT_TRUE(AdsManager::_i);
    // The whole list is compared, so the order counts as well: the service is initialized before
    // anything is created or loaded, and each kind is asked for once.
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{
                                    "initialize",
                                    "create banner house-test/banner 320x50 bottom",
                                    "load banner",
                                    "load interstitial house-test/interstitial",
                                    "load rewarded house-test/rewarded",
                                }));
    // The banner is loaded too, but that request leaves no line in the log.
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Loading the interstitial ad.", "Loading the rewarded ad."}));
    EXPECT_EQ(M().Units().interstitial, "house-test/interstitial");
    // Under the kept root the manager outlives a scene change. The banner test relies on this when
    // it loads "Other" and goes on using M().
    EXPECT_TRUE(M().GetObject().IsUnder(engine.KeptRoot()));

    Answer(AdKind::Interstitial);
    Answer(AdKind::Rewarded);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{
                              R"(Interstitial ad loaded with response : {"responseId":"scripted-1","source":"scripted"})",
                              R"(Rewarded ad loaded with response : {"responseId":"scripted-2","source":"scripted"})",
                          }));
}

// A refused request is not remembered: each one logs its own error, and neither starts a show.
TEST_F(AdsManagerTest, TwoEarlyInterstitialRequestsShowNothing) {
    M().ShowInterAds();
    M().ShowInterAds();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Loading the interstitial ad.", "Loading the rewarded ad.",
                                                    "error: Interstitial ad is not ready yet.",
                                                    "error: Interstitial ad is not ready yet."}));
    // rfind with position 0 can match only at the start of the string, so this asks whether the
    // call begins with "show".
    for (const std::string& call : ads->Calls()) EXPECT_EQ(call.rfind("show", 0), std::string::npos) << call;
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsAds) {
    Answer(AdKind::Interstitial);
    Answer(AdKind::Rewarded);
    AdsManager* first = AdsManager::_i;
    // Loading the scene again builds another AdsManager beside the kept one. The frames that
    // follow let the copy start, find _i taken and remove itself.
    engine.LoadScene(0);
    Step(2);
    EXPECT_EQ(AdsManager::_i, first);
    // The copy must give up before it asks for a service, or the ads would be initialized and
    // loaded twice.
    EXPECT_EQ(servicesMade, 1);
    Object* second = engine.SceneRoot().Find("Managers/AdsManager");
    EXPECT_EQ(second, nullptr) << "the copy is gone by the end of its first frame";
    Seconds(31);
    ads->TakeCalls();
    M().ShowInterAds();
    // Still ad #1, the one loaded before the scene change, so the copy's removal has not touched
    // the first manager's ads.
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{"show interstitial #1"}));
}

TEST_F(AdsManagerTest, ARewardedAdClosedEarlyGivesNoCallbackAndOneReload) {
    Ready();
    int calls = 0;
    // Counts a call with either value: closing early must not report false, it must report
    // nothing.
    M().ShowRewardAds([&](bool) { ++calls; });
    Step();
    ads->CloseEarly();
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{
                              "Rewarded ad full screen content opened.",
                              "Rewarded ad recorded an impression.",
                              "Rewarded ad full screen content closed.",
                              "Loading the rewarded ad.",
                          }));
    // The shown ad is destroyed before its replacement is asked for, and the reload follows the
    // close without any wait.
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{"show rewarded #2", "destroy rewarded #2",
                                                          "load rewarded house-test/rewarded"}));
    // Five seconds is the first retry wait, so a retry wrongly started by the close would show up
    // here as a second pending load.
    Seconds(5);
    EXPECT_EQ(ads->PendingLoads(AdKind::Rewarded), 1u);
}

TEST_F(AdsManagerTest, ARewardedAdWatchedToTheEndCallsBackOnceThenReloads) {
    Ready();
    std::vector<bool> results;
    M().ShowRewardAds([&](bool ok) { results.push_back(ok); });
    Step();
    ads->Pay({1500, "USD"});
    ads->Click();
    ads->EarnReward({"coins", 10});
    ads->EarnReward({"coins", 10});  // a service that reports twice still pays once
    // The reward is delivered in this frame, while the ad is still open. The results are checked
    // before and after the close to show that the reward calls back and the close adds nothing.
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true}));
    ads->CloseEarly();
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(NewLines(), (std::vector<std::string>{
                              "Rewarded ad full screen content opened.",
                              "Rewarded ad recorded an impression.",
                              "Rewarded ad paid 1500 USD.",
                              "Rewarded ad was clicked.",
                              "Rewarded ad rewarded the user. Type: coins, amount: 10.",
                              "Rewarded ad full screen content closed.",
                              "Loading the rewarded ad.",
                          }));
    EXPECT_EQ(ads->PendingLoads(AdKind::Rewarded), 1u);
}

TEST_F(AdsManagerTest, ARewardedRequestWithNothingReadyDoesNothing) {
    NewLines();
    bool called = false;
    // This handler is dropped, not kept for later: the ad arrives on the next line and `called`
    // still stays false. Unlike an early interstitial request, this one logs nothing.
    M().ShowRewardAds([&](bool) { called = true; });  // still loading
    Answer(AdKind::Rewarded);
    ads->TakeCalls();
    NewLines();
    M().ShowRewardAds([](bool) {});
    Step();
    ads->CloseEarly();
    Step();
    Answer(AdKind::Rewarded, LoadOutcome::NoFill);  // the reload finds nothing
    NewLines();
    M().ShowRewardAds([&](bool) { called = true; });
    Step();
    EXPECT_FALSE(called);
    EXPECT_TRUE(NewLines().empty());
    // One show for three requests. The load comes from closing that ad, and the request after the
    // empty reload adds neither a show nor a load of its own.
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{"show rewarded #2", "destroy rewarded #2",
                                                          "load rewarded house-test/rewarded"}));
}

TEST_F(AdsManagerTest, AFailedOpenIsLoggedAndReplacedByANewLoad) {
    Ready();
    ads->SetShowsOpen(false);
    M().ShowRewardAds([](bool) { ADD_FAILURE() << "no reward for an ad that never opened"; });
    // The screen counts as covered from the request itself, before the service has said whether
    // the ad opened. The failure arrives with the next frame and has to lift the cover again, or
    // the game would stay paused.
    EXPECT_TRUE(M().CoversScreen());
    Step();
    EXPECT_FALSE(M().CoversScreen());
    EXPECT_EQ(NewLines(),
              (std::vector<std::string>{
                  R"(error: Rewarded ad failed to open full screen content with error : {"code":0,"domain":"scripted","message":"The ad could not be shown.","response":{"responseId":"scripted-2","source":"scripted"}})",
                  "Loading the rewarded ad.",
              }));
    ads->TakeCalls();

    // An interstitial that fails to open is replaced too.
    M().ShowInterAds();
    Step();
    // A failed interstitial leaves no error line, unlike a rewarded one. Only the new load shows
    // that it failed.
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Showing interstitial ad.", "Loading the interstitial ad."}));
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{"show interstitial #1", "destroy interstitial #1",
                                                          "load interstitial house-test/interstitial"}));
    // Two failed shows, each pausing the sound and then releasing it.
    EXPECT_EQ(sound, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AdsManagerTest, InterstitialsAreSpacedAndReloadedAfterEachShow) {
    Answer(AdKind::Interstitial);
    NewLines();
    ads->TakeCalls();
    // Within 30 seconds of the start: loaded, but not yet.
    Seconds(20);
    M().ShowInterAds();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"error: Interstitial ad is not ready yet."}));
    Seconds(11);
    // About 31 seconds after the start, so past the limit of 30. The request refused at 20 seconds
    // has neither used up the ad nor moved the limit.
    M().ShowInterAds();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Showing interstitial ad."}));
    // Checked before any frame runs: the pause is set inside ShowInterAds, so no game frame slips
    // by under the ad.
    EXPECT_TRUE(engine.IsPaused());
    Step();
    ads->WatchToEnd();
    Step();
    EXPECT_FALSE(engine.IsPaused());
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Loading the interstitial ad."}));
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{"show interstitial #1", "destroy interstitial #1",
                                                          "load interstitial house-test/interstitial"}));
    Answer(AdKind::Interstitial);
    NewLines();
    // The fresh one waits 30 seconds from the last shown, not from its load.
    Seconds(20);
    M().ShowInterAds();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"error: Interstitial ad is not ready yet."}));
    Seconds(11);
    M().ShowInterAds();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Showing interstitial ad."}));
}

TEST_F(AdsManagerTest, RetryWaitsGrowToTwoMinutes) {
    // The wait starts at 5 seconds and doubles with each failure up to 120: the fifth gives 5 * 16
    // = 80, and the sixth would give 160. The entry for 30 failures makes sure the doubling stays
    // capped, as 5 * 2^29 is more than an int can hold.
    const std::vector<std::pair<int, float>> table = {{1, 5}, {2, 10}, {3, 20}, {4, 40}, {5, 80}, {6, 120}, {7, 120}, {30, 120}};
    for (auto [failures, wait] : table) EXPECT_FLOAT_EQ(AdsManager::RetryWait(failures), wait) << failures;
}

TEST_F(AdsManagerTest, AFailedLoadIsTriedAgainAfterGrowingWaits) {
    ads->TakeCalls();
    NewLines();
    Answer(AdKind::Rewarded, LoadOutcome::Error);
    EXPECT_EQ(NewLines(),
              (std::vector<std::string>{
                  R"(error: Rewarded ad failed to load an ad with error : {"code":2,"domain":"scripted","message":"Network error.","response":null})"}));
    // Checked on both sides of the limit: after 4 seconds nothing has been asked for, after 5.1
    // the retry is pending.
    Seconds(4);
    EXPECT_EQ(ads->PendingLoads(AdKind::Rewarded), 0u);
    Seconds(1.1f);
    EXPECT_EQ(ads->PendingLoads(AdKind::Rewarded), 1u);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Loading the rewarded ad."}));

    // No fill counts as a failure just like an error. It is the second in a row, so the wait is
    // now 10 seconds.
    Answer(AdKind::Rewarded, LoadOutcome::NoFill);
    Seconds(9);
    EXPECT_EQ(ads->PendingLoads(AdKind::Rewarded), 0u);
    Seconds(1.1f);
    ASSERT_EQ(ads->PendingLoads(AdKind::Rewarded), 1u);
    // Found at last: the player can still earn the reward in this run.
    Answer(AdKind::Rewarded);
    bool rewarded = false;
    M().ShowRewardAds([&](bool ok) { rewarded = ok; });
    ads->WatchToEnd();
    Step();
    EXPECT_TRUE(rewarded);

    // The interstitial and the banner retry the same way; a success starts the waits over.
    Answer(AdKind::Interstitial, LoadOutcome::Error);
    Answer(AdKind::Banner, LoadOutcome::Error);
    // Also removes the calls of the rewarded ad just watched, including its reload, so only the
    // two retries are left to compare.
    ads->TakeCalls();
    Seconds(5.1f);
    // The interstitial failed a frame before the banner, so it is tried a frame earlier.
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{"load interstitial house-test/interstitial", "load banner"}));
    Answer(AdKind::Interstitial);
    Answer(AdKind::Banner);
    EXPECT_TRUE(ads->BannerLoaded());
}

TEST_F(AdsManagerTest, HandlersFromAnotherThreadWaitForTheMainThread) {
    NewLines();
    std::thread service([this] { ads->AnswerLoad(AdKind::Interstitial); });
    // Joining first makes the result certain: the answer has been given in full before the main
    // thread looks, and only the missing frame holds it back.
    service.join();
    // The completion has run on the service's thread but nothing of the manager has changed.
    EXPECT_TRUE(NewLines().empty());
    Seconds(31);
    NewLines();
    std::thread late([this] { ads->AnswerLoad(AdKind::Rewarded); });
    late.join();
    // No frame has run since the rewarded ad was answered, so this pair shows the difference: the
    // interstitial was taken over during the wait, the rewarded ad was not.
    M().ShowInterAds();
    M().ShowRewardAds([](bool) {});
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Showing interstitial ad."}))
        << "the rewarded ad is not there until the next frame";
    Step();
    // The one line is the rewarded ad's load. The request made too early is not carried out now
    // that the ad is there.
    EXPECT_EQ(NewLines().size(), 1u);
}

TEST_F(AdsManagerTest, HandlersThatArriveAfterTheManagerHasGoneDoNothing) {
    // Both full-screen loads are still unanswered at this point. The service outlives the manager
    // because the fixture holds it, so the handlers do get called and must notice that their
    // manager is gone.
    M().GetObject().Destroy();
    Step();
    EXPECT_EQ(AdsManager::_i, nullptr);
    NewLines();
    ads->AnswerLoad(AdKind::Interstitial);
    ads->AnswerLoad(AdKind::Rewarded);
    Step(2);
    EXPECT_TRUE(NewLines().empty());
}

TEST_F(AdsManagerTest, BannerRequestsGoToTheOneBanner) {
    Answer(AdKind::Banner);
    ads->TakeCalls();
    M().ShowBannerAds();
    EXPECT_TRUE(ads->BannerShown());
    M().HideBanner();
    EXPECT_FALSE(ads->BannerShown());
    engine.LoadScene("Other");
    Step();
    M().ShowBannerAds();
    // No create or load among the calls: hiding keeps the banner, and the same one is shown again
    // in the next scene.
    EXPECT_EQ(ads->TakeCalls(), (std::vector<std::string>{"show banner", "hide banner", "show banner"}));
}

// A game's clock routine, counted by a component of the scene.
class ClockProbe final : public Component {
public:
    void OnStarted() override {
        // The routine adds to `counter` by reference, so the field must live as long as the
        // routine runs. The empty label means that no text is written.
        _run = _clock.Run(counter, Ref<Label>());
        StartRoutine(_run);
    }
    float counter = 0;

private:
    // Kept here: the routine reads its configuration when it first runs, after Run returns.
    kiv::GameClock _clock;
    Routine _run;
};

TEST_F(AdsManagerTest, GameTimeAndSoundStopWhileAFullScreenAdIsUp) {
    Ready();
    engine.SceneRoot().AddChild("Clock").Add<ClockProbe>();
    Step();
    ClockProbe& clock = *engine.SceneRoot().Find("Clock")->Get<ClockProbe>();
    Seconds(1);
    const float before = clock.counter;
    EXPECT_GT(before, 0.9f);

    M().ShowInterAds();
    Seconds(10);
    EXPECT_FLOAT_EQ(clock.counter, before);
    // A single entry after 600 frames: the sound stayed paused throughout, with no break in
    // between.
    EXPECT_EQ(sound, (std::vector<bool>{true}));
    ads->CloseEarly();
    Step();
    Seconds(1);
    // The ten seconds under the ad are not made up afterwards. The tolerance of 0.05 allows three
    // frames for the close to take effect.
    EXPECT_NEAR(clock.counter, before + 1, 0.05f);

    // Only about a second after the interstitial closed: the spacing does not apply to rewarded
    // ads.
    M().ShowRewardAds([](bool) {});
    Seconds(15);
    EXPECT_NEAR(clock.counter, before + 1, 0.05f);
    ads->WatchToEnd();
    Step(2);
    EXPECT_GT(clock.counter, before + 1);
    EXPECT_EQ(sound, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(engine.IsPaused());
}

// Uses no fixture, so no factory is set. The manager still exists and accepts every request, which
// lets callers use it without asking whether there are ads.
TEST(AdsManagerWithoutServiceTest, ShowsNothingAndChangesNothing) {
    Log::Clear();
    Engine engine;
    engine.RegisterScene(0, "AdsScene", BuildAdsScene);
    engine.OpenScene(0);
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(AdsManager::_i);
    AdsManager::_i->ShowBannerAds();
    AdsManager::_i->HideBanner();
    AdsManager::_i->ShowRewardAds([](bool) { ADD_FAILURE(); });
    AdsManager::_i->ShowInterAds();
    engine.Frame(1.0f / 60);
    // No "Loading" lines either, so the manager has not tried to load anything.
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"error: Interstitial ad is not ready yet."}));
    EXPECT_FALSE(engine.IsPaused());
}

}  // namespace
