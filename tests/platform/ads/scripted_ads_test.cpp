// The scripted service: answers and events on cue, on the thread that gives the cue.
#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/scripted_ads.h"

namespace {

using namespace platform::ads;

TEST(AdsScriptedTest, LoadsWaitForTheirCueAndAnswerOnTheCueingThread) {
    ScriptedAds ads;
    std::shared_ptr<Rewarded> got;
    std::optional<AdFailure> failure;
    std::thread::id answeredOn;
    // One callback serves both loads and overwrites the same locals, so they show the latest
    // answer only.
    auto done = [&](std::shared_ptr<Rewarded> ad, std::optional<AdFailure> f) {
        got = std::move(ad);
        failure = std::move(f);
        answeredOn = std::this_thread::get_id();
    };
    ads.LoadRewarded("unit-r", {}, done);
    ads.LoadRewarded("unit-r", {}, done);
    EXPECT_EQ(ads.PendingLoads(AdKind::Rewarded), 2u);
    EXPECT_FALSE(got);

    std::thread cue([&] { ads.AnswerLoad(AdKind::Rewarded, LoadOutcome::NoFill); });
    // After the join the values written on the cue thread can be read here without a lock.
    cue.join();
    EXPECT_FALSE(got);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, failure::kNoFill);
    EXPECT_NE(answeredOn, std::this_thread::get_id());

    EXPECT_TRUE(ads.AnswerLoad(AdKind::Rewarded));
    ASSERT_TRUE(got);
    EXPECT_FALSE(failure);
    EXPECT_TRUE(got->CanShow());
    // The oldest load is answered first, and the one without fill still used up a number, so this
    // ad carries 2.
    EXPECT_EQ(got->Response().responseId, "scripted-2");
    EXPECT_FALSE(ads.AnswerLoad(AdKind::Rewarded)) << "nothing left to answer";
    EXPECT_EQ(ads.Calls(), (std::vector<std::string>{"load rewarded unit-r", "load rewarded unit-r"}));
}

TEST(AdsScriptedTest, ShowsOpenOrFailAndThePlayerWatchesOrLeavesOnCue) {
    ScriptedAds ads;
    std::vector<std::shared_ptr<Rewarded>> loaded;
    for (int i = 0; i < 3; ++i)
        ads.LoadRewarded("u", {}, [&](std::shared_ptr<Rewarded> ad, std::optional<AdFailure>) { loaded.push_back(ad); });
    // Answers until no load is waiting; AnswerLoad then returns false and ends the loop.
    while (ads.AnswerLoad(AdKind::Rewarded)) {
    }
    ASSERT_EQ(loaded.size(), 3u);
    std::vector<std::string> seen;
    for (auto& ad : loaded)
        ad->SetHandlers({.opened = [&] { seen.push_back("opened"); },
                         .closed = [&] { seen.push_back("closed"); },
                         .failedToOpen = [&](const AdFailure&) { seen.push_back("failed"); }});

    loaded[0]->Show([&](const Reward& r) { seen.push_back("reward " + r.type); });
    EXPECT_TRUE(ads.Showing());
    // Watching to the end grants the reward and then closes the ad, while CloseEarly below closes
    // it without a reward.
    ads.WatchToEnd({"coins", 10});
    EXPECT_FALSE(ads.Showing());

    loaded[1]->Show([&](const Reward&) { seen.push_back("reward"); });
    ads.CloseEarly();

    ads.SetShowsOpen(false);
    loaded[2]->Show([&](const Reward&) { seen.push_back("reward"); });
    EXPECT_FALSE(ads.Showing());
    // An attempt that failed to open uses the ad up just as a successful one does.
    EXPECT_FALSE(loaded[2]->CanShow());

    // The first ad gives three entries, the second two, and the third only its failure.
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "reward coins", "closed", "opened", "closed", "failed"}));
}

}  // namespace
