#pragma once
// Seconds as the frames see them, running on while game time is paused (an ad's countdown, the
// wait before a load is tried again). Each tick counts the real time since the previous tick,
// but at least one step of the engine's target frame rate, so that a host stepping faster than
// real time (the headless one, 1/60 s a frame) sees its own time, and at most the engine's
// longest step, so a stall does not leap a countdown.
#include <chrono>
#include <optional>

namespace platform::ads {

class FrameClock {
public:
    // Once a frame: returns the seconds this frame counts and adds them to Now().
    float Tick();
    double Now() const { return now_; }

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
    double now_ = 0;
};

}  // namespace platform::ads
