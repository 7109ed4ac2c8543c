/*
 * Converts between world units and target pixels around the camera object's position, and finds
 * the camera to draw through by a depth-first search. World y grows upwards and screen y
 * downwards, hence the subtracted y terms.
 */
#include "platform/world/camera.h"

#include "platform/core/engine.h"

namespace platform {

float Camera::Aspect() const {
    Vec2 s = Engine::Current().ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::PixelsPerUnit(Vec2 target) const {
    // Only the height sets the scale: half-height 5 on a 1920 pixel target gives 192 pixels per
    // unit.
    return orthographicSize > 0 ? target.y / (2 * orthographicSize) : 1.0f;
}

Vec2 Camera::WorldToScreen(Vec3 w, Vec2 target) const {
    const Vec3 c = GetObject().WorldPosition();
    const float ppu = PixelsPerUnit(target);
    return {target.x * 0.5f + (w.x - c.x) * ppu, target.y * 0.5f - (w.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 s, Vec2 target) const {
    const Vec3 c = GetObject().WorldPosition();
    const float ppu = PixelsPerUnit(target);
    return {c.x + (s.x - target.x * 0.5f) / ppu, c.y - (s.y - target.y * 0.5f) / ppu, 0};
}

namespace {
Camera* FindCamera(Object& o) {
    // A hidden object excludes its whole subtree, cameras included.
    if (o.IsDestroyed() || !o.IsShown()) return nullptr;
    if (auto* c = o.Get<Camera>()) return c;
    for (auto& child : o.Children())
        if (auto* c = FindCamera(*child)) return c;
    return nullptr;
}
}  // namespace

Camera* Camera::Main() {
    if (!Engine::Exists()) return nullptr;
    if (auto* c = FindCamera(Engine::Current().SceneRoot())) return c;
    // Reached only when the scene itself has no shown camera.
    return FindCamera(Engine::Current().KeptRoot());
}

}  // namespace platform
