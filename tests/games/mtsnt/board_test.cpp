/*
 * Pins the board down with exact examples: number texts and answers, allocation and its refusals,
 * row filling, and the placement of the primes. Where chance decides, the draws come from a
 * script, so the resulting cells are known in advance and the order and ranges of the draws can be
 * compared too. The scripted fixture allocates, fills the rows and then places the primes, and its
 * tests read the board that results. The refusal tests use a seeded board, with its text
 * description as a snapshot.
 */
#include "games/mtsnt/logic/board.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "games/mtsnt/logic/board_check.h"
#include "tests/games/mtsnt/scripted_draw.h"

namespace kiv::mtsnt {
namespace {

using testing::ScriptedDraw;
using Ranges = std::vector<std::pair<int, int>>;

TEST(FormatNumberTest, AtLeastFiveDigitsWithLeadingZeros) {
    // Five digits is a minimum, not a width: 123456 is not cut, and a minus sign comes on top of
    // the five digits.
    const std::pair<int, const char*> cases[] = {
        {0, "00000"}, {4, "00004"}, {42, "00042"}, {19999, "19999"}, {81799, "81799"}, {123456, "123456"}, {-4, "-00004"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatNumber(value), text) << value;
    }
}

TEST(IsRightAnswerTest, ComparesTheTextsExactly) {
    // "4" and "00004" are the same number but not the same answer, because no parsing takes place.
    EXPECT_TRUE(IsRightAnswer("00004", "00004"));
    for (const char* wrong : {"4", "0004", "000004", "00004 ", " 00004", "00005", ""}) {
        EXPECT_FALSE(IsRightAnswer(wrong, "00004")) << '"' << wrong << '"';
    }
}

TEST(BoardAllocateTest, MakesAnAllZeroBoardWithoutPrimeCells) {
    Board board;
    ASSERT_EQ(board.Allocate(BOARD_WIDTH, BOARD_HEIGHT), "");
    EXPECT_EQ(board.Width(), 12);
    EXPECT_EQ(board.Height(), 8);
    // The matrix is stored by column: 12 vectors of 8 rows, indexed by column first.
    ASSERT_EQ(board.Matrix().size(), 12u);
    for (const auto& column : board.Matrix()) {
        EXPECT_EQ(column, std::vector<int>(8, 0));
    }
    EXPECT_TRUE(board.PP().empty());
    EXPECT_FALSE(board.HasPrimePoints());
}

TEST(BoardAllocateTest, SmallestAcceptedSides) {
    for (const auto& [w, h] : {std::pair{8, 8}, std::pair{8, 30}, std::pair{30, 8}}) {
        Board board;
        EXPECT_EQ(board.Allocate(w, h), "") << w << " x " << h;
        EXPECT_EQ(board.Width(), w);
        EXPECT_EQ(board.Height(), h);
    }
}

// A complete board to refuse a resize on: a refusal must leave every part of it as it was.
class RefusedSizeTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        SeededDraw source(5);
        ASSERT_EQ(BuildBoard(board, BOARD_WIDTH, BOARD_HEIGHT, SharedPrimeNumbers(), source.AsDraw()), "");
        before = DescribeBoard(board);
    }
    Board board;
    std::string before;
};

TEST_P(RefusedSizeTest, ReportsAndChangesNothing) {
    const auto [w, h] = GetParam();
    const std::string refusal = board.Allocate(w, h);
    EXPECT_NE(refusal, "");
    EXPECT_EQ(DescribeBoard(board), before);
    EXPECT_EQ(CheckBoard(board), "");

    // A board that was never allocated must also stay as it was, at 0 x 0 with no columns.
    Board fresh;
    EXPECT_NE(fresh.Allocate(w, h), "");
    EXPECT_EQ(fresh.Width(), 0);
    EXPECT_EQ(fresh.Height(), 0);
    EXPECT_TRUE(fresh.Matrix().empty());
}

// {INT_MAX, 3} is too small in height alone, so the refusal has to come before columns are
// allocated for that width.
INSTANTIATE_TEST_SUITE_P(TooSmall, RefusedSizeTest,
                         ::testing::Values(std::pair{7, 8}, std::pair{8, 7}, std::pair{7, 7}, std::pair{0, 0},
                                           std::pair{-1, 12}, std::pair{12, -5}, std::pair{INT_MIN, INT_MIN},
                                           std::pair{INT_MAX, 3}));

TEST(BoardFillRowTest, FillsOneRowLeftToRightFromFillerDraws) {
    Board board;
    // Unequal sides make a mix-up of column and row show.
    ASSERT_EQ(board.Allocate(8, 9), "");
    ScriptedDraw draw;
    // The 5 (an odd prime) is rejected and drawn again, so column 2 gets 25.
    draw.script = {4, 6, 5, 25, 8, 9, 10, 12, 14};
    board.FillRow(3, draw.AsDraw());
    // Nine scripted values for eight cells: the rejected 5 used up a draw without filling a cell.
    EXPECT_TRUE(draw.script.empty());
    const std::vector<int> expected = {4, 6, 25, 8, 9, 10, 12, 14};
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 9; ++row) {
            EXPECT_EQ(board.At({column, row}), row == 3 ? expected[static_cast<size_t>(column)] : 0)
                << column << "," << row;
        }
    }
}

