#include "games/slideblocks/logic/seeded_draw.h"

#include <cassert>

namespace kiv::slideblocks {

std::uint64_t SeededDraw::Next() {
    // splitmix64: a Weyl sequence through a 64-bit finaliser.
    _state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SeededDraw::Range(int minInclusive, int maxExclusive) {
    assert(minInclusive < maxExclusive);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Values below 2^64 mod span would make the low results slightly likelier: draw again.
    const std::uint64_t reject = (0 - span) % span;
    std::uint64_t bits = Next();
    while (bits < reject) bits = Next();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(bits % span));
}

}  // namespace kiv::slideblocks
