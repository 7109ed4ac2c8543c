#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/draw/headless_gl.h"
#include "platform/draw/images.h"
#include "platform/draw/png.h"
#include "platform/draw/renderer.h"
#include "platform/draw/text.h"

namespace platform {
namespace {

using Rgba = std::array<int, 4>;

const Color kWhite = Color::Rgb(0xffffff);
const Color kRed = Color::Rgb(0xff0000);
const Color kGreen = Color::Rgb(0x00ff00);
const Color kBlue = Color::Rgb(0x0000ff);

std::vector<uint8_t> Picture(int w, int h, auto colorAt) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = colorAt(x, y);
            for (int k = 0; k < 4; ++k) px[static_cast<size_t>((y * w + x) * 4 + k)] = static_cast<uint8_t>(c[static_cast<size_t>(k)]);
        }
    return px;
}

class Shot : public ::testing::Test {
protected:
    void Render(const DrawList& list, int w, int h, Color clear = kWhite) {
        std::string error;
        w_ = w;
        pixels_ = RenderToPixels(list, w, h, clear, &error);
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(w * h) * 4) << error;
    }
    Rgba At(int x, int y) const {
        const size_t i = static_cast<size_t>((y * w_ + x) * 4);
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    static bool Near(Rgba a, Rgba b, int tolerance = 2) {
        for (size_t k = 0; k < 4; ++k)
            if (std::abs(a[k] - b[k]) > tolerance) return false;
        return true;
    }
    void ExpectAt(int x, int y, Rgba expected, int tolerance = 2) const {
        const Rgba got = At(x, y);
        EXPECT_TRUE(Near(got, expected, tolerance)) << "at (" << x << ", " << y << "): got " << got[0] << " " << got[1] << " "
                                                    << got[2] << " " << got[3];
    }
    std::vector<uint8_t> pixels_;
    int w_ = 0;
};

constexpr Rgba W{255, 255, 255, 255}, R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255};

TEST_F(Shot, AnEmptyListIssuesNoDrawCalls) {
    DrawList list;
    Render(list, 16, 16, kBlue);
    EXPECT_EQ(LastShotDrawCalls(), 0);
    ExpectAt(0, 0, B);
    ExpectAt(15, 15, B);
    // Fully transparent or zero-sized commands draw nothing either.
    list.FillRect({0, 0, 8, 8}, kRed.WithAlpha(0));
    list.RoundRect({0, 0, 0, 8}, 2, kRed);
    Render(list, 16, 16, kBlue);
    EXPECT_EQ(LastShotDrawCalls(), 0);
}

TEST_F(Shot, RectanglesAreCrispAndPlacedTopDown) {
    DrawList list;
    list.FillRect({10, 4, 20, 6}, kRed);
    Render(list, 40, 20);
    ExpectAt(10, 4, R);
    ExpectAt(29, 9, R);
    ExpectAt(9, 4, W);
    ExpectAt(30, 9, W);
    ExpectAt(10, 3, W);
    ExpectAt(10, 10, W);
}

TEST_F(Shot, TranslucentColoursBlendOverWhatIsBelow) {
    DrawList list;
    list.FillRect({0, 0, 10, 10}, kRed.WithAlpha(0.5f));
    Render(list, 10, 10, kWhite);
    ExpectAt(5, 5, {255, 128, 128, 255});
    Render(list, 10, 10, Color{0, 0, 0, 0});
    ExpectAt(5, 5, {255, 0, 0, 128});  // read back with straight alpha
}

TEST_F(Shot, RoundedRectangleWithBorder) {
    DrawList list;
    list.RoundRect({10, 10, 100, 60}, 20, kRed, 4, kBlue);
    Render(list, 120, 80);
    ExpectAt(60, 40, R);            // centre: fill
    ExpectAt(60, 11, B);            // top edge: border
    ExpectAt(11, 40, B);            // left edge: border
    ExpectAt(60, 16, R);            // just inside the border
    ExpectAt(12, 12, W);            // the corner is cut
    ExpectAt(107, 67, W);
    ExpectAt(60, 5, W);             // outside
    ExpectAt(16, 16, B, 90);        // on the rounded border
    // The rounded outline is smoothed: along the rows through the corner some pixels are partly covered.
    int partial = 0;
    for (int y = 11; y < 22; ++y)
        for (int x = 10; x < 30; ++x) {
            const Rgba c = At(x, y);
            partial += c[0] < 245 && c[0] > 10 && c[2] == 255;
        }
    EXPECT_GT(partial, 6);
}

