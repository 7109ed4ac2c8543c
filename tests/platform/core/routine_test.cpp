/*
 * Checks how coroutines owned by a component are started, stepped, stopped and dropped. Each
 * routine of the runner appends to its steps list, and the tests compare that list after a known
 * number of frames of 1/60 second. Calling a routine function only creates it; StartRoutine runs
 * its first step at once and later steps come from the engine's frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"

using namespace platform;

namespace {

class Runner : public Component {
public:
    std::vector<int> steps;
    // Holds the place of the current routine between steps, so a stopped one can be started again
    // from there.
    Routine r;
    Routine Counting() {
        // The loop has no end of its own; each co_await hands control back until the next frame.
        for (int i = 0;; ++i) {
            steps.push_back(i);
            co_await NextFrame();
        }
    }
    Routine Waiting(float seconds) {
        // The -1 marks the step before the wait; the frame count pushed after it tells when the
        // wait ended.
        steps.push_back(-1);
        co_await Wait(seconds);
        steps.push_back(Engine::Current().FrameCount());
    }
    Routine StopsItself() {
        steps.push_back(0);
        // Stopping does not cut the current step short: it runs on to the next co_await and rests
        // there.
        StopRoutine(r);
        co_await NextFrame();
        steps.push_back(1);
        co_await NextFrame();
        steps.push_back(2);
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Runner* runner = nullptr;
    void SetUp() override {
        engine.RegisterScene(0, "S", [this](Object& root) { runner = &root.AddChild("r").Add<Runner>(); });
        engine.OpenScene(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
    }
};

TEST_F(RoutineTest, FirstStepAtOnceThenOnePerFrameAndStopKeepsThePlace) {
    runner->r = runner->Counting();
    EXPECT_TRUE(runner->steps.empty());
    runner->StartRoutine(runner->r);
    EXPECT_EQ(runner->steps, (std::vector<int>{0}));
    runner->StartRoutine(runner->r);  // already running: no second step
    Frames(2);
    EXPECT_EQ(runner->steps, (std::vector<int>{0, 1, 2}));
    runner->StopRoutine(runner->r);
    Frames(3);
    EXPECT_EQ(runner->steps.size(), 3u);
    runner->StartRoutine(runner->r);  // resumes where it was, at once
    EXPECT_EQ(runner->steps, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, WaitsCountGameSeconds) {
    runner->r = runner->Waiting(1.5f);
    const int start = engine.FrameCount();
    runner->StartRoutine(runner->r);
    // 1.5 seconds at 1/60 is 90 frames, so after 89 only the -1 is there and the next frame ends
    // the wait.
    Frames(89);
    EXPECT_EQ(runner->steps.size(), 1u);
    Frames(1);
    ASSERT_EQ(runner->steps.size(), 2u);
    EXPECT_EQ(runner->steps[1], start + 90);
    EXPECT_TRUE(runner->r.IsDone());
}

TEST_F(RoutineTest, PausedTimeHoldsAWait) {
    runner->r = runner->Waiting(0.5f);
    runner->StartRoutine(runner->r);
    engine.SetPaused("test", true);
    // 120 frames would be 2 seconds, four times the wait, but paused frames add no game time. The
    // 30 after the pause supply the full 0.5.
    Frames(120);
    EXPECT_EQ(runner->steps.size(), 1u);
    engine.SetPaused("test", false);
    Frames(30);
    EXPECT_EQ(runner->steps.size(), 2u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfInsideItsStep) {
    runner->r = runner->StopsItself();
    runner->StartRoutine(runner->r);
    Frames(3);
    EXPECT_EQ(runner->steps, (std::vector<int>{0}));
    // Picks up after the first co_await and pushes 1 at once. The earlier stop no longer counts,
    // so the next frame goes on to push 2.
    runner->StartRoutine(runner->r);
    EXPECT_EQ(runner->steps, (std::vector<int>{0, 1}));
    Frames(1);
    EXPECT_EQ(runner->steps, (std::vector<int>{0, 1, 2}));
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwner) {
    runner->r = runner->Counting();
    runner->StartRoutine(runner->r);
    runner->GetObject().Destroy();
    Frames(2);  // the owner is gone at the end of the first frame; nothing may step after it
    EXPECT_EQ(engine.Routines().Waiting(), 0u);
}

TEST_F(RoutineTest, ReplacingARoutineUnschedulesTheOldOne) {
    runner->r = runner->Counting();
    runner->StartRoutine(runner->r);
    // Assigning over the handle drops the running routine. The new one is never started, so
    // nothing waits and the only step is the first routine's 0.
    runner->r = runner->Counting();
    EXPECT_EQ(engine.Routines().Waiting(), 0u);
    Frames(2);
    EXPECT_EQ(runner->steps, (std::vector<int>{0}));
}

}  // namespace
