/*
 * Tests the solver and the two layout checks of the sliding-block game. Solutions are not only
 * counted but played tap by tap on a real board, which must report its win at the last tap. Other
 * cases give the solver boards that cannot be solved or are malformed, and a budget that is too
 * small. Layouts are indexed by column and then from the bottom up, while FromRows lets a test
 * write them as they look, top row first.
 */
#include "games/slideblocks/logic/board_solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/slideblocks/logic/board_check.h"
#include "games/slideblocks/logic/seeded_draw.h"
#include "tests/games/slideblocks/test_layouts.h"

namespace kiv::slideblocks {
namespace {

using testing::FromRows;

// Plays the taps on a real board: every tap must move a block, and the win must come with
// the last tap and not before.
void ExpectTapsSolve(SlidingBoard& b, const std::vector<Cell>& taps, const std::string& trace) {
    SCOPED_TRACE(trace);
    int wins = 0;
    int winAtStep = -1;
    b.onWon = [&] {
        ++wins;
        winAtStep = b.GetStep();
    };
    for (size_t i = 0; i < taps.size(); ++i) {
        b.Moving(taps[i].x, taps[i].y);
        // A tap that moves nothing leaves the step count behind, so the first useless tap is
        // caught here and ends the replay.
        ASSERT_EQ(b.GetStep(), static_cast<int>(i) + 1) << "tap " << i << " did not move";
    }
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(winAtStep, static_cast<int>(taps.size()));
    EXPECT_EQ(b.board, SolvedLayout(b.size));
}

TEST(SolveSmallTest, SolvesNewBoardsOfTheUsualSizes) {
    struct Case {
        int size;
        int seeds;
    };
    for (const Case c : {Case{2, 50}, Case{3, 300}, Case{4, 20}}) {
        for (int seed = 0; seed < c.seeds; ++seed) {
            SeededDraw draw(static_cast<std::uint64_t>(seed));
            SlidingBoard b([&](int lo, int hi) { return draw.Range(lo, hi); });
            ASSERT_TRUE(b.Init(c.size).accepted);
            const auto taps = SolveSmall(b.board);
            const std::string trace = "size " + std::to_string(c.size) + " seed " + std::to_string(seed);
            ASSERT_TRUE(taps.has_value()) << trace;
            EXPECT_LE(taps->size(), 30u) << trace;  // the shuffle itself is a 30-step way back
            ExpectTapsSolve(b, *taps, trace);
        }
    }
}

TEST(SolveSmallTest, FindsTheFewestTaps) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        size_t taps;
    };
    const std::vector<Case> cases = {
        {"solved", {{1, 2, 3}, {4, 5, 6}, {7, 8, EMPTY}}, 0},
        {"one away", {{1, 2, 3}, {4, 5, 6}, {7, EMPTY, 8}}, 1},
        {"hardest 3 x 3", {{8, 6, 7}, {2, 5, 4}, {3, EMPTY, 1}}, 31},
        {"other hardest 3 x 3", {{6, 4, 7}, {8, 5, EMPTY}, {3, 2, 1}}, 31},
    };
    for (const Case& c : cases) {
        const auto taps = SolveSmall(FromRows(c.rows));
        ASSERT_TRUE(taps.has_value()) << c.name;
        EXPECT_EQ(taps->size(), c.taps) << c.name;
        SlidingBoard b([](int lo, int) { return lo; });
        b.size = 3;
        // Size and board are set directly in place of Init, so the rows of the case are played and
        // not a shuffled board.
        b.board = FromRows(c.rows);
        // The solved board has no taps, so there would be no move to bring the one win that the
        // replay expects.
        if (c.taps > 0) ExpectTapsSolve(b, *taps, c.name);
    }
    const auto one = SolveSmall(FromRows({{1, 2, 3}, {4, 5, 6}, {7, EMPTY, 8}}));
    ASSERT_TRUE(one.has_value());
    // A tap names the block that moves, not the empty cell: 8 stands in column 2 of the bottom row
    // and slides left.
    EXPECT_EQ(one->front(), (Cell{2, 0}));
}

