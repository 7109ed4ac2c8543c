#pragma once
// The board's camera: frames a board of any size, puts the board's background under it and
// has the full-screen background follow the new view.
#include "app/background_tracking.h"
#include "platform/world/camera.h"
#include "platform/world/sprite.h"

namespace kiv::slideblocks {

class CameraController final : public platform::Component {
public:
    void OnStarted() override;
    // Boards above 3 cells a side get an orthographic size of size + 1 - aspect; smaller ones
    // keep the camera's size from the scene. Either way the view is made at least as wide as the
    // board plus a quarter cell on each side (this only changes screens narrower than 1:2).
    // The board's background becomes size + 0.2 square, and both it and the camera are
    // centred on the board.
    void ReTrack(int size);
    const char* TypeName() const override { return "CameraController"; }

    platform::Ref<platform::Camera> _camera;                 // the camera on the same object
    platform::Ref<platform::SpriteRenderer> _background;     // the board's background (scene)
    platform::Ref<kiv::BackgroundTracking> _backgroundTracking;  // optional (scene)
};

}  // namespace kiv::slideblocks
