/*
 * Checks what a draw list records, without any renderer. Drawing and clip calls append commands in
 * call order, while glyph quads and polyline points go into two shared arrays that a command
 * addresses by its first index and count. The cases read that state back through the accessors,
 * then compare whole lists, since equality has to cover the side arrays as well as the commands.
 */
#include <gtest/gtest.h>

#include "platform/draw/draw_list.h"

namespace platform {
namespace {

TEST(DrawList, RecordsCommandsInOrder) {
    DrawList list;
    EXPECT_TRUE(list.empty());
    list.FillRect({1, 2, 3, 4}, Color::Rgb(0xff0000));
    list.RoundRect({0, 0, 10, 10}, 3, Color::Rgb(0x00ff00), 2, Color::Rgb(0x0000ff));
    list.Circle({50, 60}, 5, Color::Rgb(0xffffff));
    list.PushClip({0, 0, 5, 5});
    list.Image(7, {0, 0, 8, 8}, Color{}, FillMode::Sliced, 2);
    list.PopClip();
    ASSERT_EQ(list.commands().size(), 6u);
    EXPECT_EQ(list.commands()[0].kind, DrawKind::Rect);
    EXPECT_EQ(list.commands()[1].radius, 3);
    EXPECT_EQ(list.commands()[1].border, 2);
    // A circle is stored as its bounding square: centre (50, 60) and radius 5 give a corner at
    // (45, 55) and sides of 10.
    EXPECT_EQ(list.commands()[2].rect, (RectF{45, 55, 10, 10}));
    EXPECT_EQ(list.commands()[4].mode, FillMode::Sliced);
    EXPECT_EQ(list.commands()[5].kind, DrawKind::PopClip);
    list.Clear();
    EXPECT_TRUE(list.empty());
}

TEST(DrawList, GlyphsAreCopiedWithAlphaScaled) {
    DrawList list;
    std::vector<GlyphQuad> quads = {{0, 0, 1, 1, 0, 0, 1, 1, {1, 0, 0, 1}}, {1, 0, 2, 1, 0, 0, 1, 1, {0, 1, 0, 0.5f}}};
    list.Glyphs(3, quads, {10, 20}, 1.0f);
    list.Glyphs(3, quads, {0, 0}, 0.5f);
    quads[0].color.a = 0;  // the list keeps its own copy
    ASSERT_EQ(list.glyphs().size(), 4u);
    EXPECT_EQ(list.glyphs()[0].color.a, 1.0f);
    EXPECT_EQ(list.glyphs()[2].color, (Color{1, 0, 0, 0.5f}));
    // The call's alpha multiplies the quad's own, so 0.5 * 0.5 gives 0.25.
    EXPECT_EQ(list.glyphs()[3].color, (Color{0, 1, 0, 0.25f}));
    const DrawCommand& second = list.commands()[1];
    // The first call's two quads take indices 0 and 1.
    EXPECT_EQ(second.first, 2u);
    EXPECT_EQ(second.count, 2u);
    EXPECT_EQ(list.commands()[0].origin, (Vec2{10, 20}));
    list.Glyphs(3, {}, {0, 0}, 1);  // nothing to draw: no command
    EXPECT_EQ(list.commands().size(), 2u);
}

TEST(DrawList, PolylineKeepsItsPoints) {
    DrawList list;
    const Vec2 a[] = {{0, 0}, {10, 0}, {10, 10}};
    const Vec2 b[] = {{5, 5}, {6, 6}};
    list.Polyline(a, 4, Color{});
    list.Polyline(b, 2, Color{});
    list.Polyline(std::span<const Vec2>(b, 1), 2, Color{});  // a single point draws nothing
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[1].first, 3u);
    EXPECT_EQ(list.commands()[1].count, 2u);
    EXPECT_EQ(list.commands()[0].border, 4);
    // Three points plus two; the rejected single point must not be left behind in the array.
    EXPECT_EQ(list.points().size(), 5u);
}

TEST(DrawList, EqualListsDrawTheSameFrame) {
    auto frame = [](float x, float alpha) {
        DrawList list;
        list.RoundRect({x, 0, 10, 10}, 2, Color{});
        // The quad and the points die when the lambda returns, so the list must hold copies.
        const GlyphQuad quad{0, 0, 1, 1, 0, 0, 1, 1, Color{}};
        list.Glyphs(1, std::span<const GlyphQuad>(&quad, 1), {0, 0}, alpha);
        const Vec2 pts[] = {{0, 0}, {x, 5}};
        list.Polyline(pts, 2, Color{});
        return list;
    };
    EXPECT_EQ(frame(1, 1), frame(1, 1));
    EXPECT_NE(frame(1, 1), frame(2, 1));    // a moved rectangle and polyline point
    EXPECT_NE(frame(1, 1), frame(1, 0.5f)); // a faded text
    EXPECT_NE(frame(1, 1), DrawList{});
}

}  // namespace
}  // namespace platform
