/*
 * Checks how seconds become clock text and how a clock routine counts. A GameClock holds the
 * settings, and its Run ties a counter and a label to a Routine. Starting the routine takes the
 * first step at once, and each engine frame after that takes another. The frames here last 0.25
 * seconds, which a float holds exactly, so the expected sums carry no rounding error.
 */
#include <gtest/gtest.h>

#include "app/game_clock.h"
#include "platform/core/engine.h"

using namespace platform;

namespace {

// 75.4567 becomes 75.457 and is cut to 45 hundredths. 0.0096 rounds up to 0.010 and shows 01,
// while 0.0094 becomes 0.009 and shows 00. Minutes wrap at 60 with no hours shown, so 3600.5 reads
// "00:00:50", and a negative time reads as zero.
TEST(ClockFormat, RoundsToTheMillisecondThenCutsHundredths) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00:00"},      {75.4567f, "01:15:45"}, {3600.5f, "00:00:50"},  {3599.99f, "59:59:99"},
        {0.0094f, "00:00:00"},   {0.0096f, "00:00:01"},  {59.9995f, "01:00:00"}, {65.25f, "01:05:25"},
        {-1.0f, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(kiv::FormatClock(c.seconds), c.text) << c.seconds;
}

// A controller with one clock, configured as a test needs.
class Controller : public Component {
public:
    float counter = 0;
    int gameState = 0;
    int firstSteps = 0;
    Ref<Label> label;
    Routine clock;
};

struct ClockTest : ::testing::Test {
    Engine engine;
    // Owned by the scene. It is set when OpenScene runs the builder, so it is valid only after
    // SetUp.
    Controller* c = nullptr;
    void SetUp() override {
        engine.RegisterScene(0, "S", [this](Object& root) {
            c = &root.AddChild("c").Add<Controller>();
            c->label = root.AddChild("label").Add<Label>();
        });
        engine.OpenScene(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.25f);
    }
};

TEST_F(ClockTest, OrdinaryClockStepsAtOnceThenEveryFrameAndResumesAfterAStop) {
    {
        kiv::GameClock cfg;  // gone before the routine's first step
        c->clock = cfg.Run(c->counter, c->label);
    }
    engine.Frame(0.25f);  // a frame has run: its time step is what the first step adds
    c->StartRoutine(c->clock);
    EXPECT_FLOAT_EQ(c->counter, 0.25f);
    EXPECT_EQ(c->label->Text(), "00:00:25");
    Frames(2);
    EXPECT_FLOAT_EQ(c->counter, 0.75f);
    c->StopRoutine(c->clock);
    Frames(4);
    EXPECT_FLOAT_EQ(c->counter, 0.75f);
    c->StartRoutine(c->clock);  // resumes: adds the last frame's step at once, no reset
    EXPECT_FLOAT_EQ(c->counter, 1.0f);
}

TEST_F(ClockTest, CustomFirstStepAddsNothing) {
    kiv::GameClock cfg;
    cfg.firstStep = kiv::GameClock::FirstStep::Custom;
    cfg.firstStepAction = [this] {
        ++c->firstSteps;
        c->counter = 0;
        c->label->SetText("");
    };
    // A value other than zero, so the check below proves that the action ran and that no time was
    // added after it.
    c->counter = 9;
    c->label->SetText("old");
    c->clock = cfg.Run(c->counter, c->label);
    c->StartRoutine(c->clock);
    EXPECT_EQ(c->counter, 0);
    EXPECT_EQ(c->label->Text(), "");
    Frames(1);
    EXPECT_FLOAT_EQ(c->counter, 0.25f);
    c->StopRoutine(c->clock);
    c->StartRoutine(c->clock);  // a restart does not repeat the first-step action
    EXPECT_EQ(c->firstSteps, 1);
}

TEST_F(ClockTest, CapEndsOnlyAboveTheLimit) {
    int timeUp = 0;
    kiv::GameClock cfg;
    cfg.cap = 2700;
    cfg.onCap = [&] { ++timeUp; };
    c->counter = 2700;
    c->clock = cfg.Run(c->counter, c->label);
    engine.Frame(0.25f);
    c->StartRoutine(c->clock);  // exactly at the cap: still adds
    // The cap is tested before adding: 2700 is not above 2700, so this step still counts. The next
    // finds 2700.25, calls onCap and ends without adding.
    EXPECT_FLOAT_EQ(c->counter, 2700.25f);
    EXPECT_EQ(timeUp, 0);
    Frames(1);
    EXPECT_EQ(timeUp, 1);
    EXPECT_TRUE(c->clock.IsDone());
    EXPECT_FLOAT_EQ(c->counter, 2700.25f);
}

TEST_F(ClockTest, EndWhenStopsAtTheEndOfTheWinningFrame) {
    kiv::GameClock cfg;
    cfg.firstStep = kiv::GameClock::FirstStep::Custom;
    cfg.firstStepAction = [this] { c->counter = 0; };
    cfg.endWhen = [this] { return c->gameState != 0; };
    c->clock = cfg.Run(c->counter, c->label);
    c->StartRoutine(c->clock);
    Frames(2);
    c->gameState = 99;
    Frames(1);  // this frame still counts, then the clock ends
    // Here the test comes after adding, unlike the cap: two frames give 0.5, and the frame that
    // sees the new state still brings it to 0.75.
    EXPECT_FLOAT_EQ(c->counter, 0.75f);
    Frames(3);
    EXPECT_FLOAT_EQ(c->counter, 0.75f);
    EXPECT_TRUE(c->clock.IsDone());
}

}  // namespace
