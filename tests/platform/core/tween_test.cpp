/*
 * Runs tweens on an object's position and on its group's alpha, stepping the engine by 1/60 second
 * and checking the values on the way and at the end. It also checks when the completion callback
 * fires: once on a normal end or on Complete, and not after Stop or when the target is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

using namespace platform;

namespace {

struct TweenTest : ::testing::Test {
    Engine engine;
    Object* obj = nullptr;
    CanvasGroup* group = nullptr;
    void SetUp() override {
        engine.RegisterScene(0, "S", [this](Object& root) {
            obj = &root.AddChild("o");
            group = &obj->Add<CanvasGroup>();
        });
        engine.OpenScene(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
    }
};

TEST_F(TweenTest, EasingCurvesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutCubic,
                   Ease::OutBack, Ease::OutSine}) {
        EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, 0.25f), 0.25f);
    // An out curve runs ahead of the linear one early on; the usual quadratic form gives 1 - 0.75
    // * 0.75 = 0.4375 here.
    EXPECT_GT(ApplyEase(Ease::OutQuad, 0.25f), 0.25f);
}

TEST_F(TweenTest, FadeReachesItsEndAndCallsBackOnce) {
    int done = 0;
    tweens::Fade(*group, 0, 0.5f).OnComplete([&] { ++done; });
    // 15 frames are half of the 0.5 seconds. The easing is left at its default, so only bounds are
    // checked and no exact value.
    Frames(15);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(done, 1);
    // Further frames show that the finished tween does not call back again.
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tweens::IsTweening(*obj));
}

TEST_F(TweenTest, LinearMoveIsExactHalfway) {
    tweens::Move(*obj, {2, 4, 0}, 1.0f).SetEase(Ease::Linear);
    // 30 of 60 frames take the move from the origin to half of (2, 4).
    Frames(30);
    EXPECT_NEAR(obj->position.x, 1.0f, 1e-4);
    EXPECT_NEAR(obj->position.y, 2.0f, 1e-4);
}

TEST_F(TweenTest, LoopsRestartFromTheStart) {
    // A loop count of -1 repeats without end. Each run begins again at 0, so after 1.5 runs x is 5
    // and not 15.
    tweens::MoveX(*obj, 10, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    Frames(90);  // one and a half runs
    EXPECT_NEAR(obj->position.x, 5.0f, 1e-3);
    EXPECT_TRUE(tweens::IsTweening(*obj));
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndStopLeavesItWhereItIs) {
    int done = 0;
    tweens::Move(*obj, {3, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Frames(10);
    // Complete sets the end value and runs the callback inside the call, with no frame needed.
    tweens::Complete(*obj);
    EXPECT_FLOAT_EQ(obj->position.x, 3.0f);
    EXPECT_EQ(done, 1);

    tweens::Fade(*group, 0, 1.0f).OnComplete([&] { ++done; });
    Frames(10);
    const float mid = group->alpha;
    // Stop keeps the alpha reached so far and skips the callback, so the count stays at 1 from the
    // completed move.
    tweens::Stop(*obj);
    Frames(60);
    EXPECT_FLOAT_EQ(group->alpha, mid);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ATweenOfADestroyedTargetGoesQuietly) {
    int done = 0;
    // The move would take 6 frames, so 20 are ample to show that neither the callback nor the
    // tween itself is left over once the target is destroyed.
    tweens::Move(*obj, {3, 0, 0}, 0.1f).OnComplete([&] { ++done; });
    obj->Destroy();
    Frames(20);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

}  // namespace
