#pragma once
// The game clock every game shows while the player works: a single-precision counter of
// seconds advanced by the frame's time step at the end of every frame, shown as mm:ss:ff.
// One routine serves every game; each game configures its variant.
#include <functional>
#include <string>

#include "platform/routine/routine.h"
#include "platform/ui/widgets.h"

namespace kiv {

// Minutes within the hour, seconds, hundredths: the counter rounded to the millisecond first,
// hundredths cut. 75.4567 s → "01:15:45"; 3600.5 s → "00:00:50".
std::string FormatClock(float seconds);

struct GameClock {
    enum class FirstStep {
        Ordinary,  // the first step adds time and shows it like every later step
        Custom,    // the first step runs firstStepAction only (no time added, label untouched)
    };
    FirstStep firstStep = FirstStep::Ordinary;
    std::function<void()> firstStepAction;
    // Before adding time: when the counter is above cap, run onCap and end.
    float cap = -1;
    std::function<void()> onCap;
    // After each step: when it returns true, the clock ends instead of waiting.
    std::function<bool()> endWhen;

    // The stepping routine over a game's counter and label (both owned by the game's
    // controller, which owns the routine too).
    platform::Routine Run(float& counter, platform::Ref<platform::Label> label) const;
};

}  // namespace kiv
