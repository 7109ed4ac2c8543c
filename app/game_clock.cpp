#include "app/game_clock.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/core/engine.h"

namespace kiv {

std::string FormatClock(float seconds) {
    long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    if (ms < 0) ms = 0;
    const long long minutes = (ms / 60000) % 60;
    const long long secs = (ms / 1000) % 60;
    const long long hundredths = (ms % 1000) / 10;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", minutes, secs, hundredths);
    return buf;
}

namespace {
// The configuration is a by-value parameter, so the routine's frame holds its own copy: the
// clock object it came from may be gone by the time the first step runs.
platform::Routine RunClock(const GameClock cfg, float& counter, platform::Ref<platform::Label> label) {
    bool first = true;
    for (;;) {
        if (first && cfg.firstStep == GameClock::FirstStep::Custom) {
            if (cfg.firstStepAction) cfg.firstStepAction();
        } else {
            if (cfg.cap >= 0 && counter > cfg.cap) {
                if (cfg.onCap) cfg.onCap();
                co_return;
            }
            counter += platform::Time::Delta();
            if (label) label->SetText(FormatClock(counter));
        }
        first = false;
        if (cfg.endWhen && cfg.endWhen()) co_return;
        co_await platform::NextFrame();
    }
}
}  // namespace

platform::Routine GameClock::Run(float& counter, platform::Ref<platform::Label> label) const {
    return RunClock(*this, counter, std::move(label));
}

}  // namespace kiv
