/*
 * Sizes the sprite on its own object to a camera's view when Resize is called.
 */
#include "app/background_tracking.h"

namespace kiv {

using namespace platform;

void BackgroundTracking::OnStarted() { _spriteRenderer = GetObject().Get<SpriteRenderer>(); }

void BackgroundTracking::Resize() {
    // Looked up again, so Resize also works before OnStarted has run.
    _spriteRenderer = GetObject().Get<SpriteRenderer>();
    if (!_spriteRenderer || !_camera) return;
    const float s = _camera->orthographicSize;
    const float a = _camera->Aspect();
    _spriteRenderer->size = {2 * s * a, 2 * s};
}

}  // namespace kiv
