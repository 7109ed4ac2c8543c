/*
 * Adds up frame steps and repeats the last positive one while the engine's delta is zero.
 */
#include "platform/ads/frame_clock.h"

#include "platform/core/engine.h"

namespace platform::ads {

float FrameClock::Tick() {
    if (!Engine::Exists()) return 0;
    const Engine& engine = Engine::Current();
    // Before any positive step, a target of 30 counts 1/30 s.
    if (lastStep_ <= 0) lastStep_ = 1.0f / static_cast<float>(engine.targetFrameRate > 0 ? engine.targetFrameRate : 60);
    if (engine.Delta() > 0) lastStep_ = engine.Delta();
    now_ += lastStep_;
    return lastStep_;
}

}  // namespace platform::ads
