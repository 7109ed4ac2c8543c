/*
 * Draws sprites and text and hit-tests taps through the main camera, which is looked up again on
 * each call; without one, nothing is drawn or hit. World sizes are multiplied by the camera's
 * pixels per unit and centred on the object. Drawing measures against the context's target size,
 * tap tests against the engine's screen size.
 */
#include "platform/world/sprite.h"

#include "platform/core/engine.h"
#include "platform/world/camera.h"

namespace platform {

RectF SpriteRenderer::ScreenRect(Vec2 target) const {
    const Camera* cam = Camera::Main();
    if (!cam) return {};
    const Vec3 w = GetObject().WorldPosition();
    const Vec2 c = cam->WorldToScreen(w, target);
    const float ppu = cam->PixelsPerUnit(target);
    return {c.x - size.x * ppu * 0.5f, c.y - size.y * ppu * 0.5f, size.x * ppu, size.y * ppu};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    const RectF r = ScreenRect(ctx.targetSize);
    const float ppu = cam->PixelsPerUnit(ctx.targetSize);
    if (image != 0)
        ctx.list.Image(image, r, color, mode, slice);
    else if (radius > 0 || borderWidth > 0)
        ctx.list.RoundRect(r, radius * ppu, color, borderWidth * ppu, borderColor);
    else
        ctx.list.FillRect(r, color);
}

void WorldText::Draw(DrawContext& ctx) {
    const Camera* cam = Camera::Main();
    if (!cam || text.empty()) return;
    const float ppu = cam->PixelsPerUnit(ctx.targetSize);
    const Vec2 c = cam->WorldToScreen(GetObject().WorldPosition(), ctx.targetSize);
    TextStyle s = style;
    // The height field decides the font size, so the size set in style is ignored. The minimum is
    // then lowered where needed, so that it never exceeds the actual size.
    s.size = height * ppu;
    s.minSize = std::min(s.minSize, s.size);
    const float w = box.x * ppu, h = box.y * ppu;
    // The compared style already holds the pixel size, so a zoom rebuilds the layout while moving
    // the object or camera does not.
    if (cachedText_ != text || !(cachedStyle_ == s) || cachedW_ != w || cachedH_ != h) {
        layout_ = LayoutText(text, s, w, h);
        cachedText_ = text;
        cachedStyle_ = s;
        cachedW_ = w;
        cachedH_ = h;
    }
    ctx.list.Glyphs(layout_.atlas, layout_.quads, {c.x - w * 0.5f, c.y - h * 0.5f}, 1);
}

bool WorldTap::HitTest(Vec2 p) const {
    const Camera* cam = Camera::Main();
    if (!cam) return false;
    const Vec2 target = Engine::Current().ScreenSize();
    Vec2 sz = size;
    // A sprite on the same object overrides the size field.
    if (const auto* s = GetObject().Get<SpriteRenderer>()) sz = s->size;
    const Vec2 c = cam->WorldToScreen(GetObject().WorldPosition(), target);
    const float ppu = cam->PixelsPerUnit(target);
    const RectF r{c.x - sz.x * ppu * 0.5f, c.y - sz.y * ppu * 0.5f, sz.x * ppu, sz.y * ppu};
    return r.Contains(p);
}

}  // namespace platform
