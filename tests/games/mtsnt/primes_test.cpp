/*
 * Checks the steps that supply the board's numbers: an estimate of the nth prime, a sieve up to a
 * limit, the list of primes made from it, and the draw of composite fillers. Expected primes come
 * from the trial division written here, so they do not depend on the code under test. Fillers are
 * drawn from a script to show which values are rejected, and from a seeded source to show the
 * range in use.
 */
#include "games/mtsnt/logic/primes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "tests/games/mtsnt/scripted_draw.h"

namespace kiv::mtsnt {
namespace {

// An independent primality test for the reference values.
bool Prime(int n) {
    if (n < 2) {
        return false;
    }
    // Dividing instead of testing d * d <= n avoids overflow for large n. For 49 the loop still
    // reaches 7, since 49 / 7 is 7; for 2 and 3 it does not run.
    for (int d = 2; d <= n / d; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

std::vector<int> FirstPrimes(int count) {
    std::vector<int> primes;
    // The cast keeps the comparison signed, so a count of 0 or less gives an empty list.
    for (int n = 2; static_cast<int>(primes.size()) < count; ++n) {
        if (Prime(n)) {
            primes.push_back(n);
        }
    }
    return primes;
}

TEST(ApproximateNthPrimeTest, TableAndBothLogarithmicBounds) {
    struct Case {
        int nn, expected;
    };
    // 1 to 5 give the exact primes, while 6 gives 14 although the sixth prime is 13. From 7021 to
    // 7022 the result drops by 6578 as the other bound takes over, so it does not rise steadily
    // with nn.
    const Case cases[] = {
        {INT_MIN, 0}, {-100, 0}, {-1, 0}, {0, 0}, {1, 2},         {2, 3},         {3, 5},
        {4, 7},       {5, 11},   {6, 14}, {7021, 77496},          {7022, 70918},  {8000, 81955},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApproximateNthPrime(c.nn), c.expected) << "nn = " << c.nn;
    }
}

TEST(ApproximateNthPrimeTest, HugeArgumentsStayInRange) {
    // The real value would be far beyond an int, so the result is capped rather than wrapped.
    EXPECT_EQ(ApproximateNthPrime(INT_MAX), INT_MAX);
    EXPECT_GT(ApproximateNthPrime(100'000'000), 0);
}

TEST(SieveOfSundaramTest, BitsMarkExactlyTheOddPrimes) {
    for (int limit = 0; limit <= 400; ++limit) {
        const std::vector<bool> bits = SieveOfSundaram(limit);
        // Bit k stands for 2k + 1. Limit 10 gives 6 bits, the last for 11, which lies past the
        // limit and must still be right. Bit 0 stands for 1 and is not checked.
        ASSERT_EQ(bits.size(), static_cast<size_t>(limit / 2 + 1)) << "limit " << limit;
        for (size_t k = 1; k < bits.size(); ++k) {
            ASSERT_EQ(bits[k], Prime(static_cast<int>(2 * k + 1))) << "limit " << limit << ", k " << k;
        }
    }
}

TEST(SieveOfSundaramTest, SizeForTheGameAndNegativeLimits) {
    EXPECT_EQ(SieveOfSundaram(81955).size(), 40978u);
    // These count as limit 0: the plain formula would give -2 / 2 + 1 = 0 bits, and fewer still
    // below that.
    for (int limit : {-1, -2, -5, INT_MIN}) {
        EXPECT_EQ(SieveOfSundaram(limit).size(), 1u) << "limit " << limit;
    }
}

TEST(GeneratePrimesSieveOfSundaramTest, SmallCounts) {
    // The list holds 2 even when no primes are asked for.
    EXPECT_EQ(GeneratePrimesSieveOfSundaram(-3), std::vector<int>{2});
    EXPECT_EQ(GeneratePrimesSieveOfSundaram(0), std::vector<int>{2});
    EXPECT_EQ(GeneratePrimesSieveOfSundaram(1), std::vector<int>{2});
    EXPECT_EQ(GeneratePrimesSieveOfSundaram(2), (std::vector<int>{2, 3}));
    EXPECT_EQ(GeneratePrimesSieveOfSundaram(5), (std::vector<int>{2, 3, 5, 7, 11}));
}

TEST(GeneratePrimesSieveOfSundaramTest, GameListIsTheFirst8000Primes) {
    const std::vector<int> primes = GeneratePrimesSieveOfSundaram(PRIME_COUNT);
    ASSERT_EQ(primes.size(), 8000u);
    EXPECT_EQ(primes.front(), 2);
    EXPECT_EQ(primes.back(), 81799);
    EXPECT_EQ(primes, FirstPrimes(8000));
}

TEST(GeneratePrimesSieveOfSundaramTest, ListIsAlwaysAPrefixOfThePrimesOfAtMostNEntries) {
    const std::vector<int> reference = FirstPrimes(8200);
    struct Case {
        int n, size;
    };
    // At 7022 the estimate, 70918, falls just short of the 7022nd prime, 70919.
    const Case cases[] = {{6, 6}, {7, 7}, {50, 50}, {1000, 1000}, {7021, 7021}, {7022, 7021}, {7023, 7023}, {8200, 8200}};
    for (const Case& c : cases) {
        const std::vector<int> primes = GeneratePrimesSieveOfSundaram(c.n);
        // The size is settled first because std::equal reads as many reference entries as there
        // are primes.
        ASSERT_EQ(static_cast<int>(primes.size()), c.size) << "n = " << c.n;
        EXPECT_TRUE(std::equal(primes.begin(), primes.end(), reference.begin())) << "n = " << c.n;
    }
}

TEST(IsPrimeTest, BelowFourEverythingCountsAsPrime) {
    // Here IsPrime departs from real primality, so the comparison in the next test starts at 4.
    for (int n : {INT_MIN, -7, -4, -1, 0, 1, 2, 3}) {
        EXPECT_TRUE(IsPrime(n)) << n;
    }
}

TEST(IsPrimeTest, AgreesWithPrimalityOverTheFillerRange) {
    for (int n = 4; n < FILLER_LIMIT; ++n) {
        ASSERT_EQ(IsPrime(n), Prime(n)) << n;
    }
}

TEST(GetRandomNumberTest, RejectsSmallValuesAndOddPrimesInDrawOrder) {
    testing::ScriptedDraw draw;
    draw.script = {0, 1, 2, 3, 5, 7, 19997, 9};
    EXPECT_EQ(GetRandomNumber(draw.AsDraw()), 9);
    // Seven rejections and the accepted 9 make eight draws, and a retry asks for the same full
    // range.
    ASSERT_EQ(draw.asked.size(), 8u);
    for (const auto& range : draw.asked) {
        EXPECT_EQ(range, std::make_pair(0, FILLER_LIMIT));
    }
}

TEST(GetRandomNumberTest, AcceptsCompositesAtOnce) {
    // 4 is the smallest filler and 19999, which is 7 x 2857, the largest.
    for (int value : {4, 6, 9, 15, 19998, 19999}) {
        testing::ScriptedDraw draw;
        draw.script = {value};
        EXPECT_EQ(GetRandomNumber(draw.AsDraw()), value);
        EXPECT_EQ(draw.asked.size(), 1u);
    }
}

TEST(GetRandomNumberTest, SeededFillersAreCompositesFrom4To19999) {
    SeededDraw source(2024);
    const Draw draw = source.AsDraw();
    int smallest = FILLER_LIMIT, largest = 0;
    // With fewer than 20000 possible values, this many draws average more than one for each, so
    // both ends of the range should turn up.
    for (int i = 0; i < 20000; ++i) {
        const int r = GetRandomNumber(draw);
        ASSERT_GE(r, 4);
        ASSERT_LT(r, FILLER_LIMIT);
        ASSERT_FALSE(Prime(r)) << r;
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
    }
    // The whole range is in use, not a narrowed part of it.
    EXPECT_LT(smallest, 100);
    EXPECT_GT(largest, 19900);
}

}  // namespace
}  // namespace kiv::mtsnt
