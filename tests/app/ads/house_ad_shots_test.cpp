// Shots of the house ads over the lobby at 1080 x 1920: the banner strip, the interstitial page
// and the rewarded page, drawn through the same renderer as the game. Set $KIV_SHOTS_DIR to
// keep the pictures there and look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/ads_manager.h"
#include "app/app.h"
#include "platform/draw/headless_gl.h"
#include "platform/draw/png.h"
#include "platform/host/headless/driver.h"

namespace {

using namespace platform;
using kiv::AdsManager;

struct Shot {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    Color At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
    }
};

bool Near(Color a, Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

class HouseAdShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (RenderToPixels(DrawList{}, 4, 4, Color{}, &error).empty()) GTEST_SKIP() << "no GL here: " << error;
        if (const char* dir = std::getenv("KIV_SHOTS_DIR")) folder = dir;
        kiv::StartApp(engine, {}, 1080, 1920);
        kiv::AttachShooter(driver);
        driver.Run("wait 2");
        ASSERT_TRUE(AdsManager::_i);
    }
    Shot Take(const std::string& name, int w = 1080, int h = 1920) {
        Shot s{{}, w, h};
        DrawList list;
        engine.BuildDrawListFor(list, {static_cast<float>(w), static_cast<float>(h)});
        s.rgba = RenderToPixels(list, w, h, Color::Rgb(0));
        EXPECT_EQ(s.rgba.size(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (!folder.empty()) {
            EXPECT_TRUE(WritePng(folder + "/house_ad_" + name + ".png", w, h, s.rgba));
        }
        return s;
    }
    // A picture only to look at: taken when there is a folder to keep it in.
    void Look(const std::string& name) {
        if (!folder.empty()) Take(name);
    }

    Engine engine;
    std::stringstream out;
    HeadlessDriver driver{engine, out};
    std::string folder;
};

TEST_F(HouseAdShotsTest, TheBannerAndBothPagesDrawOverTheLobby) {
    const Shot lobby = Take("lobby");
    AdsManager::_i->ShowBannerAds();
    driver.Run("frames 2");
    const Shot banner = Take("banner");
    // The strip is white from x 60 to 1020 over the bottom 150 pixels; the lobby shows beside it.
    EXPECT_TRUE(Near(banner.At(400, 1790), Color::Rgb(0xffffff)));
    EXPECT_TRUE(Near(banner.At(20, 1845), lobby.At(20, 1845)));
    EXPECT_FALSE(Near(banner.At(400, 1790), lobby.At(400, 1790)));

    driver.Run("wait 30");
    AdsManager::_i->ShowInterAds();
    driver.Run("wait 1");
    const Shot inter = Take("interstitial");
    driver.Run("wait 5");
    Look("interstitial_close");
    ASSERT_TRUE(driver.Run("tap HouseAds/Interstitial/CloseButton")) << out.str();

    AdsManager::_i->ShowRewardAds([](bool) {});
    driver.Run("wait 4");
    const Shot rewarded = Take("rewarded");
    driver.Run("tap HouseAds/Rewarded/SkipButton");
    Look("rewarded_confirm");
    driver.Run("tap HouseAds/Rewarded/Confirm/Panel/KeepWatching");
    driver.Run("wait 12");
    Look("rewarded_done");
    ASSERT_TRUE(driver.Run("tap HouseAds/Rewarded/CloseButton")) << out.str();

    // A landscape game's screen: the pages turn with it.
    engine.SetScreenSize(1920, 1080);
    driver.Run("wait 31");
    AdsManager::_i->ShowInterAds();
    driver.Run("wait 1");
    const Shot wide = Take("interstitial_landscape", 1920, 1080);
    EXPECT_FALSE(Near(wide.At(300, 540), wide.At(1600, 540))) << "art on the left, details on the right";

    // Both pages cover the lobby from edge to edge.
    for (const Shot* page : {&inter, &rewarded}) {
        EXPECT_FALSE(Near(page->At(540, 600), lobby.At(540, 600)));
        EXPECT_FALSE(Near(page->At(540, 1700), lobby.At(540, 1700)));
    }
}

}  // namespace
