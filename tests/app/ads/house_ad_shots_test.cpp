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

// The colour of one of the games the house ads promote.
bool PromoColour(Color c) {
    for (const auto& p : kiv::AdsConfiguration().house.promos)
        if (Near(c, p.color)) return true;
    return false;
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
    Look("lobby");
    AdsManager::_i->ShowBannerAds();
    driver.Run("frames 2");
    const Shot banner = Take("banner");
    // The strip's white runs from x 60 to 1020 over the bottom 150 pixels; its button sits at
    // the right end in the colour of the game it promotes.
    EXPECT_TRUE(Near(banner.At(400, 1778), Color::Rgb(0xffffff)));
    EXPECT_TRUE(PromoColour(banner.At(830, 1845)));

    driver.Run("wait 30");
    AdsManager::_i->ShowInterAds();
    driver.Run("wait 1");
    const Shot inter = Take("interstitial");
    EXPECT_TRUE(PromoColour(inter.At(540, 1100)));
    EXPECT_TRUE(Near(inter.At(100, 1500), Color::Rgb(0xfdfbf7)));
    driver.Run("wait 5");
    Look("interstitial_close");
    ASSERT_TRUE(driver.Run("tap HouseAds/Interstitial/CloseButton")) << out.str();

    AdsManager::_i->ShowRewardAds([](bool) {});
    driver.Run("wait 4");
    const Shot rewarded = Take("rewarded");
    EXPECT_TRUE(PromoColour(rewarded.At(540, 1200)));
    EXPECT_TRUE(Near(rewarded.At(100, 1800), Color::Rgb(0xfdfbf7)));
    driver.Run("tap HouseAds/Rewarded/SkipButton");
    Look("rewarded_confirm");
    driver.Run("tap HouseAds/Rewarded/Confirm/Panel/KeepWatching");
    driver.Run("wait 12");
    Look("rewarded_done");
    ASSERT_TRUE(driver.Run("tap HouseAds/Rewarded/CloseButton")) << out.str();

    // A landscape game's screen: the pages turn with it, art on the left, details on the right.
    engine.SetScreenSize(1920, 1080);
    driver.Run("wait 31");
    AdsManager::_i->ShowInterAds();
    driver.Run("wait 1");
    const Shot wide = Take("interstitial_landscape", 1920, 1080);
    EXPECT_TRUE(PromoColour(wide.At(300, 540)));
    EXPECT_TRUE(Near(wide.At(1600, 1000), Color::Rgb(0xfdfbf7)));
}

}  // namespace
