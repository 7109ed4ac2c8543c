// A host draws a frame only when the engine says it changed: once a screen has settled, it
// issues no draw calls at all, and a change draws again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/draw/headless_gl.h"
#include "platform/draw/renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/sprite.h"

namespace platform {
namespace {

constexpr int kW = 270, kH = 480;

// The desktop host's loop, on an off-screen target: frame, then draw only a changed frame.
class IdleFrames : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gl_ = HeadlessGl::Create(&error);
        if (!gl_) GTEST_SKIP() << error;
        ASSERT_TRUE(renderer_.Init(&error)) << error;
        ASSERT_TRUE(target_.Create(kW, kH, &error)) << error;
        target_.Bind();

        engine_.SetScreenSize(kW, kH);
        engine_.RegisterScene(0, "Idle", [this](Object& root) {
            Object& cam = root.AddChild("Camera");
            cam.Add<Camera>();
            Object& block = root.AddChild("Block");
            block.Add<SpriteRenderer>().size = {2, 2};
            Object& ui = root.AddChild("UI");
            ui.Add<Canvas>();
            Object& panel = ui.AddChild("Panel");
            panel.Box(800, 600);
            group_ = &panel.Add<CanvasGroup>();
            group_->alpha = 0;
            panel.Add<Picture>(Color::Rgb(0xfdfbf7), 40);
            Object& text = panel.AddChild("Text");
            text.Fill(40);
            label_ = &text.Add<Label>("Xin chào, người chơi!");
            // The screen fades in, then settles.
            tweens::Fade(*group_, 1, 0.25f);
        });
        engine_.OpenScene(0);
    }
    void TearDown() override {
        if (gl_) {
            target_.Release();
            renderer_.Release();
        }
    }

    // Runs frames the way a host does and returns the draw calls they issued.
    int Frames(int n) {
        int calls = 0;
        for (int i = 0; i < n; ++i) {
            engine_.Frame(1.0f / 60.0f);
            if (!engine_.FrameChanged()) continue;
            renderer_.Clear(Color::Rgb(0x141d3b));
            renderer_.Draw(engine_.LastDrawList(), kW, kH);
            calls += renderer_.DrawCalls();
        }
        return calls;
    }

    std::unique_ptr<HeadlessGl> gl_;
    Renderer renderer_;
    RenderTarget target_;
    Engine engine_;
    CanvasGroup* group_ = nullptr;
    Label* label_ = nullptr;
};

TEST_F(IdleFrames, ASettledScreenDrawsNothingAndAChangeDrawsAgain) {
    EXPECT_GT(Frames(20), 0) << "the fade in is drawn";
    ASSERT_EQ(group_->alpha, 1.0f);
    EXPECT_EQ(Frames(120), 0) << "idle frames issue no draw calls";

    label_->SetText("Đã đổi");
    EXPECT_GT(Frames(1), 0);
    EXPECT_EQ(Frames(60), 0);

    engine_.FindObject("Block")->position.x = 1;
    EXPECT_GT(Frames(1), 0) << "a world object that moved is drawn";
    EXPECT_EQ(Frames(60), 0);

    // A press on nothing and typed text with no field change nothing on screen.
    engine_.PointerDown({5, 5});
    engine_.PointerUp({5, 5});
    engine_.TypeText("k");
    EXPECT_EQ(Frames(10), 0);
}

}  // namespace
}  // namespace platform
