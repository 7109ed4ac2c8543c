#pragma once
// A scripted ads service for tests: loads wait until the test answers them, shows open or fail
// as the test has set, and the player watches to the end, closes early or clicks on cue.
// Every answer and event runs its handlers on the thread that gave the cue, so a test can cue
// from a thread of its own to play a service that calls back off the main thread.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace platform::ads {

class ScriptedAds final : public AdService {
public:
    ScriptedAds();
    ~ScriptedAds() override;

    // ---- the service (the app's side)
    void Initialize(std::function<void(const InitResult&)> done) override;
    std::shared_ptr<Banner> CreateBanner(const std::string& unitId, BannerSize size, BannerPlace place) override;
    void LoadInterstitial(const std::string& unitId, const LoadRequest& request, Interstitial::LoadDone done) override;
    void LoadRewarded(const std::string& unitId, const LoadRequest& request, Rewarded::LoadDone done) override;

    // ---- cues (the test's side); any thread
    // What the app asked, one line a call: "initialize", "create banner UNIT 320x50 bottom",
    // "load banner", "show banner", "hide banner", "destroy banner", "load interstitial UNIT",
    // "load rewarded UNIT", "show interstitial #N", "show rewarded #N", "destroy interstitial #N",
    // "destroy rewarded #N" (N counts the loads asked of the service, from 1).
    std::vector<std::string> Calls() const;
    // The calls made since the previous TakeCalls.
    std::vector<std::string> TakeCalls();
    size_t PendingLoads(AdKind kind) const;
    // Answers the oldest waiting load of the kind; false when none waits.
    bool AnswerLoad(AdKind kind, LoadOutcome outcome = LoadOutcome::Fill);
    // Whether later shows open (the default) or fail to open.
    void SetShowsOpen(bool open);
    // The ad that is up, if any.
    bool Showing() const;
    AdKind ShowingKind() const;
    // Rewarded: the reward, then the close. Interstitial: the close.
    void WatchToEnd(Reward reward = {"coins", 10});
    // The reward alone; the ad stays up.
    void EarnReward(Reward reward = {"coins", 10});
    // Closes the ad up now without a reward.
    void CloseEarly();
    void Click();
    void Pay(PaidValue value);
    bool BannerShown() const;
    bool BannerLoaded() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform::ads