TEST_F(Shot, CircleFillBorderAndEdge) {
    DrawList list;
    list.Circle({50, 50}, 30, kGreen, 3, kRed);
    Render(list, 100, 100);
    ExpectAt(50, 50, G);
    ExpectAt(50 + 25, 50, G);
    ExpectAt(50 + 28, 50, R);
    ExpectAt(50, 50 - 28, R);
    ExpectAt(50 + 32, 50, W);
    ExpectAt(50 + 23, 50 + 23, W);  // inside the bounding square, outside the circle
    ExpectAt(50 + 20, 50 + 20, R);  // 28.3 from the centre: on the border
    ExpectAt(50 + 18, 50 + 18, G);
}

TEST_F(Shot, PolylineWithMiterAndBevelJoins) {
    DrawList list;
    const Vec2 corner[] = {{10, 10}, {60, 10}, {60, 60}};
    list.Polyline(corner, 8, kBlue);
    const Vec2 sharp[] = {{70, 90}, {140, 80}, {70, 70}};  // too sharp for a miter
    list.Polyline(sharp, 6, kRed);
    Render(list, 160, 100);
    ExpectAt(30, 10, B);
    ExpectAt(30, 13, B);
    ExpectAt(30, 16, W);
    ExpectAt(60, 40, B);
    ExpectAt(63, 7, B);   // the outer corner is filled by the miter
    ExpectAt(66, 4, W);
    ExpectAt(40, 40, W);
    ExpectAt(6, 10, W);   // butt end: nothing before the first point
    ExpectAt(60, 65, W);  // nor after the last
    ExpectAt(100, 85, R);
    ExpectAt(100, 75, R);
    ExpectAt(100, 80, W);  // between the two arms
    ExpectAt(145, 80, W);  // the bevel keeps the sharp point from shooting out
}

TEST_F(Shot, ClosedPolylineHasNoSeam) {
    // A translucent closed square: the corner where the path starts and ends is covered once,
    // like every other corner (ends capped separately would overlap or leave a notch there).
    DrawList list;
    const Vec2 square[] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}};
    list.Polyline(square, 6, kBlue.WithAlpha(0.5f));
    Render(list, 100, 100);
    const Rgba edge = At(50, 20);
    EXPECT_TRUE(Near(edge, {128, 128, 255, 255}, 3));
    for (Vec2 corner : {Vec2{20, 20}, Vec2{80, 20}, Vec2{80, 80}, Vec2{20, 80}}) {
        const int x = static_cast<int>(corner.x), y = static_cast<int>(corner.y);
        ExpectAt(x, y, edge, 3);
        ExpectAt(x + (x < 50 ? -2 : 2), y + (y < 50 ? -2 : 2), edge, 3);  // the miter fills the outside corner
    }
    ExpectAt(50, 50, W);
}

class ImageShot : public Shot {
protected:
    void SetUp() override {
        // 24 x 24: an 8-pixel red ring around a green centre.
        ring_ = AddImage("test/ring", 24, 24, Picture(24, 24, [](int x, int y) {
                             const bool edge = x < 8 || y < 8 || x >= 16 || y >= 16;
                             return edge ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
                         }));
        // 8 x 8: left half red, right half blue.
        halves_ = AddImage("test/halves", 8, 8, Picture(8, 8, [](int x, int) {
                               return x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
                           }));
    }
    ImageId ring_ = 0, halves_ = 0;
};

TEST_F(ImageShot, SimpleStretchesSlicedKeepsTheBorderTiledRepeats) {
    DrawList list;
    list.Image(ring_, {0, 0, 120, 60}, Color{}, FillMode::Simple);
    list.Image(ring_, {0, 70, 120, 60}, Color{}, FillMode::Sliced, 8);
    list.Image(halves_, {0, 140, 64, 16}, Color{}, FillMode::Tiled, 16);
    list.Image(halves_, {0, 160, 64, 16}, Color{}, FillMode::Simple);
    Render(list, 128, 180);
    // Simple: the ring scales with the picture (a third of each side).
    ExpectAt(30, 30, R);
    ExpectAt(60, 30, G);
    // Sliced: the ring stays 8 pixels wide.
    ExpectAt(3, 100, R);
    ExpectAt(30, 100, G);           // (the simple one is still red this far in)
    ExpectAt(60, 73, R);
    ExpectAt(60, 88, G);
    ExpectAt(116, 126, R);
    // Tiled at 16 pixels per repeat: red, blue, red, blue ...
    for (int tile = 0; tile < 4; ++tile) {
        ExpectAt(tile * 16 + 3, 148, R);
        ExpectAt(tile * 16 + 12, 148, B);
    }
    ExpectAt(44, 168, B);  // the stretched one is blue there; the tiled one red
}

