/*
 * Checks that a seeded source gives a repeatable stream and that ranges drawn from it include the
 * lower bound and exclude the upper. Two sources with equal seeds are run side by side, so any
 * difference in state shows as a difference in values.
 */
#include "games/mtsnt/logic/seeded_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace kiv::mtsnt {
namespace {

TEST(SeededDrawTest, RawStreamIsTheStandardSplitMixSequence) {
    // Published reference outputs for seed 0; they pin the stream on every compiler.
    SeededDraw source(0);
    EXPECT_EQ(source.Next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(source.Next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(source.Next(), 0x06C45D188009454Full);
}

TEST(SeededDrawTest, SameSeedReplaysDifferentSeedDiffers) {
    SeededDraw a(12345), b(12345), c(12346);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 100; ++i) {
        fromA.push_back(a.Range(0, 20000));
        fromB.push_back(b.Range(0, 20000));
        fromC.push_back(c.Range(0, 20000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST(SeededDrawTest, RangeStaysInsideAndReachesBothEnds) {
    struct Case {
        int min, max;
    };
    // The last case spans 4294967295 values, more than an int can hold, so the width has to be
    // computed in a wider type.
    for (const Case c : {Case{0, 1}, Case{5, 6}, Case{-3, 4}, Case{0, 3}, Case{INT_MIN, INT_MAX}}) {
        SeededDraw source(7);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = source.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        if (static_cast<long long>(c.max) - c.min <= 8) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << "[" << c.min << ", " << c.max << ")";
        }
    }
}

TEST(SeededDrawTest, AsDrawAdvancesTheSourceItself) {
    SeededDraw source(99), twin(99);
    const Draw draw = source.AsDraw();
    const Draw copy = draw;
    // The twin shows the expected order. If a draw held its own copy of the source, the second
    // call would repeat the first value.
    EXPECT_EQ(draw(0, 1000), twin.Range(0, 1000));
    EXPECT_EQ(copy(0, 1000), twin.Range(0, 1000));
    EXPECT_EQ(source.Range(0, 1000), twin.Range(0, 1000));
}

}  // namespace
}  // namespace kiv::mtsnt