TEST(SolveSmallTest, GivesNothingForBoardsItCannotSolve) {
    struct Case {
        const char* name;
        Layout board;
    };
    const std::vector<Case> cases = {
        {"two blocks swapped, 3 x 3", FromRows({{2, 1, 3}, {4, 5, 6}, {7, 8, EMPTY}})},
        {"two blocks swapped, 2 x 2", FromRows({{2, 1}, {3, EMPTY}})},
        {"two blocks swapped, 4 x 4",
         FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 15, 14, EMPTY}})},
        {"a number twice", FromRows({{1, 1, 3}, {4, 5, 6}, {7, 8, EMPTY}})},
        {"no empty cell", FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})},
        {"not square", Layout{{1, 3}, {2, EMPTY}, {4, 5}}},
        {"one cell", Layout{{EMPTY}}},
    };
    for (const Case& c : cases) EXPECT_FALSE(SolveSmall(c.board).has_value()) << c.name;
}

TEST(SolveSmallTest, StopsAtItsBudget) {
    const Layout hardest = FromRows({{8, 6, 7}, {2, 5, 4}, {3, EMPTY, 1}});
    // The same board is solved with the default budget on the next line, so it is the limit of
    // 1000 that makes this call give up.
    EXPECT_FALSE(SolveSmall(hardest, 1000).has_value());
    EXPECT_TRUE(SolveSmall(hardest).has_value());
}

TEST(BoardCheckTest, NamesWhatIsWrongWithALayout) {
    struct Case {
        const char* name;
        Layout board;
        std::string part;  // empty: the layout is valid
    };
    // Each case names the first fault reported. The last one has no empty cell, but its second 3
    // is met first, so the repeat is what the message tells. On a 2 x 2 board the blocks are 1 to
    // 3, which makes 4 too big.
    const std::vector<Case> cases = {
        {"solved", SolvedLayout(4), ""},
        {"shuffled", FromRows({{8, 6, 7}, {2, 5, 4}, {3, EMPTY, 1}}), ""},
        {"too small", Layout{{EMPTY}}, "out of range"},
        {"empty", Layout{}, "out of range"},
        {"short column", Layout{{1, 3}, {EMPTY}}, "column 1"},
        {"twice", FromRows({{1, 1}, {3, EMPTY}}), "twice"},
        {"too big a number", FromRows({{1, 2}, {4, EMPTY}}), "number 4"},
        {"zero", FromRows({{1, 2}, {0, EMPTY}}), "number 0"},
        {"two empty", FromRows({{1, EMPTY}, {3, EMPTY}}), "second empty"},
        {"no empty", FromRows({{1, 2}, {3, 3}}), "twice"},
    };
    for (const Case& c : cases) {
        const std::string error = CheckLayout(c.board);
        if (c.part.empty()) {
            EXPECT_EQ(error, "") << c.name;
        } else {
            EXPECT_NE(error.find(c.part), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(BoardCheckTest, SolvabilityFollowsPermutationAndEmptyCellParity) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        bool solvable;
    };
    // Every move swaps the empty cell with a block and shifts it by one cell, so the number of
    // swaps and the empty cell's distance from its home corner stay both even or both odd. "One
    // move up" has one swap and one step, which fits. "Swap and one move" has two swaps and one
    // step, so no moves can solve it.
    const std::vector<Case> cases = {
        {"solved", {{1, 2, 3}, {4, 5, 6}, {7, 8, EMPTY}}, true},
        {"one move up", {{1, 2, 3}, {4, 5, EMPTY}, {7, 8, 6}}, true},
        {"swap", {{2, 1, 3}, {4, 5, 6}, {7, 8, EMPTY}}, false},
        {"swap and one move", {{2, 1, 3}, {4, 5, 6}, {7, EMPTY, 8}}, false},
        {"2 x 2 turned once", {{EMPTY, 1}, {3, 2}}, true},
        {"2 x 2 swapped", {{2, 1}, {3, EMPTY}}, false},
        {"4 x 4 empty moved up a row", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, EMPTY}, {13, 14, 15, 12}}, true},
        {"4 x 4 fifteen-fourteen", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 15, 14, EMPTY}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSolvable(FromRows(c.rows)), c.solvable) << c.name;
}

}  // namespace
}  // namespace kiv::slideblocks
