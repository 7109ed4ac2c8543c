#pragma once
// The desktop host: a real window (SDL2 with a GL ES 2 context) that plays the game with the
// mouse, touch and the keyboard, and sound.
#include <string>

#include "platform/core/engine.h"

namespace platform {

struct DesktopOptions {
    int width = 540;    // window size in points, portrait
    int height = 960;
    std::string title = "kiv";
    bool timeStart = false;  // print the time to the first drawn frames, then quit
};

// Runs the window until it is closed. Returns the process exit code; 3 when no window can be
// opened on this machine (no display), so the caller can fall back.
int RunDesktopWindow(Engine& engine, const DesktopOptions& options);

// Seconds since the process started (for the start benchmark).
double SecondsSinceProcessStart();

}  // namespace platform
