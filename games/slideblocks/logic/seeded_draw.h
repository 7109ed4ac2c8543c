#pragma once
// A small deterministic integer source: the same seed gives the same draws on every compiler
// and standard library, so a generated board can be named by its seed.
#include <cstdint>

namespace kiv::slideblocks {

class SeededDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : _state(seed) {}

    // The next 64 raw bits.
    std::uint64_t Next();

    // A uniform integer in [minInclusive, maxExclusive); needs minInclusive < maxExclusive.
    int Range(int minInclusive, int maxExclusive);

private:
    std::uint64_t _state;
};

}  // namespace kiv::slideblocks
