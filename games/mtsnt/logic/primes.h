#pragma once
// The prime list of the prime matrix game and the composite fillers of its grid.
#include <vector>

#include "games/mtsnt/logic/seeded_draw.h"

namespace kiv::mtsnt {

// How many primes the game keeps (2 to 81799).
inline constexpr int PRIME_COUNT = 8000;
// Fillers are drawn from [0, FILLER_LIMIT), so they read 00004 to 19999.
inline constexpr int FILLER_LIMIT = 20000;

// An upper estimate of the nn-th prime, used as the sieve's limit: 0 for nn <= 0, the table
// {2, 3, 5, 7, 11} for 1 to 5, then the logarithmic bounds (a tighter one from 7022 on).
// 8000 gives 81955.
int ApproximateNthPrime(int nn);

// The sieve of Sundaram up to limit: limit / 2 + 1 bits, where bit k (k >= 1) is set exactly when
// 2k + 1 is prime. Bit 0 is never meaningful. A negative limit gives the single bit 0.
std::vector<bool> SieveOfSundaram(int limit);

// The primes in ascending order up to ApproximateNthPrime(n), at most n of them, always starting
// with 2 (so n below 2 gives {2}). For n = PRIME_COUNT these are exactly the first 8000 primes.
std::vector<int> GeneratePrimesSieveOfSundaram(int n);

// The game's primality test for fillers: every value below 4 counts as prime, even values as
// composite, odd ones by trial division up to n / 2.
bool IsPrime(int n);

// One composite filler from 4 to 19999: draws from [0, FILLER_LIMIT) until IsPrime refuses it.
int GetRandomNumber(const Draw& draw);

}  // namespace kiv::mtsnt
