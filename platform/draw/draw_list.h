#pragma once
// The draw list: what one frame of the scene becomes before a renderer draws it.
// Every coordinate is in target pixels (top-left origin, y down); producers
// (UI widgets, world sprites through the camera) convert before they add.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/types.h"

namespace platform {

// A picture known to the image registry (platform/draw/images.h); 0 is plain white.
using ImageId = uint32_t;

// How a picture fills its rectangle.
enum class FillMode : uint8_t {
    Simple,  // stretched over the rectangle
    Sliced,  // corners kept at a fixed border size, edges and centre stretched
    Tiled,   // repeated at its natural size (tileSize pixels per repeat)
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // relative to the text block's origin
    float u0, v0, u1, v1;
    Color color;
    friend bool operator==(const GlyphQuad&, const GlyphQuad&) = default;
};

enum class DrawKind : uint8_t { Rect, RoundRect, Circle, Image, Glyphs, Polyline, PushClip, PopClip };

struct DrawCommand {
    DrawKind kind;
    RectF rect;           // Rect, RoundRect, Image, PushClip: the area; Circle: the bounding square
    Color color;          // fill or tint
    Color borderColor;    // RoundRect, Circle
    float radius = 0;     // RoundRect corner radius
    float border = 0;     // border width (RoundRect, Circle); line width (Polyline)
    ImageId image = 0;    // Image: the picture; Glyphs: the font atlas
    FillMode mode = FillMode::Simple;
    float slice = 0;      // Sliced: border in picture pixels (drawn at the same size); Tiled: repeat size
    uint32_t first = 0;   // Glyphs: first quad in glyphs(); Polyline: first point in points()
    uint32_t count = 0;   // number of quads or points
    Vec2 origin;          // Glyphs: where the text block's origin lies
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

class DrawList {
public:
    void Clear();
    void FillRect(RectF r, Color c);
    void RoundRect(RectF r, float radius, Color fill, float borderWidth = 0, Color border = {0, 0, 0, 0});
    void Circle(Vec2 centre, float radius, Color fill, float borderWidth = 0, Color border = {0, 0, 0, 0});
    void Image(ImageId image, RectF r, Color tint = {}, FillMode mode = FillMode::Simple, float slice = 0);
    // Glyph quads laid out by the text module, placed at origin, every quad's colour scaled by alpha.
    void Glyphs(ImageId atlas, std::span<const GlyphQuad> quads, Vec2 origin, float alpha);
    // One polyline with joined corners through pts, of the given width.
    void Polyline(std::span<const Vec2> pts, float width, Color c);
    void PushClip(RectF r);
    void PopClip();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<GlyphQuad>& glyphs() const { return glyphs_; }
    const std::vector<Vec2>& points() const { return points_; }
    bool empty() const { return commands_.empty(); }
    // Same commands, quads and points (a frame that changed nothing need not be drawn).
    bool SameAs(const DrawList& other) const;

    // Two lists that draw the same thing; a host compares a frame with the last one and
    // skips drawing when nothing changed.
    friend bool operator==(const DrawList&, const DrawList&) = default;

private:
    std::vector<DrawCommand> commands_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<Vec2> points_;
};

}  // namespace platform
