#pragma once
// The orthographic camera that world objects are drawn through. Its object's world position
// is the centre of the view.
#include "platform/core/object.h"

namespace platform {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height, in world units
    Color background = Color::Rgb(0x20242c);

    // Width over height of the view it draws into.
    float Aspect() const;
    // World units to target pixels and back, for a target of the given size.
    Vec2 WorldToScreen(Vec3 world, Vec2 target) const;
    Vec3 ScreenToWorld(Vec2 screen, Vec2 target) const;
    float PixelsPerUnit(Vec2 target) const;
    const char* TypeName() const override { return "Camera"; }

    // The camera the world is drawn through: the first shown camera of the scene.
    static Camera* Main();
};

}  // namespace platform
