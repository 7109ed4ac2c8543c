/*
 * Drives the app's dialogs as a player would, tapping their buttons by object path through the
 * headless driver. Each test creates a dialog under the canvas, steps a frame, taps, and then
 * checks both the callback and that the object is gone. Create takes a function that builds the
 * dialog under a given parent.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/dialogs.h"
#include "app/theme.h"
#include "platform/tween/tween.h"
#include "platform/host/headless/driver.h"

using namespace platform;

namespace {

struct DialogTest : ::testing::Test {
    Engine engine;
    std::ostringstream out;
    HeadlessDriver driver{engine, out};
    Object* ui = nullptr;
    void SetUp() override {
        // The builder runs inside OpenScene, so `ui` is set by the time SetUp returns.
        engine.RegisterScene(0, "S", [this](Object& root) { ui = &kiv::theme::MakeCanvas(root, "UI"); });
        engine.OpenScene(0);
        driver.StepFrame();
    }
    bool Run(const std::string& line) { return driver.Run(line); }
};

TEST_F(DialogTest, ConfirmCallsBackOnceWithTheAnswerThenCloses) {
    for (bool ok : {true, false}) {
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never comes cannot
        // pass by chance.
        bool answer = !ok;
        kiv::ConfirmPopup& p = Create(kiv::kConfirmPopup, *ui);
        p.Open([&](bool yes) {
            ++calls;
            answer = yes;
        }, "Bạn có chắc chắn muốn thoát ?");
        driver.StepFrame();
        ASSERT_TRUE(Run("expect UI/ConfirmPopup/Panel/Message Bạn có chắc chắn muốn thoát ?"));
        ASSERT_TRUE(Run(ok ? "tap UI/ConfirmPopup/Panel/OkButton" : "tap UI/ConfirmPopup/Panel/CancelButton"));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, ok);
        // Looked up with no further frame: the tap itself must be enough to close the dialog.
        EXPECT_EQ(engine.FindObject("UI/ConfirmPopup"), nullptr);
    }
}

TEST_F(DialogTest, DialogsWithoutCallbacksStillClose) {
    Create(kiv::kConfirmPopup, *ui).Open(nullptr, "?");
    driver.StepFrame();
    EXPECT_TRUE(Run("tap UI/ConfirmPopup/Panel/OkButton"));
    Create(kiv::kResultPopup, *ui).Init("x", nullptr);
    driver.StepFrame();
    EXPECT_TRUE(Run("tap UI/ResultPopup/Panel/OkButton"));
    driver.StepFrame();
    // Counts every object in the engine, so a popup that was only hidden would show up here.
    EXPECT_EQ(engine.Stats().objects, 1u);  // the canvas alone
}

TEST_F(DialogTest, MessagePopupShowsAndClosesByItsButton) {
    Create(kiv::kMessagePopup, *ui).Open("Chưa mở khóa game này !");
    driver.StepFrame();
    EXPECT_TRUE(Run("expect UI/MessagePopup/Panel/Message Chưa mở khóa game này !"));
    EXPECT_TRUE(Run("tap UI/MessagePopup/Panel/CloseButton"));
    EXPECT_EQ(engine.FindObject("UI/MessagePopup"), nullptr);
}

TEST_F(DialogTest, ResultPopupKeepsTheSpacesAroundItsLineBreak) {
    int closed = 0;
    kiv::ResultPopup& p = Create(kiv::kResultPopup, *ui);
    p.Init("01:15:45", 12, [&] { ++closed; });
    EXPECT_EQ(p._totalTimeText->Text(), "Thời gian: 01:15:45 \n Số bước: 12");
    driver.StepFrame();
    Run("tap UI/ResultPopup/Panel/OkButton");
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogTest, InstructionMenuPagesForwardAndClosesAfterTheLast) {
    // The wrapper is needed because MakeInstructionMenu also takes the list of pages, while Create
    // passes only the parent.
    auto& m = Create<kiv::InstructionMenu>(
        [](Object& parent) -> kiv::InstructionMenu& { return kiv::MakeInstructionMenu(parent, {"a", "b", "c"}); }, *ui);
    driver.StepFrame();
    EXPECT_EQ(m.currentStep, 0);
    Run("tap UI/InstructionMenu/Panel/NextButton");
    Run("tap UI/InstructionMenu/Panel/NextButton");
    EXPECT_EQ(m.currentStep, 2);
    EXPECT_TRUE(engine.FindObject("UI/InstructionMenu/Panel/Page2")->IsShown());
    EXPECT_FALSE(engine.FindObject("UI/InstructionMenu/Panel/Page1")->IsShown());
    // Steps run from 0 to 2 for three pages, so this third tap goes past the last one and closes
    // the menu.
    Run("tap UI/InstructionMenu/Panel/NextButton");
    EXPECT_EQ(engine.FindObject("UI/InstructionMenu"), nullptr);

    // With no pages at all, the first tap is already past the end and must close the menu without
    // looking for a page.
    auto& empty = Create<kiv::InstructionMenu>(
        [](Object& parent) -> kiv::InstructionMenu& { return kiv::MakeInstructionMenu(parent, {}); }, *ui);
    (void)empty;
    driver.StepFrame();
    Run("tap UI/InstructionMenu/Panel/NextButton");
    EXPECT_EQ(engine.FindObject("UI/InstructionMenu"), nullptr);
}

TEST_F(DialogTest, LoadingMenuFadesInSurvivesScenesAndClosesWithItsCallback) {
    engine.RegisterScene(1, "Other", [](Object&) {});
    kiv::LoadingMenu& m = Create(kiv::kLoadingMenu, *ui);
    // Tells later whether the menu still exists, which the plain reference `m` cannot do once the
    // menu is destroyed.
    Ref<kiv::LoadingMenu> ref(m);
    Run("wait 0.3");
    EXPECT_FLOAT_EQ(m._cgRoot->alpha, 1.0f);
    engine.LoadScene("Other");
    driver.StepFrame();
    ASSERT_TRUE(ref);
    int closed = 0;
    ref->Close([&] { ++closed; });
    // Closing fades as well, so the callback and the removal are checked after the wait. The tween
    // count then shows that no fade is left running on the destroyed menu.
    Run("wait 0.3");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

}  // namespace
