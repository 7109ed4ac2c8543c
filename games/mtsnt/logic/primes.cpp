/*
 * Supplies the game's primes and its composite fillers. GeneratePrimesSieveOfSundaram takes a
 * limit from ApproximateNthPrime, sieves the odd numbers up to it and collects primes until it has
 * enough. Apart from that list, GetRandomNumber redraws until IsPrime refuses a value.
 */
#include "games/mtsnt/logic/primes.h"

#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kiv::mtsnt {

int ApproximateNthPrime(int nn) {
    static constexpr std::array<int, 5> firstPrimes = {2, 3, 5, 7, 11};
    const double n = nn;
    double p = 0;
    if (nn >= 7022) {
        p = n * std::log(n) + n * (std::log(std::log(n)) - 0.9385);
    } else if (nn >= 6) {
        p = n * std::log(n) + n * std::log(std::log(n));
    } else if (nn >= 1) {
        p = firstPrimes[static_cast<size_t>(nn - 1)];
    }
    // Past about the 10^8-th prime the estimate no longer fits an int; keep the largest one.
    if (p >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    // Cutting off the fraction loses no prime, since primes are whole: nn = 6 gives about 14.25,
    // so 14, still above the sixth prime, 13.
    return static_cast<int>(p);
}

std::vector<bool> SieveOfSundaram(int limit) {
    const int64_t a = limit < 0 ? 0 : limit / 2;
    std::vector<bool> bits(static_cast<size_t>(a + 1), true);
    // Clear every i + j + 2ij <= a: the numbers 2(i + j + 2ij) + 1 = (2i + 1)(2j + 1) are composite.
    for (int64_t i = 1; 3 * i + 1 <= a; ++i) {
        // k starts at j = 1 and each step raises j by one: i = 1 clears 4, 7, 10, which stand for
        // 9, 15, 21.
        for (int64_t k = 3 * i + 1; k <= a; k += 2 * i + 1) {
            bits[static_cast<size_t>(k)] = false;
        }
    }
    return bits;
}

std::vector<int> GeneratePrimesSieveOfSundaram(int n) {
    const int limit = ApproximateNthPrime(n);
    const std::vector<bool> bits = SieveOfSundaram(limit);
    std::vector<int> primes{2};
    int found = 1;
    // An even limit leaves a last bit beyond it: limit 10 has bit 5, meaning 11, hence the test on
    // 2k + 1. The 64-bit k keeps that sum from overflowing when limit is INT_MAX.
    for (int64_t k = 1; 2 * k + 1 <= limit && found < n; ++k) {
        if (bits[static_cast<size_t>(k)]) {
            primes.push_back(static_cast<int>(2 * k + 1));
            ++found;
        }
    }
    return primes;
}

bool IsPrime(int n) {
    if (n < 4) {
        return true;
    }
    if (n % 2 == 0) {
        return false;
    }
    for (int d = 3; d <= n / 2; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

int GetRandomNumber(const Draw& draw) {
    int r = 0;
    do {
        r = draw(0, FILLER_LIMIT);
        assert(r >= 0 && r < FILLER_LIMIT && "draw outside its range");
    } while (IsPrime(r));
    return r;
}

}  // namespace kiv::mtsnt
