#pragma once
// The engine's seedable random source. Every random draw of the system comes from here,
// directly or through a generator seeded from it, so a seed replays a whole session.
#include <cstdint>

namespace platform {

// A small deterministic generator (the same numbers on every compiler and platform).
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x6b69762d73656564ull) { Reseed(seed); }
    void Reseed(uint64_t seed);
    uint64_t Next();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float Unit();

private:
    uint64_t state_[2] = {0, 0};
};

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Uniform integer in [minInclusive, maxExclusive).
    static int Range(int minInclusive, int maxExclusive);
    static float Unit();
    // A fresh seed for a generator of a game's own, drawn from the engine's source.
    static uint64_t DeriveSeed();
    static RandomSource& Source();
};

}  // namespace platform
