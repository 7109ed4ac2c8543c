/*
 * Generates sliding-block boards from seeds and checks them for errors, for repeatability and for
 * refusal of sizes that are too small. It also tests the seeded draw that feeds the generator, for
 * range, coverage and evenness. Seeds are fixed, so a failure can be repeated exactly.
 */
#include "games/slideblocks/logic/board_generator.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "games/slideblocks/logic/seeded_draw.h"

namespace kiv::slideblocks {
namespace {

TEST(GenerateAndCheckTest, EverySeedGivesASoundBoard) {
    for (int size = 2; size <= 6; ++size) {
        for (std::uint64_t seed = 0; seed < 400; ++seed) {
            const GenerateReport r = GenerateAndCheck(seed, size);
            EXPECT_EQ(r.error, "") << r.description;
        }
    }
    const GenerateReport big = GenerateAndCheck(9, 12);
    EXPECT_EQ(big.error, "") << big.description;
}

TEST(GenerateAndCheckTest, TheSameSeedGivesTheSameBoard) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const GenerateReport a = GenerateAndCheck(seed, 4);
        EXPECT_EQ(a.description, GenerateAndCheck(seed, 4).description);
        // The first line names the seed and would make every description unique, so only the rows
        // after it are compared.
        seen.insert(a.description.substr(a.description.find('\n')));
    }
    EXPECT_GT(seen.size(), 30u);  // different seeds mostly give different boards
}

// Pins the draw and the walk: a board named by its seed must be the same board on every
// compiler and standard library (desktop, web, tests).
TEST(GenerateAndCheckTest, SeedOneOfSizeThreeIsAlwaysThisBoard) {
    const GenerateReport r = GenerateAndCheck(1, 3);
    EXPECT_EQ(r.error, "");
    // The rows are printed from the top, while y counts from the bottom: the dash in the first
    // column of the top row is cell (0,2).
    EXPECT_EQ(r.description, "slideblocks seed 1 size 3 empty (0,2) walks 1\n- 2 3\n1 4 6\n7 5 8\n");
}

TEST(GenerateAndCheckTest, ReportsARefusedSize) {
    for (const int size : {1, 0, -2}) {
        const GenerateReport r = GenerateAndCheck(3, size);
        EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
    }
}

TEST(SeededDrawTest, StaysInRangeAndReachesEveryValue) {
    struct Case {
        int lo;
        int hi;
    };
    for (const Case c : {Case{0, 1}, Case{0, 2}, Case{0, 3}, Case{0, 4}, Case{-5, 5}, Case{7, 13}}) {
        SeededDraw draw(99);
        std::set<int> values;
        for (int i = 0; i < 2000; ++i) {
            const int v = draw.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            values.insert(v);
        }
        EXPECT_EQ(static_cast<int>(values.size()), c.hi - c.lo) << c.lo << ".." << c.hi;
    }
    SeededDraw wide(5);
    for (int i = 0; i < 1000; ++i) {
        const int v = wide.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(SeededDrawTest, IsEvenOverThreeValues) {
    SeededDraw draw(2024);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) ++counts[draw.Range(0, 3)];
    for (const int n : counts) {
        // Each value is expected 10000 times with a standard deviation of about 82, so a margin of
        // 500 is wide for an even draw yet catches a real bias.
        EXPECT_GT(n, 9500);
        EXPECT_LT(n, 10500);
    }
}

}  // namespace
}  // namespace kiv::slideblocks
