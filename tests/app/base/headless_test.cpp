/*
 * Feeds text scripts to a HeadlessDriver and judges the outcome from the text it wrote, its error
 * count, and the engine's own objects and store. The fixture starts the whole app, while the last
 * test builds two tiny scenes on a bare engine so that it decides which error occurs. Within a
 * test the engine and driver live on between scripts, so a later script continues in the scene
 * where the earlier one stopped.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/app.h"
#include "platform/core/log.h"
#include "platform/store/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

using namespace platform;

namespace {

struct HeadlessTest : ::testing::Test {
    Engine engine;
    std::ostringstream out;
    HeadlessDriver driver{engine, out};
    void SetUp() override {
        kiv::StartApp(engine, {}, 1080, 1920);
        // Takes the lines that start-up logged, so later reads of new lines begin with what the
        // test itself causes.
        Log::TakeNew();
    }
    std::string Run(const std::string& script) {
        // Clears the text so that the result belongs to this script alone. The driver's error
        // count is not touched here.
        out.str("");
        std::istringstream in(script);
        driver.RunScript(in);
        return out.str();
    }
};

TEST_F(HeadlessTest, FromStartToTheLobbyAndThroughAConfirmation) {
    std::string o = Run(
        "scene\n"
        "wait 0.6\n"
        "scene\n"
        "load DialogTest\n"
        "tap UI/OpenConfirm\n"
        "dump UI/ConfirmPopup\n"
        "tap UI/ConfirmPopup/Panel/OkButton\n"
        "log\n"
        "stats\n"
        "store SETTING_DATA\n"
        "store rate\n");
    EXPECT_EQ(driver.Errors(), 0) << o;
    EXPECT_NE(o.find("StartScene 0\n"), std::string::npos) << o;
    EXPECT_NE(o.find("LobbyScene 1\n"), std::string::npos) << o;
    EXPECT_NE(o.find("\"name\":\"OkButton\""), std::string::npos) << o;
    // The callback ran once, and the dialog is gone.
    size_t first = o.find("confirm callback true");
    ASSERT_NE(first, std::string::npos) << o;
    // The search starts one past the first match, so it finds a second run of the callback if
    // there was one.
    EXPECT_EQ(o.find("confirm callback", first + 1), std::string::npos) << o;
    EXPECT_EQ(engine.FindObject("UI/ConfirmPopup"), nullptr);
    EXPECT_NE(o.find(R"(SETTING_DATA = {"SFX":true,"BGM":true,"VIBRATE":true,"RATED":false})"), std::string::npos) << o;
    EXPECT_NE(o.find("(no entry rate)"), std::string::npos) << o;
    // SETTING_DATA, printed above, is the one entry that start-up and a confirmed dialog leave in
    // the store.
    EXPECT_EQ(engine.Store().Keys().size(), 1u);
}

TEST_F(HeadlessTest, BadInputGivesErrorsNotCrashes) {
    std::string o = Run(
        "jump\n"
        "tap No/Such/Thing\n"
        "frames x\n"
        "frames -3\n"
        "wait 1e999\n"
        "tapxy 1\n"
        "type UI/Splash hello\n"
        "key F13\n"
        "expect UI/Splash/Title nope\n"
        "shot\n"
        "load 77\n"
        "monkey\n"
        "# a comment\n"
        "\n");
    // The script has 14 lines. The comment and the blank line are no errors, and each of the other
    // 12 must count exactly once, without stopping the script.
    EXPECT_EQ(driver.Errors(), 12) << o;
    EXPECT_NE(o.find("unknown command 'jump'"), std::string::npos);
    EXPECT_NE(o.find("no object at 'No/Such/Thing'"), std::string::npos);
}

TEST_F(HeadlessTest, MonkeyPressesLeaveNoEngineErrorsAndNoLeaks) {
    Run("wait 0.6\nload DialogTest\n");
    // Taken in a freshly loaded DialogTest, so it can be compared with the count after the same
    // scene is loaded again.
    const size_t before = engine.Stats().objects;
    Run("monkey 150 7\n");
    EXPECT_EQ(driver.Errors(), 0) << out.str();
    // Whatever the presses opened, closing everything brings the count back.
    Run("wait 2\nload DialogTest\nframes 2\n");
    EXPECT_EQ(engine.Stats().objects, before);
}

}  // namespace

namespace {

TEST(HeadlessMonkey, StopsAtTheFirstEngineErrorAndNamesIt) {
    Engine engine;
    engine.RegisterScene(0, "Broken", [](Object& root) {
        Object& ui = root.AddChild("UI");
        ui.Add<Canvas>();
        Object& b = ui.AddChild("GoNowhere");
        // The button covers its parent, so presses on the canvas reach it and ask for the missing
        // scene.
        b.Fill();
        b.Add<Button>().AddClickHandler([] { Scenes::Load("NoSuchScene"); });
    });
    engine.OpenScene(0);
    std::ostringstream out;
    HeadlessDriver driver(engine, out);
    EXPECT_FALSE(driver.Run("monkey 50 3"));
    EXPECT_NE(out.str().find("engine error: Scene 'NoSuchScene' couldn't be loaded"), std::string::npos) << out.str();
    // A game's own error lines (such as an ad that is not ready) are not the engine's.
    Log::Error("Interstitial ad is not ready yet.");
    engine.RegisterScene(1, "Calm", [](Object& root) { root.AddChild("UI").Add<Canvas>(); });
    engine.OpenScene(1);
    // Calm has no button, so a failure here could come just from the old engine error or the ad
    // line logged above. Neither may count against a new run.
    EXPECT_TRUE(driver.Run("monkey 5 3"));
}

}  // namespace
