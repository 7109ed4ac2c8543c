/*
 * Produces repeatable random numbers: a seed is spread over two state words, and every draw,
 * whether integer, float or derived seed, advances that state through Next. The same seed
 * therefore gives the same results only if the draws come in the same order.
 */
#include "platform/core/random.h"

namespace platform {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
struct Global {
    RandomSource source;
    uint64_t seed = 1;
};
Global& G() {
    static Global g;
    return g;
}
}  // namespace

void RandomSource::Reseed(uint64_t seed) {
    // SplitMix advances x, so the two words come from different inputs and cannot both be zero, a
    // state the generator could never leave.
    uint64_t x = seed;
    state_[0] = SplitMix(x);
    state_[1] = SplitMix(x);
}

uint64_t RandomSource::Next() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    // Draws at or above the largest multiple of span are thrown away. For Range(3, 10) span is 7,
    // the remainder is 0 to 6 and the result 3 to 9.
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result stays just below 1.
float RandomSource::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

void Random::Seed(uint64_t seed) {
    G().seed = seed;
    G().source.Reseed(seed);
}
uint64_t Random::CurrentSeed() { return G().seed; }
int Random::Range(int minInclusive, int maxExclusive) { return G().source.Range(minInclusive, maxExclusive); }
float Random::Unit() { return G().source.Unit(); }
uint64_t Random::DeriveSeed() { return G().source.Next(); }
RandomSource& Random::Source() { return G().source; }

}  // namespace platform
