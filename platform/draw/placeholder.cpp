// Temporary stand-in for the drawing layer: records shapes, lays out no text.
#include "platform/draw/text.h"
namespace platform {
void DrawList::Clear() { commands_.clear(); glyphs_.clear(); points_.clear(); }
void DrawList::FillRect(RectF r, Color c) { commands_.push_back({DrawKind::Rect, r, c, {}, 0, 0, 0, FillMode::Simple, 0, 0, 0, {}}); }
// The radius and the border are dropped, so this records a plain filled rectangle.
void DrawList::RoundRect(RectF r, float, Color c, float, Color) { FillRect(r, c); }
// Becomes the bounding square: centre (10, 10) with radius 4 gives an 8 x 8 rectangle at (6, 6).
void DrawList::Circle(Vec2 p, float rad, Color c, float, Color) { FillRect({p.x-rad,p.y-rad,2*rad,2*rad}, c); }
void DrawList::Image(ImageId, RectF r, Color c, FillMode, float) { FillRect(r, c); }
// Adds no command, so text leaves no trace in the list.
void DrawList::Glyphs(ImageId, std::span<const GlyphQuad>, Vec2, float) {}
void DrawList::Polyline(std::span<const Vec2>, float, Color) {}
void DrawList::PushClip(RectF) {}
void DrawList::PopClip() {}
bool DrawList::SameAs(const DrawList& o) const { return commands_.size() == o.commands_.size(); }
// Markup is not parsed: the whole string comes back as one run in the base colour.
std::vector<TextRun> ParseRichText(std::string_view rich, Color base) { return {{std::string(rich), base}}; }
std::string PlainText(std::string_view rich) { return std::string(rich); }
TextLayout LayoutText(std::string_view, const TextStyle&, float, float) { return {}; }
}
