#include "platform/ads/frame_clock.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform::ads {

float FrameClock::Tick() {
    const auto t = std::chrono::steady_clock::now();
    const int rate = Engine::Exists() ? Engine::Current().targetFrameRate : 60;
    const float floorStep = 1.0f / static_cast<float>(rate > 0 ? rate : 60);
    float step = floorStep;
    if (last_) step = std::max(floorStep, std::chrono::duration<float>(t - *last_).count());
    last_ = t;
    step = std::min(step, Engine::kMaxDelta);
    now_ += step;
    return step;
}

}  // namespace platform::ads
