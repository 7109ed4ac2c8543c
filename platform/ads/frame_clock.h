#pragma once
// Seconds as the frames see them, running on while game time is paused (an ad's countdown, the
// wait before a load is tried again). Each tick counts the frame's time step as the host gave
// it; while game time stands still it counts the last step the host gave, so the count goes
// on at the host's pace: a fixed 1/60 s a frame on the headless host, every run alike, and
// about real time on a device.
namespace platform::ads {

class FrameClock {
public:
    // Once a frame, after the frame has begun: returns the seconds this frame counts and adds
    // them to Now().
    float Tick();
    double Now() const { return now_; }

private:
    float lastStep_ = 0;
    double now_ = 0;
};

}  // namespace platform::ads
