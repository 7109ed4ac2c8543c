/*
 * Draws shapes and whole icons into RGBA byte buffers and tests the pixels directly. The canvas
 * tests come first and fix the rules the icons rest on: soft edges, clean holes, and colour kept
 * apart from coverage. The icon tests need no stored pictures, since they compare icons with each
 * other, with a second drawing of themselves, or with plain limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/icons/game_icons.h"
#include "content/icons/icon_canvas.h"

using namespace kiv::content;

namespace {

// Rows follow each other from the top with four bytes a pixel, alpha last. In a 64-wide picture,
// (32, 32) is pixel 32 * 64 + 32 = 2080, so its alpha is byte 8323.
uint8_t AlphaAt(const std::vector<uint8_t>& px, int size, int x, int y) {
    return px[(static_cast<size_t>(y) * size + x) * 4 + 3];
}

// How much two pictures differ: the mean absolute difference of their channels, 0..255.
double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // The pictures must be of equal length and not empty: the loop indexes b by a's length, and
    // the sum is divided by that length.
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

TEST(IconCanvas, ShapesHaveSoftEdgesAndHolesClear) {
    IconCanvas c(64);
    // Positions and radii are fractions of the canvas. On 64 pixels this circle is centred at 32
    // with a radius of 16.
    c.Circle({0.5f, 0.5f}, 0.25f, {0xff0000, 1});
    const auto& px = c.Pixels();
    EXPECT_EQ(AlphaAt(px, 64, 32, 32), 255);
    EXPECT_EQ(AlphaAt(px, 64, 2, 2), 0);
    // The outline falls between pixels: partly covered, neither empty nor full.
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        const int a = AlphaAt(px, 64, x, 32);
        if (a > 0 && a < 255) ++partial;
    }
    // Row 32 crosses the outline twice, once on the left and once on the right, so at least two
    // pixels are partly covered.
    EXPECT_GE(partial, 2);
    EXPECT_EQ(px[(32 * 64 + 32) * 4 + 0], 255);
    c.CutCircle({0.5f, 0.5f}, 0.1f);
    EXPECT_EQ(AlphaAt(c.Pixels(), 64, 32, 32), 0);
    // The hole reaches 6.4 pixels from the centre and the disc 16, so a pixel 12 to the left lies
    // between them and stays full.
    EXPECT_EQ(AlphaAt(c.Pixels(), 64, 32, 32 - 12), 255);
}

TEST(IconCanvas, HalfCoverOverTransparentKeepsTheColourStraight) {
    IconCanvas c(8);
    c.RoundRect(0, 0, 1, 1, 0, {0x336699, 0.5f});
    const auto& px = c.Pixels();
    // Straight alpha: the colour stays the colour, only the coverage is half.
    EXPECT_EQ(px[0], 0x33);
    EXPECT_EQ(px[1], 0x66);
    EXPECT_EQ(px[2], 0x99);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(px[3], 128, 1);
}

TEST(IconCanvas, ShadeMovesTowardsWhiteOrBlack) {
    EXPECT_EQ(Shade(0x808080, 0), 0x808080u);
    EXPECT_EQ(Shade(0x808080, 1), 0xffffffu);
    EXPECT_EQ(Shade(0x808080, -1), 0x000000u);
    // Amounts beyond 1 act like 1 instead of overflowing the channels.
    EXPECT_EQ(Shade(0x808080, 5), 0xffffffu);
}

TEST(GameIcons, EveryIconIsDrawnTheSameEachTimeAtEverySize) {
    for (const IconRecipe& r : IconRecipes()) {
        for (int size : {16, 96, 256}) {
            const auto a = MakeIcon(r.name, size);
            ASSERT_EQ(a.size(), static_cast<size_t>(size) * size * 4) << r.name;
            // Drawing twice must give equal bytes, which rules out randomness or state left over
            // from the first drawing.
            EXPECT_EQ(a, MakeIcon(r.name, size)) << r.name;
            // Something is drawn, and the picture does not reach its corners.
            EXPECT_GT(AlphaAt(a, size, size / 2, size / 2) + AlphaAt(a, size, size / 2, size * 3 / 4), 0) << r.name;
            EXPECT_EQ(AlphaAt(a, size, 0, 0), 0) << r.name << " " << size;
        }
    }
    // An unknown name gives an empty buffer, which callers can test for.
    EXPECT_TRUE(MakeIcon("no_such_icon", 64).empty());
    EXPECT_EQ(IconImageName("stn"), "icon_stn");
}

TEST(GameIcons, TheSevenGameTilesDifferInColourAndShape) {
    const char* games[] = {"stn", "mtsnt", "lgth", "gnkm", "gnbb", "slideblocks", "ktiq"};
    std::set<uint32_t> colours;
    std::vector<std::vector<uint8_t>> shapes;
    for (const char* g : games) {
        colours.insert(GameIconColour(g));
        // The white parts alone: the picture of the game, whatever its colour.
        auto px = MakeIcon(g, 64);
        ASSERT_FALSE(px.empty()) << g;
        std::vector<uint8_t> light(64 * 64);
        for (size_t i = 0; i < light.size(); ++i) {
            const uint8_t* p = &px[i * 4];
            light[i] = (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 255 : 0;
        }
        shapes.push_back(light);
    }
    // A set drops duplicates, so seven entries mean that no two games share a colour.
    EXPECT_EQ(colours.size(), 7u);
    // Compares each pair once. The masks hold just 0 or 255, so a mean above 12 needs at least 193
    // of the 4096 pixels to differ, nearly 5 percent.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_GT(Difference(shapes[i], shapes[j]), 12.0) << games[i] << " / " << games[j];
}

}  // namespace
