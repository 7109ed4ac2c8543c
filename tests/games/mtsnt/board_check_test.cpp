/*
 * Builds seeded boards in bulk and lets the board checker judge them, then turns to the checker
 * itself with boards that are wrong on purpose. Seeded draws make a board repeatable, so a failure
 * can be reproduced from its size and seed. Placement is tested by reading the cross back from the
 * finished board and collecting the measured values over many seeds. The text description is
 * parsed line by line.
 */
#include "games/mtsnt/logic/board_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "games/mtsnt/logic/primes.h"

namespace kiv::mtsnt {
namespace {

struct Size {
    int width, height, seeds;
};

TEST(GenerateAndCheckTest, ThousandsOfSeededBoardsKeepTheirInvariants) {
    // Seeds run from 0 up to, but not including, the third number: 4800 boards in all, among them
    // the smallest square and boards taller than wide.
    for (const Size size : {Size{12, 8, 3000}, Size{8, 8, 1000}, Size{8, 12, 300}, Size{9, 10, 300}, Size{20, 15, 200}}) {
        for (int seed = 0; seed < size.seeds; ++seed) {
            const GenerateResult result = GenerateAndCheck(static_cast<uint64_t>(seed), size.width, size.height);
            ASSERT_EQ(result.error, "") << size.width << " x " << size.height << ", seed " << seed << "\n"
                                        << result.text;
        }
    }
}

TEST(GenerateAndCheckTest, SameSeedSameBoardOtherSeedOtherBoard) {
    const GenerateResult first = GenerateAndCheck(77);
    EXPECT_EQ(first.text, GenerateAndCheck(77).text);
    EXPECT_NE(first.text, GenerateAndCheck(78).text);
    EXPECT_NE(first.text.find("board 12 x 8"), std::string::npos);
}

TEST(GenerateAndCheckTest, RefusedSizeIsAnErrorWithoutABoard) {
    // The first size fails on width alone, the second on height alone, the last on both.
    for (const auto& [w, h] : {std::pair{7, 8}, std::pair{12, 7}, std::pair{0, 0}}) {
        const GenerateResult result = GenerateAndCheck(1, w, h);
        EXPECT_NE(result.error, "") << w << " x " << h;
        EXPECT_EQ(result.text, "");
    }
}

// What a seeded board's cross looks like, measured from its prime cells.
struct Cross {
    int a, b, minX, minY, dx, dy;
};

// Takes entries 0 and 1 as the left and right ends of the row, 2 and 3 as the top and bottom of
// the column. Ends (2,3), (7,3), (4,1), (4,6) with target (4,3) give {5, 5, 2, 1, 2, 2}.
Cross Measure(const Board& board) {
    const std::vector<Position>& pp = board.PP();
    const Position t = board.TargetPos();
    return {pp[1][0] - pp[0][0], pp[3][1] - pp[2][1], pp[0][0], pp[2][1], t[0] - pp[0][0], t[1] - pp[2][1]};
}

TEST(GeneratePrimePointsTest, EightByEightUsesEveryAllowedPlacementAndNoOther) {
    // Comparing whole sets works both ways: a value outside the allowed ones fails, and so does an
    // allowed one that 400 seeds did not produce.
    std::set<int> minX, minY, dx, dy;
    for (uint64_t seed = 0; seed < 400; ++seed) {
        SeededDraw source(seed);
        Board board;
        ASSERT_EQ(BuildBoard(board, 8, 8, SharedPrimeNumbers(), source.AsDraw()), "");
        const Cross c = Measure(board);
        ASSERT_EQ(c.a, 5);
        ASSERT_EQ(c.b, 5);
        minX.insert(c.minX);
        minY.insert(c.minY);
        dx.insert(c.dx);
        dy.insert(c.dy);
    }
    // An arm of 5 starting at 2 ends on 7, the last index of a side of 8; a start at 3 would run
    // off the board.
    EXPECT_EQ(minX, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(minY, (std::set<int>{0, 1, 2}));
    // The ends lie at offsets 0 and 5, so the target stays strictly between them. Offset 4 would
    // too, but the draw stops at 3.
    EXPECT_EQ(dx, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(dy, (std::set<int>{1, 2, 3}));
}

TEST(GeneratePrimePointsTest, GameBoardArmLengths) {
    std::set<int> a, b;
    for (uint64_t seed = 0; seed < 400; ++seed) {
        SeededDraw source(seed);
        Board board;
        ASSERT_EQ(BuildBoard(board, BOARD_WIDTH, BOARD_HEIGHT, SharedPrimeNumbers(), source.AsDraw()), "");
        const Cross c = Measure(board);
        a.insert(c.a);
        b.insert(c.b);
    }
    // The width of 12 leaves room for several lengths, the height of 8 for just one.
    EXPECT_EQ(a, (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(b, (std::set<int>{5}));
}

TEST(CheckBoardTest, FindsFaultsInBoardsBuiltWrongly) {
    {
        Board board;
        ASSERT_EQ(board.Allocate(12, 8), "");
        EXPECT_NE(CheckBoard(board).find("prime cells"), std::string::npos) << CheckBoard(board);
    }
    {
        // A composite in the prime list ends up in a prime cell.
        SeededDraw source(3);
        Board board;
        // The builder takes the list as given and reports no error, so finding the composite is
        // left to CheckBoard.
        ASSERT_EQ(BuildBoard(board, 12, 8, {9}, source.AsDraw()), "");
        EXPECT_NE(CheckBoard(board).find("not a prime"), std::string::npos) << CheckBoard(board);
    }
    {
        // Placing the primes twice leaves primes of the first cross among the fillers.
        SeededDraw source(4);
        Board board;
        ASSERT_EQ(BuildBoard(board, 12, 8, SharedPrimeNumbers(), source.AsDraw()), "");
        // The source carries on from where the build left it, so the second cross gets fresh draws
        // instead of repeating the first.
        board.GeneratePrimePoints(SharedPrimeNumbers(), source.AsDraw());
        EXPECT_NE(CheckBoard(board).find("filler"), std::string::npos) << CheckBoard(board);
    }
}

TEST(DescribeBoardTest, MarksSixPrimeCellsAndTheTarget) {
    SeededDraw source(11);
    Board board;
    ASSERT_EQ(BuildBoard(board, 12, 8, SharedPrimeNumbers(), source.AsDraw()), "");
    std::istringstream text(DescribeBoard(board));
    std::string line;
    std::getline(text, line);
    EXPECT_NE(line.find("target (" + std::to_string(board.TargetPos()[0]) + "," +
                        std::to_string(board.TargetPos()[1]) + ") " + board.CorrectAnswer()),
              std::string::npos)
        << line;
    // Both heading lines must be read before the counting starts: the "(" of "target (" would
    // otherwise count as a prime cell.
    std::getline(text, line);
    EXPECT_EQ(line.rfind("primes", 0), 0u);
    int rows = 0;
    long primes = 0, targets = 0;
    while (std::getline(text, line)) {
        ++rows;
        EXPECT_EQ(line.size(), 12u * 7u) << line;
        primes += std::count(line.begin(), line.end(), '(');
        targets += std::count(line.begin(), line.end(), '[');
    }
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(primes, 6);
    EXPECT_EQ(targets, 1);
}

}  // namespace
}  // namespace kiv::mtsnt
