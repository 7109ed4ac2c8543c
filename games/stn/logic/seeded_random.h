#pragma once
// The game's own random generator, which draws the digits of the division questions.
// A 64-bit counter-based generator with a fixed mixing function: the same seed gives the
// same draws on every platform and standard library.
#include <cstdint>

namespace kiv::stn {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : _state(seed) {}

    // A uniform draw in 0 .. bound - 1. A bound below 2 gives 0 and draws nothing.
    int Next(int bound);

    // The next raw 64-bit value.
    uint64_t NextBits();

private:
    uint64_t _state;
};

}  // namespace kiv::stn
