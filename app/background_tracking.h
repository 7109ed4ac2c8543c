#pragma once
// Components any scene may hold: BackgroundTracking stretches a full-screen background
// sprite over exactly what an orthographic camera sees, so a game whose camera zooms keeps
// its background filling the screen. TestCompression does nothing.
#include "platform/core/engine.h"
#include "platform/world/camera.h"
#include "platform/world/sprite.h"

namespace kiv {

class BackgroundTracking final : public platform::Component {
public:
    void OnStarted() override;
    // Sets the sprite on this object to the camera's view: 2·s·a wide and 2·s high, with s the
    // camera's orthographic size and a its aspect. Does nothing without a camera or a sprite.
    void Resize();
    const char* TypeName() const override { return "BackgroundTracking"; }

    platform::Ref<platform::SpriteRenderer> _spriteRenderer;  // the sprite on the same object
    platform::Ref<platform::Camera> _camera;                  // set in the scene
};

class TestCompression final : public platform::Component {
public:
    void OnStarted() override {}
    void OnFrame() override {}
    const char* TypeName() const override { return "TestCompression"; }
};

}  // namespace kiv
