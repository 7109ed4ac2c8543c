#include "platform/draw/draw_list.h"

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
    cmd.first = static_cast<uint32_t>(glyphs_.size());
    cmd.count = static_cast<uint32_t>(quads.size());
    cmd.origin = origin;
    cmd.color = {1, 1, 1, alpha};
    glyphs_.insert(glyphs_.end(), quads.begin(), quads.end());
    if (alpha != 1.0f) {
        for (auto it = glyphs_.end() - static_cast<std::ptrdiff_t>(quads.size()); it != glyphs_.end(); ++it) it->color.a *= alpha;
    }
}

void DrawList::Polyline(std::span<const Vec2> pts, float width, Color c) {
    if (pts.size() < 2) return;
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawKind::Polyline;
    cmd.color = c;
    cmd.border = width;
    cmd.first = static_cast<uint32_t>(points_.size());
    cmd.count = static_cast<uint32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
}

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
