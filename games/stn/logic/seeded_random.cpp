#include "games/stn/logic/seeded_random.h"

namespace kiv::stn {

uint64_t SeededRandom::NextBits() {
    // splitmix64: a Weyl sequence passed through a bijective mixer.
    _state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int SeededRandom::Next(int bound) {
    if (bound < 2) return 0;
    const uint64_t range = static_cast<uint64_t>(bound);
    // Values below 2^64 mod range would make the low results more likely: draw again.
    const uint64_t threshold = (0 - range) % range;
    for (;;) {
        const uint64_t bits = NextBits();
        if (bits >= threshold) return static_cast<int>(bits % range);
    }
}

}  // namespace kiv::stn