TEST_F(ImageShot, TintMultipliesAndReplacedPicturesAreUploadedAgain) {
    const ImageId id = AddImage("test/swap", 4, 4, Picture(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; }));
    DrawList list;
    list.Image(id, {0, 0, 10, 10}, kGreen);
    Render(list, 10, 10, Color{0, 0, 0, 1});
    ExpectAt(5, 5, G);
    AddImage("test/swap", 4, 4, Picture(4, 4, [](int, int) { return Rgba{255, 0, 255, 255}; }));
    list.Clear();
    list.Image(id, {0, 0, 10, 10});
    Render(list, 10, 10, Color{0, 0, 0, 1});
    ExpectAt(5, 5, {255, 0, 255, 255});
    // An id nobody registered draws as the white picture.
    list.Clear();
    list.Image(1u << 30, {0, 0, 10, 10}, kRed);
    Render(list, 10, 10, Color{0, 0, 0, 1});
    ExpectAt(5, 5, R);
}

TEST_F(Shot, ClipsNestAndIntersect) {
    DrawList list;
    list.PushClip({10, 10, 40, 40});
    list.PushClip({30, 0, 100, 100});
    list.FillRect({0, 0, 100, 100}, kRed);
    list.PopClip();
    list.FillRect({0, 0, 100, 100}, kBlue.WithAlpha(0.5f));
    list.PopClip();
    list.PopClip();  // one too many: ignored
    list.FillRect({0, 90, 10, 10}, kGreen);
    list.PushClip({5, 5, 0, 10});  // empty: everything inside is skipped
    list.FillRect({0, 0, 100, 100}, kGreen);
    list.PopClip();
    Render(list, 100, 100);
    ExpectAt(40, 40, {128, 0, 127, 255}, 3);  // red and then half blue
    ExpectAt(20, 40, {128, 128, 255, 255}, 3); // only the half blue
    ExpectAt(60, 40, W);
    ExpectAt(40, 5, W);
    ExpectAt(5, 95, G);
}

TEST_F(ImageShot, BatchesBreakOnlyOnTextureOrClipChanges) {
    DrawList list;
    for (int i = 0; i < 50; ++i) {
        list.FillRect({static_cast<float>(i), 0, 1, 1}, kRed);
        list.RoundRect({static_cast<float>(i), 10, 5, 5}, 2, kBlue);
        list.Circle({static_cast<float>(i), 20}, 2, kGreen);
        const Vec2 line[] = {{0, 30}, {static_cast<float>(i), 40}};
        list.Polyline(line, 2, kRed);
    }
    Render(list, 64, 64);
    EXPECT_EQ(LastShotDrawCalls(), 1);

    // Shapes join the picture's batch; each change of picture starts a new one.
    list.Image(ring_, {0, 0, 8, 8});
    list.FillRect({0, 0, 2, 2}, kRed);
    list.Image(ring_, {8, 0, 8, 8});
    Render(list, 64, 64);
    EXPECT_EQ(LastShotDrawCalls(), 1);
    list.Image(halves_, {16, 0, 8, 8});
    list.Image(ring_, {24, 0, 8, 8});
    Render(list, 64, 64);
    EXPECT_EQ(LastShotDrawCalls(), 3);
    list.PushClip({0, 0, 32, 32});
    list.Image(ring_, {24, 0, 8, 8});
    list.PopClip();
    list.Image(ring_, {24, 0, 8, 8});
    Render(list, 64, 64);
    EXPECT_EQ(LastShotDrawCalls(), 5);

    // A screen of text and panels on one font atlas stays one call.
    DrawList text;
    TextStyle style;
    style.size = 20;
    for (int i = 0; i < 5; ++i) {
        text.RoundRect({0, static_cast<float>(i * 40), 200, 36}, 8, kBlue);
        const TextLayout layout = LayoutText("Trò chơi <color=red>số " + std::to_string(i) + "</color>", style, 200, 36);
        text.Glyphs(layout.atlas, layout.quads, {0, static_cast<float>(i * 40)}, 1);
    }
    Render(text, 200, 200);
    EXPECT_EQ(LastShotDrawCalls(), 1);
}

