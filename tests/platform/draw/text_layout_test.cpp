/*
 * Lays out text with the real fonts and checks the resulting quads, line counts, sizes and
 * missing-glyph counts. Expected values are mostly ratios, or widths measured by an earlier
 * layout, so they do not hang on exact font metrics. A box side of 0 is used where that side
 * should set no limit. The font folder and the text cache are shared by the whole process, so the
 * last case, which points the folder elsewhere, has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/draw/font.h"
#include "platform/draw/images.h"
#include "platform/draw/text.h"

namespace platform {
namespace {

// Encodes code points below 0x10000, in one to three bytes; larger ones would need a fourth. For
// example 0x1ea0 becomes e1 ba a0.
std::string Utf8(const std::vector<uint32_t>& cps) {
    std::string s;
    for (uint32_t cp : cps) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xc0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            s += static_cast<char>(0xe0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            s += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return s;
}

// Every letter of the Vietnamese alphabet with every tone, lower and upper case.
std::vector<uint32_t> VietnameseLetters() {
    std::vector<uint32_t> cps;
    // Leaves out f, j, w and z, which gives 22 letters in each case. With the 22 pairs and the 90
    // code points added below, the list holds 178 distinct letters.
    const std::string basic = "abcdeghiklmnopqrstuvxyABCDEGHIKLMNOPQRSTUVXY";
    for (char c : basic) cps.push_back(static_cast<unsigned char>(c));
    for (uint32_t c : {0xc0u, 0xc1u, 0xc2u, 0xc3u, 0xc8u, 0xc9u, 0xcau, 0xccu, 0xcdu, 0xd2u, 0xd3u, 0xd4u, 0xd5u, 0xd9u,
                       0xdau, 0xddu, 0x102u, 0x110u, 0x128u, 0x168u, 0x1a0u, 0x1afu}) {
        cps.push_back(c);
        // In Latin-1 the lower-case letter sits 0x20 higher, as 0xc0 and 0xe0; the later ones used
        // here are neighbours, as 0x102 and 0x103.
        cps.push_back(c + (c < 0x100 ? 0x20 : 1));  // the lower-case partner
    }
    // This range already alternates upper and lower case, so no partner is added.
    for (uint32_t c = 0x1ea0; c <= 0x1ef9; ++c) cps.push_back(c);
    return cps;
}

const char* kPangram = "Chữ Việt: Ăn quả nhớ kẻ trồng cây. Đêm đông ấm áp, Ồ! Ỷ lại ư? Tuyệt vời.";

// Left and top are the defaults, so positions count from the corner of the box unless a test asks
// otherwise.
TextStyle Style(float size, HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
    TextStyle s;
    s.size = size;
    s.h = h;
    s.v = v;
    return s;
}

struct Extent {
    // Starts inside out, so the first quad sets all four sides. A layout without quads keeps these
    // values, so callers need at least one.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Measures the quads as drawn, which need not match the layout's own width and height; hence the
// tolerances in the tests that use it.
Extent Bounds(const TextLayout& l) {
    Extent e;
    for (const GlyphQuad& q : l.quads) {
        e.x0 = std::min(e.x0, q.x0);
        e.y0 = std::min(e.y0, q.y0);
        e.x1 = std::max(e.x1, q.x1);
        e.y1 = std::max(e.y1, q.y1);
    }
    return e;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so missing fonts are reported with
    // their reason and not as a string of odd layout errors.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FontsAvailable(&error)) << error;
    }
};

TEST_F(TextLayoutTest, EveryVietnameseLetterAndGameSymbolHasAGlyph) {
    const std::string letters = Utf8(VietnameseLetters());
    const std::string symbols = Utf8({0xf7, 0xd7, 0x2212, 0x2026, 0x2022, 0x2605, 0x2713, 0x2717, 0x2190, 0x2192, 0x21bb});
    for (bool bold : {false, true}) {
        TextStyle style = Style(32);
        style.bold = bold;
        style.wrap = false;
        for (const std::string& text : {letters, symbols, std::string(kPangram)}) {
            const TextLayout l = LayoutText(text, style, 0, 0);
            EXPECT_EQ(l.missingGlyphs, 0) << (bold ? "bold: " : "regular: ") << text;
            EXPECT_GT(l.quads.size(), 0u);
        }
        const TextLayout all = LayoutText(letters, style, 0, 0);
        // One quad per letter: none is dropped, and none is drawn as a base letter plus a separate
        // mark.
        EXPECT_EQ(all.quads.size(), VietnameseLetters().size());
    }
}

TEST_F(TextLayoutTest, CountsWhatTheFontLacksAndDrawsAStandIn) {
    // The literal is split before "b" because that letter is a hex digit and would extend the
    // escape.
    const TextLayout l = LayoutText("a\xe4\xb8\xad\xe6\x96\x87" "b\xff", Style(24), 0, 0);  // a 中文 b + a stray byte
    EXPECT_EQ(l.missingGlyphs, 3);
    EXPECT_EQ(l.quads.size(), 5u);
}

TEST_F(TextLayoutTest, DecomposedTextLaysOutLikePrecomposed) {
    const TextLayout composed = LayoutText("Tiếng Việt", Style(40), 0, 0);
    const TextLayout decomposed = LayoutText("Tie\xcc\x82\xcc\x81ng Vie\xcc\xa3\xcc\x82t", Style(40), 0, 0);
    EXPECT_EQ(decomposed.missingGlyphs, 0);
    ASSERT_EQ(decomposed.quads.size(), composed.quads.size());
    for (size_t i = 0; i < composed.quads.size(); ++i) {
        EXPECT_FLOAT_EQ(decomposed.quads[i].x0, composed.quads[i].x0);
        // Equal texture coordinates show that the same atlas glyph was used, not just one of the
        // same width.
        EXPECT_FLOAT_EQ(decomposed.quads[i].u0, composed.quads[i].u0);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const TextStyle style = Style(20);
    const TextLayout one = LayoutText("một hai ba", style, 0, 0);
    ASSERT_EQ(one.lines, 1);
    const float word = LayoutText("một", style, 0, 0).width;
    const float w = word * 1.5f;  // room for one word per line
    const TextLayout wrapped = LayoutText("một hai ba", style, w, 200);
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, w);
    EXPECT_EQ(wrapped.quads.size(), one.quads.size());  // spaces draw nothing, nothing is lost
    // A glyph's quad may reach a little past its advance, hence the extra pixel.
    EXPECT_LE(Bounds(wrapped).x1, w + 1);

    TextStyle noWrap = style;
    noWrap.wrap = false;
    EXPECT_EQ(LayoutText("một hai ba", noWrap, w, 200).lines, 1);
}

TEST_F(TextLayoutTest, BreaksAWordWiderThanTheBox) {
    const TextStyle style = Style(20);
    const std::string word = "Nghiêngnghiêngnghiêng";
    const TextLayout whole = LayoutText(word, style, 0, 0);
    // Three lines hold at most 3 of the 3.5 box widths, so at least four are needed.
    const float w = whole.width / 3.5f;
    const TextLayout broken = LayoutText(word, style, w, 0);
    EXPECT_GE(broken.lines, 4);
    EXPECT_LE(broken.width, w);
    // Breaking a word adds no hyphen and loses no letter.
    EXPECT_EQ(broken.quads.size(), whole.quads.size());
    // Even a box narrower than one letter makes progress: one letter per line.
    const TextLayout tiny = LayoutText("abc", style, 1, 0);
    EXPECT_EQ(tiny.lines, 3);
}

TEST_F(TextLayoutTest, LineBreaksAndSpacing) {
    TextStyle style = Style(20);
    const TextLayout l = LayoutText("a\n\nb\n", style, 0, 0);
    // The lines are "a", an empty one, "b", and another empty one after the final newline. An
    // empty string, by contrast, has no lines at all.
    EXPECT_EQ(l.lines, 4);
    EXPECT_EQ(l.quads.size(), 2u);
    EXPECT_EQ(LayoutText("", style, 100, 100).lines, 0);

    const TextLayout single = LayoutText("a\na", style, 0, 0);
    style.lineSpacing = 2;
    const TextLayout doubled = LayoutText("a\na", style, 0, 0);
    // Both lines hold the same letter, so the difference between the quad tops is exactly the line
    // step.
    const float gap1 = single.quads[1].y0 - single.quads[0].y0;
    const float gap2 = doubled.quads[1].y0 - doubled.quads[0].y0;
    EXPECT_NEAR(gap2, 2 * gap1, 1.5f);
    EXPECT_GT(doubled.height, single.height);
}

struct AlignCase {
    HAlign h;
    VAlign v;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << "h" << int(c.h) << " v" << int(c.v); }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Align : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Align, PlacesTheBlockInTheBox) {
    const float w = 400, h = 200;
    const TextLayout l = LayoutText("Xin chào", Style(30, GetParam().h, GetParam().v), w, h);
    const Extent e = Bounds(l);
    const float left = e.x0, right = w - e.x1;
    switch (GetParam().h) {
        case HAlign::Left: EXPECT_NEAR(left, 0, 4); break;
        case HAlign::Right: EXPECT_NEAR(right, 0, 4); break;
        case HAlign::Centre: EXPECT_NEAR(left, right, 4); break;
    }
    // A line box keeps room for accents and descenders that this text does not fill, so the
    // vertical limits are looser than the horizontal ones.
    const float top = e.y0, bottom = h - e.y1;
    switch (GetParam().v) {
        case VAlign::Top: EXPECT_LT(top, 12); EXPECT_GE(top, 0); break;
        case VAlign::Bottom: EXPECT_LT(bottom, 12); EXPECT_GE(bottom, 0); break;
        case VAlign::Middle: EXPECT_NEAR(top, bottom, 8); break;
    }
}

// Six of the nine combinations, enough to use each horizontal and each vertical setting at least
// once.
INSTANTIATE_TEST_SUITE_P(All, Align,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top}, AlignCase{HAlign::Centre, VAlign::Middle},
                                           AlignCase{HAlign::Right, VAlign::Bottom}, AlignCase{HAlign::Left, VAlign::Bottom},
                                           AlignCase{HAlign::Right, VAlign::Top}, AlignCase{HAlign::Centre, VAlign::Top}));

TEST_F(TextLayoutTest, AlignsEachLineOnItsOwn) {
    const float w = 300;
    const TextLayout l = LayoutText("ngắn\nmột dòng dài hơn", Style(24, HAlign::Right), w, 0);
    ASSERT_EQ(l.lines, 2);
    float firstLineRight = 0, secondLineRight = 0;
    const size_t firstCount = 4;  // n g ắ n
    // Quads follow the text order and the newline draws none, so the first four belong to the
    // first line.
    for (size_t i = 0; i < l.quads.size(); ++i)
        (i < firstCount ? firstLineRight : secondLineRight) = std::max(i < firstCount ? firstLineRight : secondLineRight, l.quads[i].x1);
    EXPECT_NEAR(firstLineRight, secondLineRight, 3);
    EXPECT_NEAR(secondLineRight, w, 3);
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    TextStyle style = Style(60);
    style.bestFit = true;
    style.minSize = 10;
    const float w = 300, h = 90;
    const TextLayout l = LayoutText(kPangram, style, w, h);
    EXPECT_LT(l.usedSize, 60);
    EXPECT_GE(l.usedSize, 10);
    EXPECT_LE(l.width, w);
    EXPECT_LE(l.height, h);
    EXPECT_GT(l.lines, 1);
    // Close to the largest size that fits: a little larger no longer fits.
    TextStyle bigger = style;
    bigger.bestFit = false;
    // The margin of 1.5 allows for a search that stops slightly short of the exact limit.
    bigger.size = l.usedSize + 1.5f;
    const TextLayout over = LayoutText(kPangram, bigger, w, h);
    EXPECT_TRUE(over.height > h || over.width > w);

    // Never grows, and never goes below the smallest size.
    EXPECT_EQ(LayoutText("Có", style, w, h).usedSize, 60);
    style.minSize = 30;
    const TextLayout floor = LayoutText(kPangram, style, 100, 20);
    // The smallest size wins over fitting: the text is far too long for 100 x 20, yet it is still
    // laid out at 30.
    EXPECT_EQ(floor.usedSize, 30);
    EXPECT_EQ(floor.missingGlyphs, 0);
}

TEST_F(TextLayoutTest, BestFitWithoutWrappingFitsTheWidth) {
    TextStyle style = Style(80);
    style.bestFit = true;
    style.wrap = false;
    // Low enough that the box width, not this floor, ends the shrinking.
    style.minSize = 4;
    const TextLayout l = LayoutText("Điểm cao nhất: 12345", style, 200, 200);
    EXPECT_EQ(l.lines, 1);
    EXPECT_LE(l.width, 200);
    EXPECT_GT(l.width, 190);  // the width is what limits it
}

TEST_F(TextLayoutTest, SizesShareAtlasStepsAndScale) {
    const TextLayout a = LayoutText("Ấy", Style(30), 0, 0);
    const TextLayout b = LayoutText("Ấy", Style(31), 0, 0);
    const TextLayout big = LayoutText("Ấy", Style(300), 0, 0);
    // Nearby sizes share one rasterised atlas and are scaled from it, while 300 is far enough away
    // to get its own.
    EXPECT_EQ(a.atlas, b.atlas);
    EXPECT_NE(a.atlas, big.atlas);
    // 300 / 30 is 10, so widths must follow the requested size and not the size of the atlas step.
    EXPECT_NEAR(big.width / a.width, 10.0f, 0.2f);
    const auto atlas = GetImage(a.atlas);
    ASSERT_TRUE(atlas);
    // Clearing the lowest set bit leaves 0 only for a power of two: 256 & 255 is 0, but 384 & 383
    // is 256.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(pow2(atlas->width) && pow2(atlas->height)) << atlas->width << " x " << atlas->height;
    bool allWhite = true, someCoverage = false;
    for (size_t i = 0; i < atlas->rgba.size(); i += 4) {
        // Colour stays white and the glyph shape lives in alpha alone, so multiplying by a quad's
        // colour gives exactly that colour.
        allWhite = allWhite && atlas->rgba[i] == 255 && atlas->rgba[i + 1] == 255 && atlas->rgba[i + 2] == 255;
        someCoverage = someCoverage || atlas->rgba[i + 3] > 0;
    }
    EXPECT_TRUE(allWhite);
    EXPECT_TRUE(someCoverage);
}

TEST_F(TextLayoutTest, KerningTightensPairs) {
    const TextStyle style = Style(100);
    const float pair = LayoutText("AV", style, 0, 0).width;
    const float apart = LayoutText("A", style, 0, 0).width + LayoutText("V", style, 0, 0).width;
    // The two-pixel margin at size 100 keeps mere rounding from passing as kerning.
    EXPECT_LT(pair, apart - 2);
}

TEST_F(TextLayoutTest, QuadsTakeTheirRunsColours) {
    TextStyle style = Style(24);
    style.color = Color::Rgb(0x112233);
    const TextLayout l = LayoutText("a<color=red>bc</color>d", style, 0, 0);
    // Tags take no quads, so the indices below match the letters a, b, c and d.
    ASSERT_EQ(l.quads.size(), 4u);
    EXPECT_EQ(l.quads[0].color, Color::Rgb(0x112233));
    EXPECT_EQ(l.quads[1].color, Color::Rgb(0xff0000));
    EXPECT_EQ(l.quads[2].color, Color::Rgb(0xff0000));
    EXPECT_EQ(l.quads[3].color, Color::Rgb(0x112233));
}

TEST_F(TextLayoutTest, MissingFontFilesGiveAnEmptyLayoutNotACrash) {
    // Earlier tests may have filled the cache, so it is emptied before the folder changes.
    ClearTextCache();
    SetFontFolder("/nonexistent/fonts");
    std::string error;
    EXPECT_FALSE(FontsAvailable(&error));
    EXPECT_NE(error.find("/nonexistent/fonts"), std::string::npos) << error;
    const TextLayout l = LayoutText("Xin chào", Style(24), 100, 50);
    EXPECT_TRUE(l.quads.empty());
    // Without a font the space counts as missing too: 3 + 1 + 4. With fonts it is found but draws
    // nothing, which is why 7 quads are expected further down.
    EXPECT_EQ(l.missingGlyphs, 8);
    // Later tests in this process need the real folder, since their setup fails without fonts.
    SetFontFolder(kDefaultFontFolder);
    EXPECT_TRUE(FontsAvailable());
    EXPECT_EQ(LayoutText("Xin chào", Style(24), 100, 50).quads.size(), 7u);
}

}  // namespace
}  // namespace platform