// A 12 x 8 board whose cross and decoys come from a fixed script of draws.
class ScriptedCrossTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(board.Allocate(12, 8), "");
        // A 4 is accepted on the first draw, so a row takes exactly 12. With the whole board at 4,
        // a cell that differs afterwards was written by GeneratePrimePoints.
        for (int row = 0; row < 8; ++row) {
            ScriptedDraw fill;
            fill.script.assign(12, 4);
            board.FillRow(row, fill.AsDraw());
        }
        // Traced: the row arm runs from column 2 to 2 + 5 = 7 and the column arm from row 1 to 1 +
        // 5 = 6. They cross at the target (4,3), which puts the four ends at (2,3), (7,3), (4,1)
        // and (4,6).
        draw.script = {
            5, 5,        // a in [5, 10), b in [5, 6)
            2, 1,        // minX in [0, 7), minY in [0, 3)
            4, 3,        // target column in [3, 6), target row in [2, 5)
            4, 2,        // decoy candidate on the target's column: drawn again
            3, 3,        // on the target's row: drawn again
            3, 2,        // first decoy
            3, 4,        // on the first decoy's column: drawn again
            5, 2,        // on the first decoy's row: drawn again
            5, 4,        // second decoy
            0, 1, 2, 2, 0, 1,  // one prime index per prime cell
        };
        board.GeneratePrimePoints(primes, draw.AsDraw());
    }
    const std::vector<int> primes = {101, 103, 107};
    Board board;
    ScriptedDraw draw;
};

TEST_F(ScriptedCrossTest, DrawsInTheDescribedOrderAndRanges) {
    EXPECT_TRUE(draw.script.empty());
    // Upper bounds are exclusive. Lengths stop at 12 - 2 and 8 - 2, corners at 12 - 5 and 8 - 5.
    // Target columns run from 2 + 1 to below 2 + 5 - 1, rows from 1 + 1 to below 1 + 5 - 1. A
    // decoy is drawn from the target's ranges, and a rejected candidate costs both its draws even
    // when the column alone rules it out.
    const Ranges expected = {
        {5, 10}, {5, 6}, {0, 7}, {0, 3}, {3, 6}, {2, 5},          // sizes, corner, target
        {3, 6},  {2, 5}, {3, 6}, {2, 5}, {3, 6}, {2, 5},          // first decoy
        {3, 6},  {2, 5}, {3, 6}, {2, 5}, {3, 6}, {2, 5},          // second decoy
        {0, 3},  {0, 3}, {0, 3}, {0, 3}, {0, 3}, {0, 3},          // primes
    };
    EXPECT_EQ(draw.asked, expected);
}

TEST_F(ScriptedCrossTest, PlacesArmsThenDecoysAndWritesThePrimes) {
    // The order is row ends, column ends, decoys. The decoys (3,2) and (5,4) share no row or
    // column with the target, the arm ends or each other, so row 3 and column 4 stay the only ones
    // holding two primes, and that is what singles out the target.
    const std::vector<Position> expectedPP = {{2, 3}, {7, 3}, {4, 1}, {4, 6}, {3, 2}, {5, 4}};
    EXPECT_EQ(board.PP(), expectedPP);
    EXPECT_EQ(board.TargetPos(), (Position{4, 3}));
    EXPECT_TRUE(board.HasPrimePoints());
    // The indices 0, 1, 2, 2, 0, 1 pick from {101, 103, 107}; a prime may be used more than once.
    const std::vector<int> expectedValues = {101, 103, 107, 107, 101, 103};
    for (size_t i = 0; i < expectedPP.size(); ++i) {
        EXPECT_EQ(board.At(expectedPP[i]), expectedValues[i]);
    }
    int fillers = 0;
    for (int column = 0; column < 12; ++column) {
        for (int row = 0; row < 8; ++row) {
            fillers += board.At({column, row}) == 4;
        }
    }
    // 90 cells still hold 4, the target among them, so placing the primes touched nothing but the
    // six prime cells.
    EXPECT_EQ(fillers, 12 * 8 - 6);
    EXPECT_EQ(CheckBoard(board), "");
}

TEST_F(ScriptedCrossTest, CellTextsAndVerdictGoByTheShownNumber) {
    EXPECT_EQ(board.CorrectAnswer(), "00004");
    EXPECT_EQ(board.CellText({2, 3}), "00101");
    // Every filler shows 00004 here, so any of them is judged right, a prime cell is not.
    EXPECT_TRUE(IsRightAnswer(board.CellText({0, 0}), board.CorrectAnswer()));
    EXPECT_TRUE(IsRightAnswer(board.CellText(board.TargetPos()), board.CorrectAnswer()));
    EXPECT_FALSE(IsRightAnswer(board.CellText({2, 3}), board.CorrectAnswer()));
}

TEST_F(ScriptedCrossTest, LineVisitsEachPrimeCellThenAllSix) {
    const std::vector<Position> points = board.LinePoints();
    // Six blocks of seven points: a prime cell, then all six in order. Block 1 starts at index 7
    // with (7,3), and indices 8 to 13 repeat the whole list.
    ASSERT_EQ(points.size(), 42u);
    const std::vector<Position>& pp = board.PP();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(points[i * 7], pp[i]);
        EXPECT_EQ(std::vector<Position>(points.begin() + static_cast<long>(i * 7 + 1),
                                        points.begin() + static_cast<long>(i * 7 + 7)),
                  pp);
    }
}

TEST_F(ScriptedCrossTest, ReallocatingForgetsThePrimeCells) {
    // The size is unchanged, yet the contents are still reset: (2,3) held 101 before.
    ASSERT_EQ(board.Allocate(12, 8), "");
    EXPECT_TRUE(board.PP().empty());
    EXPECT_TRUE(board.LinePoints().empty());
    EXPECT_EQ(board.At({2, 3}), 0);
}

}  // namespace
}  // namespace kiv::mtsnt
