/*
 * Sends pointer and key events to an engine with one small scene and checks who received them.
 * Click handlers raise a counter for the lower button, the dialog's button and the world sprite,
 * so each test can tell which one took a tap. Events are followed by frames, and the tests then
 * change visibility, group flags or coverage and tap the same spot again.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/sprite.h"

using namespace platform;

namespace {

// A canvas with a button, a dialog over it, and a world sprite under both.
struct InputTest : ::testing::Test {
    Engine engine;
    int under = 0, over = 0, world = 0;
    void SetUp() override {
        engine.SetScreenSize(1080, 1920);
        engine.RegisterScene(0, "S", [this](Object& root) {
            Object& cam = root.AddChild("Camera");
            // Size 5 is half the view's height, so 10 units span 1920 px, or 192 px per unit.
            cam.Add<Camera>().orthographicSize = 5;
            Object& block = root.AddChild("Block");
            block.Add<SpriteRenderer>();
            block.Add<WorldTap>().onTap = [this] { ++world; };

            Object& ui = root.AddChild("UI");
            ui.Add<Canvas>();
            Object& b = ui.AddChild("Under");
            b.Box(400, 200, 0.5f, 0.25f);
            b.Add<Button>().AddClickHandler([this] { ++under; });
            // The dialog comes after the lower button among the children, which puts it on top;
            // its own button sits at the very same place so that one tap point tests both.
            Object& dialog = ui.AddChild("Dialog");
            dialog.Fill();
            dialog.Add<CanvasGroup>();
            // Hidden at first, so taps reach the lower button until a test shows the dialog.
            dialog.Hide();
            Object& ok = dialog.AddChild("Over");
            ok.Box(400, 200, 0.5f, 0.25f);
            ok.Add<Button>().AddClickHandler([this] { ++over; });
        });
        engine.OpenScene(0);
        engine.Frame(1 / 60.f);
    }
    // Press and release each get their own frame, as with a real finger.
    void Tap(Vec2 p) {
        engine.PointerDown(p);
        engine.Frame(1 / 60.f);
        engine.PointerUp(p);
        engine.Frame(1 / 60.f);
    }
    // This is (540, 480), the anchor at half the width and a quarter of the height.
    Vec2 ButtonCentre() { return {540, 1920 * 0.25f}; }
};

TEST_F(InputTest, TopmostTakesTheTapAndHiddenObjectsTakeNothing) {
    Tap(ButtonCentre());
    EXPECT_EQ(under, 1);
    engine.FindObject("UI/Dialog")->Show();
    Tap(ButtonCentre());
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(InputTest, ANonInteractableGroupBlocksWhatLiesUnder) {
    Object* dialog = engine.FindObject("UI/Dialog");
    dialog->Show();
    // Turning off interactable stops the group's own buttons but the group still covers what is
    // below; only clearing blocksTaps as well lets a tap through.
    dialog->Get<CanvasGroup>()->interactable = false;
    Tap(ButtonCentre());
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);
    dialog->Get<CanvasGroup>()->blocksTaps = false;  // now taps pass through it
    Tap(ButtonCentre());
    EXPECT_EQ(under, 1);
}

TEST_F(InputTest, WorldObjectsTakeTapsThroughTheCameraUnlessUiCoversThem) {
    Tap({540, 960});  // the block sits at the world origin, the centre of the view
    EXPECT_EQ(world, 1);
    // 300 px is about 1.56 units right of the block's centre.
    Tap({540 + 300, 960});  // 1 unit = 192 px here: outside the block
    EXPECT_EQ(world, 1);
    // The picture has no click handler, yet covering the screen is enough to keep the tap from the
    // block.
    Object& cover = engine.FindObject("UI")->AddChild("Cover");
    cover.Fill();
    cover.Add<Picture>();
    engine.Frame(1 / 60.f);
    Tap({540, 960});
    EXPECT_EQ(world, 1);
}

TEST_F(InputTest, ReleasingOutsideThePressedButtonIsNoTap) {
    engine.PointerDown(ButtonCentre());
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(engine.FindObject("UI/Under")->Get<Button>()->IsPressed());
    // The button spans 340 to 740 across and 380 to 580 down, so (10, 10) is well outside: the
    // press ends without a click.
    engine.PointerUp({10, 10});
    engine.Frame(1 / 60.f);
    EXPECT_EQ(under, 0);
    EXPECT_FALSE(engine.FindObject("UI/Under")->Get<Button>()->IsPressed());
}

TEST_F(InputTest, TextFieldsTakeFocusAndFilterTyping) {
    Object& f = engine.FindObject("UI")->AddChild("Field");
    f.Box(600, 150, 0.5f, 0.6f);
    auto& field = f.Add<TextField>();
    field.accept = TextField::Accept::SignedDigits;
    int submitted = 0;
    field.AddSubmitHandler([&] { ++submitted; });
    engine.Frame(1 / 60.f);
    Tap({540, 1920 * 0.6f});
    ASSERT_EQ(engine.Focus(), &field);
    // The accepted keys build "-123", Backspace leaves "-12", and Enter submits once without
    // changing the text.
    engine.TypeText("-1a2-3");
    engine.KeyPress(Key::Backspace);
    engine.KeyPress(Key::Enter);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(field.Text(), "-12");  // "a" and the second "-" were refused, then one was erased
    EXPECT_EQ(submitted, 1);
    Tap({10, 10});
    EXPECT_EQ(engine.Focus(), nullptr);
}

TEST_F(InputTest, AnIdleScreenBuildsTheSameDrawList) {
    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(engine.FrameChanged());
    // A picture on the dialog gives it something to draw, so showing it must alter the draw list.
    engine.FindObject("UI/Dialog")->Add<Picture>();
    engine.FindObject("UI/Dialog")->Show();
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(engine.FrameChanged());
}

}  // namespace
