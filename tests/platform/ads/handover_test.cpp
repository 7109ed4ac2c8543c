// The pieces that carry calls between threads: the handler thread and the hand-over to the
// engine's main thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ads/frame_clock.h"
#include "platform/ads/handler_thread.h"
#include "platform/ads/handover.h"
#include "platform/core/engine.h"

namespace {

using namespace platform;
using namespace platform::ads;

// The fifty calls are queued as fast as the loop runs, so the order can hold only if one thread
// takes them first in, first out.
TEST(AdsHandlerThreadTest, RunsCallsInOrderOffTheCallingThread) {
    HandlerThread thread;
    std::vector<int> order;  // written by the handler thread only, read after WaitIdle
    std::thread::id ranOn;
    for (int i = 0; i < 50; ++i)
        thread.Run([&, i] {
            order.push_back(i);
            ranOn = std::this_thread::get_id();
            // A call may queue more; WaitIdle waits for those too.
            if (i == 49) thread.Run([&] { order.push_back(50); });
        });
    ASSERT_TRUE(thread.WaitIdle());
    // Fifty calls come from the loop and one more is queued by the last of them, which makes 51
    // entries, numbered 0 to 50.
    ASSERT_EQ(order.size(), 51u);
    for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(AdsHandoverTest, CallsFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
    Engine engine;
    Handover handover(engine);
    const auto main = std::this_thread::get_id();
    int runs = 0;
    std::thread::id ranOn;
    std::thread other([&] {
        handover.Post([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        });
    });
    // Joining first makes sure Post has already happened. Without it the zero below could simply
    // mean that the other thread had not started yet.
    other.join();
    EXPECT_EQ(runs, 0) << "nothing runs before the frame";
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, main);
}

TEST(AdsHandoverTest, AClosedHandoverDropsQueuedAndLaterCalls) {
    Engine engine;
    Handover handover(engine);
    // A copy shares its state with the handover it came from: closing the copy below also closes
    // the original, for the call already queued as well as for later ones.
    Handover copy = handover;
    int runs = 0;
    handover.Post([&] { ++runs; });
    copy.Close();
    handover.Post([&] { ++runs; });
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(handover.IsOpen());
}

TEST(AdsFrameClockTest, CountsTheHostsStepsAndGoesOnWhileGameTimeIsPaused) {
    Engine engine;
    FrameClock clock;
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(clock.Tick(), 0.02f);
    // The clock must follow the host's step and not game time, which stands still from here until
    // the pause is lifted.
    engine.SetPaused("ad", true);
    for (int i = 0; i < 10; ++i) {
        engine.Frame(0.02f);
        EXPECT_FLOAT_EQ(clock.Tick(), 0.02f) << "the last step the host gave";
    }
    engine.SetPaused("ad", false);
    engine.Frame(0.05f);
    EXPECT_FLOAT_EQ(clock.Tick(), 0.05f);
    // The sum of all steps, paused ones included: 0.02 + 10 x 0.02 + 0.05 = 0.27.
    EXPECT_NEAR(clock.Now(), 0.27, 1e-5);
}

}  // namespace
