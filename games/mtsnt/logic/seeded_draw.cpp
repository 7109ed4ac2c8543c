#include "games/mtsnt/logic/seeded_draw.h"

#include <cassert>

namespace kiv::mtsnt {

uint64_t SeededDraw::Next() {
    _state += 0x9E3779B97F4A7C15ull;
    uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SeededDraw::Range(int minInclusive, int maxExclusive) {
    assert(minInclusive < maxExclusive && "empty draw range");
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Values below the threshold would favour the low residues; draw again when one comes up.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r = Next();
    while (r < threshold) {
        r = Next();
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

}  // namespace kiv::mtsnt
