#pragma once
// The draw the board generator takes, and a small seeded source of it for headless runs.
#include <cstdint>
#include <functional>

namespace kiv::mtsnt {

// A uniform integer draw in [minInclusive, maxExclusive). In play it is the engine's random
// source; the generator only relies on it returning a value inside the range it asked for.
using Draw = std::function<int(int minInclusive, int maxExclusive)>;

// A deterministic draw from a 64-bit seed (split-mix stepping), identical on every compiler and
// standard library, so a seed replays the same board everywhere.
class SeededDraw {
public:
    explicit SeededDraw(uint64_t seed) : _state(seed) {}

    // The next raw 64-bit value.
    uint64_t Next();

    // A uniform value in [minInclusive, maxExclusive), without modulo bias. The range must not be
    // empty.
    int Range(int minInclusive, int maxExclusive);

    // A Draw that advances this source; the source must outlive it.
    Draw AsDraw() {
        return [this](int minInclusive, int maxExclusive) { return Range(minInclusive, maxExclusive); };
    }

private:
    uint64_t _state;
};

}  // namespace kiv::mtsnt
