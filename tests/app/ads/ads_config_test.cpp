// The ads configuration built into the app, and reading one.
#include <gtest/gtest.h>

#include "app/ads/ads_config.h"
#include "platform/draw/text.h"

namespace {

using kiv::AdsConfig;
using kiv::ParseAdsConfig;

TEST(AdsConfigTest, TheBuiltInConfigurationHoldsTestUnitsAndTheAppsGames) {
    std::string error;
    const AdsConfig& c = kiv::AdsConfiguration();
    EXPECT_EQ(c.units.banner, "house-test/banner");
    EXPECT_EQ(c.units.interstitial, "house-test/interstitial");
    EXPECT_EQ(c.units.rewarded, "house-test/rewarded");
    // Asserted, not expected, because indexing the first three promos below is undefined if there
    // are fewer.
    ASSERT_GE(c.house.promos.size(), 3u);
    EXPECT_EQ(c.house.promos[0].title, "Siêu tính nhẩm");
    EXPECT_EQ(c.house.promos[1].title, "Ma trận số nguyên tố");
    EXPECT_EQ(c.house.promos[2].title, "Sắp xếp khối");
    for (const auto& p : c.house.promos) {
        EXPECT_FALSE(p.tagline.empty()) << p.title;
        EXPECT_FALSE(p.mark.empty()) << p.title;
    }
    EXPECT_FLOAT_EQ(c.house.rewardSeconds, 15);
}

// Lays out each promo string and two of the house texts and expects no glyph to be missing, which
// matters for the accented Vietnamese letters. A failure prints the text concerned.
TEST(AdsConfigTest, EveryPromoTextHasItsGlyphsInTheFont) {
    platform::TextStyle style;
    style.size = 48;
    for (const auto& p : kiv::AdsConfiguration().house.promos)
        for (const std::string& text : {p.title, p.tagline, p.mark})
            EXPECT_EQ(platform::LayoutText(text, style, 4000, 400).missingGlyphs, 0) << text;
    for (const char* text : {platform::ads::house_text::kRating, platform::ads::house_text::kConfirmBody})
        EXPECT_EQ(platform::LayoutText(text, style, 4000, 400).missingGlyphs, 0) << text;
}

TEST(AdsConfigTest, WhatIsMissingOrUnreadableKeepsTheDefaults) {
    struct Case {
        const char* text;
        bool fails;
        const char* interstitial;
        float closeDelay;
        size_t promos;
    };
    // The second row shows what counts as tolerable: the five-digit colour neither reports an
    // error nor drops its promo, while the promo without a title is left out, so one of two
    // remains. In the third row a number in place of a string is an error, yet the default unit
    // stays.
    const Case cases[] = {
        {R"({"units": {"interstitial": "acct/2"}})", false, "acct/2", 5, 0},
        {R"({"house": {"closeDelaySeconds": 3, "promos": [{"title": "A", "color": "#12345"}, {"tagline": "untitled"}]}})",
         false, "house-test/interstitial", 3, 1},
        {R"({"units": {"interstitial": 7}})", true, "house-test/interstitial", 5, 0},
        {"not json", true, "house-test/interstitial", 5, 0},
        {"[1, 2]", true, "house-test/interstitial", 5, 0},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that one case's message cannot carry over into the next.
        std::string error;
        AdsConfig config = ParseAdsConfig(c.text, &error);
        EXPECT_EQ(!error.empty(), c.fails) << c.text;
        EXPECT_EQ(config.units.interstitial, c.interstitial) << c.text;
        // No row sets the banner, so its default must survive both partial and unreadable input.
        EXPECT_EQ(config.units.banner, "house-test/banner") << c.text;
        EXPECT_FLOAT_EQ(config.house.closeDelay, c.closeDelay) << c.text;
        EXPECT_EQ(config.house.promos.size(), c.promos) << c.text;
    }
}

}  // namespace