TEST_F(Shot, RendererCountsItsDrawCallsPerFrame) {
    // Same renderer, frame after frame: an idle (empty) frame issues nothing.
    std::string error;
    auto gl = HeadlessGl::Create(&error);
    ASSERT_TRUE(gl) << error;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(&error)) << error;
    RenderTarget target;
    ASSERT_TRUE(target.Create(32, 32, &error)) << error;
    target.Bind();
    DrawList list;
    list.FillRect({0, 0, 4, 4}, kRed);
    renderer.Draw(list, 32, 32);
    EXPECT_EQ(renderer.DrawCalls(), 1);
    EXPECT_EQ(renderer.Quads(), 1);
    list.Clear();
    renderer.Draw(list, 32, 32);
    EXPECT_EQ(renderer.DrawCalls(), 0);
    EXPECT_EQ(target.ReadPixels()[0], 255);  // the earlier frame is still there
    EXPECT_FALSE(target.Create(0, 10, &error));
    EXPECT_FALSE(error.empty());
    renderer.Release();
}

TEST_F(Shot, BadSizesGiveAnErrorNotACrash) {
    DrawList list;
    list.FillRect({0, 0, 1, 1}, kRed);
    std::string error;
    EXPECT_TRUE(RenderToPixels(list, 0, 10, kWhite, &error).empty());
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_TRUE(RenderToPixels(list, 1 << 20, 10, kWhite, &error).empty());
    EXPECT_FALSE(error.empty());
    Render(list, 4, 4);  // and it still works afterwards
    ExpectAt(0, 0, R);
}

// Without a usable EGL (here: the EGL loader finds no driver) a shot fails with a reason.
// Runs in a fresh child process, since the shared context of this process is already up.
TEST(HeadlessStartDeathTest, NoEglGivesAClearErrorNotACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
    EXPECT_EXIT(
        {
            DrawList list;
            list.FillRect({0, 0, 4, 4}, kRed);
            std::string error;
            const bool failed = RenderToPixels(list, 4, 4, kWhite, &error).empty();
            const bool png = RenderToPng(list, 4, 4, kWhite, ::testing::TempDir() + "never.png", &error);
            std::exit(failed && !png && error.rfind("headless GL: ", 0) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "headless GL: ");
    unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
}

DrawList PangramScene(int w) {
    DrawList list;
    const char* pangram = "Chữ Việt: Ăn quả nhớ kẻ trồng cây. Đêm đông ấm áp, Ồ! Ỷ lại ư? Tuyệt vời.";
    float y = 10;
    const float sizes[] = {18, 28, 44, 72};
    for (float size : sizes) {
        TextStyle style;
        style.size = size;
        style.h = HAlign::Left;
        style.v = VAlign::Top;
        style.color = Color::Rgb(0x202020);
        const std::string rich = std::string("<color=#d02020>") + std::to_string(static_cast<int>(size)) + "px</color> " + pangram;
        const TextLayout l = LayoutText(rich, style, static_cast<float>(w - 20), 0);
        EXPECT_EQ(l.missingGlyphs, 0);
        list.RoundRect({6, y - 4, static_cast<float>(w - 12), l.height + 8}, 10, Color::Rgb(0xfff4d0), 2, Color::Rgb(0xd0a040));
        list.Glyphs(l.atlas, l.quads, {10, y}, 1);
        y += l.height + 20;
    }
    TextStyle bold;
    bold.size = 40;
    bold.bold = true;
    bold.color = Color::Rgb(0x1060c0);
    const TextLayout l = LayoutText("<color=green>Đúng ✓</color>  Sai ✗  ÷ × − … • ★ ← → ↻", bold, static_cast<float>(w), 60);
    EXPECT_EQ(l.missingGlyphs, 0);
    list.Glyphs(l.atlas, l.quads, {0, y}, 1);
    return list;
}

TEST_F(Shot, PngRoundTripKeepsThePixels) {
    const int w = 640, h = 860;
    const DrawList scene = PangramScene(w);
    Render(scene, w, h);
    const std::string path = ::testing::TempDir() + "kiv_pangram.png";
    std::string error;
    ASSERT_TRUE(RenderToPng(scene, w, h, kWhite, path, &error)) << error;
    const PixelImage decoded = ReadPng(path, &error);
    EXPECT_EQ(decoded.width, w);
    EXPECT_EQ(decoded.height, h);
    EXPECT_TRUE(decoded.rgba == pixels_) << "the PNG differs from the rendered pixels";
    // The text really is there: plenty of dark pixels, some red ones from the tag.
    int dark = 0, red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = At(x, y);
            dark += c[0] < 80 && c[1] < 80 && c[2] < 80;
            red += c[0] > 180 && c[1] < 80 && c[2] < 80;
        }
    EXPECT_GT(dark, 5000);
    EXPECT_GT(red, 100);
    if (const char* keep = std::getenv("KIV_KEEP_SHOTS")) {
        WritePng(std::string(keep) + "/pangram.png", w, h, pixels_);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace platform
