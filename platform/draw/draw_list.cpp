/*
 * Records a frame as a flat list of commands in the order they were added. Glyph quads and
 * polyline points go into two side lists, and a command refers to its part of them by first index
 * and count. Those indexes hold until Clear, which empties all three lists together. SameAs
 * compares two recorded frames by content.
 */
#include "platform/draw/draw_list.h"
#include <algorithm>

namespace platform {

void DrawList::Clear() {
    commands_.clear();
    glyphs_.clear();
    points_.clear();
}

void DrawList::FillRect(RectF r, Color c) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::Rect;
    cmd.rect = r;
    cmd.color = c;
}

void DrawList::RoundRect(RectF r, float radius, Color fill, float borderWidth, Color border) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::RoundRect;
    cmd.rect = r;
    cmd.color = fill;
    cmd.radius = radius;
    cmd.border = borderWidth;
    cmd.borderColor = border;
}

void DrawList::Circle(Vec2 centre, float radius, Color fill, float borderWidth, Color border) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::Circle;
    // Stored as the bounding square: centre (50, 50) with radius 10 gives x 40, y 40 and a side of
    // 20.
    cmd.rect = {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
    cmd.color = fill;
    cmd.radius = radius;
    cmd.border = borderWidth;
    cmd.borderColor = border;
}

void DrawList::Image(ImageId image, RectF r, Color tint, FillMode mode, float slice) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::Image;
    cmd.rect = r;
    cmd.color = tint;
    cmd.image = image;
    cmd.mode = mode;
    cmd.slice = slice;
}

void DrawList::Glyphs(ImageId atlas, std::span<const GlyphQuad> quads, Vec2 origin, float alpha) {
    if (quads.empty()) return;
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::Glyphs;
    cmd.image = atlas;
    // Must be read before the insert below: with 10 quads already stored, 4 new ones get first 10
    // and count 4.
    cmd.first = static_cast<uint32_t>(glyphs_.size());
    cmd.count = static_cast<uint32_t>(quads.size());
    cmd.origin = origin;
    cmd.color = {1, 1, 1, alpha};
    glyphs_.insert(glyphs_.end(), quads.begin(), quads.end());
    // Fades the stored copies and leaves the caller's quads alone; a quad of alpha 0.5 drawn at
    // 0.5 is kept as 0.25.
    if (alpha != 1.0f) {
        for (auto it = glyphs_.end() - static_cast<std::ptrdiff_t>(quads.size()); it != glyphs_.end(); ++it) it->color.a *= alpha;
    }
}

void DrawList::Polyline(std::span<const Vec2> pts, float width, Color c) {
    // A single point has no segment, so nothing is recorded.
    if (pts.size() < 2) return;
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::Polyline;
    cmd.color = c;
    cmd.border = width;
    cmd.first = static_cast<uint32_t>(points_.size());
    cmd.count = static_cast<uint32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
}

// Clips are recorded as plain commands, with no depth kept here, so the caller must pair each push
// with a pop.
void DrawList::PushClip(RectF r) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::PushClip;
    cmd.rect = r;
}

void DrawList::PopClip() {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::PopClip;
}

}  // namespace platform

namespace platform {
namespace {
// Compares field by field, so a field added to DrawCommand must be added here too, or SameAs would
// miss a change in it.
bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.rect == b.rect && a.color == b.color && a.borderColor == b.borderColor &&
           a.radius == b.radius && a.border == b.border && a.image == b.image && a.mode == b.mode && a.slice == b.slice &&
           a.first == b.first && a.count == b.count && a.origin == b.origin;
}
bool SameQuad(const GlyphQuad& a, const GlyphQuad& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 &&
           a.v1 == b.v1 && a.color == b.color;
}
}  // namespace

bool DrawList::SameAs(const DrawList& other) const {
    // The four-iterator form of std::equal also returns false when the lengths differ.
    return std::equal(commands_.begin(), commands_.end(), other.commands_.begin(), other.commands_.end(), SameCommand) &&
           std::equal(glyphs_.begin(), glyphs_.end(), other.glyphs_.begin(), other.glyphs_.end(), SameQuad) &&
           points_ == other.points_;
}

}  // namespace platform
