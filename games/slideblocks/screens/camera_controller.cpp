#include "games/slideblocks/screens/camera_controller.h"

namespace kiv::slideblocks {

using namespace platform;

namespace {
constexpr float kSideMargin = 0.25f;  // world units kept beside the board at least
}  // namespace

void CameraController::OnStarted() {
    _camera = GetObject().Get<Camera>();
    // The full-screen background covers the view from the first frame, before any board.
    if (_backgroundTracking) _backgroundTracking->Resize();
}

void CameraController::ReTrack(int size) {
    _camera = GetObject().Get<Camera>();
    if (_camera) {
        const float aspect = _camera->Aspect();
        if (size > 3) _camera->orthographicSize = static_cast<float>(size) + 1 - aspect;
        // On screens narrower than 1:2 the rule above leaves the view narrower than the board;
        // widen it so the board and a quarter cell on each side always show.
        if (aspect > 0) {
            const float fit = (static_cast<float>(size) + 2 * kSideMargin) / (2 * aspect);
            if (_camera->orthographicSize < fit) _camera->orthographicSize = fit;
        }
    }
    const float c = static_cast<float>(size) * 0.5f - 0.5f;
    if (_background) {
        _background->size = {static_cast<float>(size) + 0.2f, static_cast<float>(size) + 0.2f};
        _background->GetObject().position = {c, c, 0};
    }
    GetObject().position = {c, c, -10};
    if (_backgroundTracking) _backgroundTracking->Resize();
}

}  // namespace kiv::slideblocks
