/*
 * Drives SlidingBoard with its random draws replaced by scripted or seeded ones, so the walk that
 * shuffles a board can be steered step by step and repeated. Cells are read as board[x][y] with y
 * growing upwards, while the tests write layouts as rows from the top, so the fixture converts
 * them when it loads one. The fixture also turns the move and win callbacks into recorded data,
 * which lets a test compare the order of events with the final cells. Tests enter either through
 * Init, which walks the empty cell from the solved layout, or through a loaded layout followed by
 * taps.
 */
#include "games/slideblocks/logic/sliding_board.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "games/slideblocks/logic/board_check.h"
#include "games/slideblocks/logic/seeded_draw.h"
#include "tests/games/slideblocks/test_layouts.h"

namespace kiv::slideblocks {
namespace {

using testing::FromRows;

// Each comparison adds one for a side that stays on the board: on a 3 x 3 board a corner gives 2,
// an edge cell 3 and the centre 4. The result is the exclusive upper bound expected of the draw
// made from that cell.
int NeighbourCount(Cell c, int size) {
    return (c.x > 0) + (c.x < size - 1) + (c.y > 0) + (c.y < size - 1);
}

// Hands out scripted results first, then seeded ones, and remembers every call.
class ScriptedDraw {
public:
    std::deque<int> script;
    std::vector<std::pair<int, int>> calls;
    // Because it runs before the call is recorded, calls.size() inside the hook is the number of
    // earlier draws, and an empty list means this is the first one.
    std::function<void()> beforeEach;  // runs at every call, before the result is chosen
    SeededDraw seeded{12345};

    // The returned function holds a pointer to this object, so the object must stay in place for
    // as long as a board may draw. Scripted results are handed back without a range check, so a
    // script has to fit the cells the walk will reach.
    RandomRange Fn() {
        return [this](int minInclusive, int maxExclusive) {
            if (beforeEach) beforeEach();
            calls.emplace_back(minInclusive, maxExclusive);
            if (!script.empty()) {
                const int r = script.front();
                script.pop_front();
                return r;
            }
            return seeded.Range(minInclusive, maxExclusive);
        };
    }
};

class BoardTest : public ::testing::Test {
protected:
    // The win callback copies the state, step count and number of recorded moves at the moment it
    // runs. Reading them after the tap would not show whether they were already up to date when
    // the win was announced.
    BoardTest() {
        board.onBlockMoved = [this](Cell from, Cell to) { moves.emplace_back(from, to); };
        board.onWon = [this] {
            ++wins;
            stateAtWin = board.gameState;
            stepsAtWin = board.GetStep();
            movesAtWin = moves.size();
        };
    }

    // Bypasses Init, so no walk takes place and nothing is drawn. Move count, game state and
    // recorded moves keep their old values, and a test that loads several layouts resets what it
    // needs. When CheckLayout reports a fault, emptyCell also stays as it was.
    void Load(const std::vector<std::vector<int>>& rows) {
        board.board = FromRows(rows);
        board.size = static_cast<int>(rows.size());
        if (CheckLayout(board.board).empty()) board.emptyCell = FindEmpty(board.board);
    }

    // Must be declared before the board: members are initialised in declaration order, and the
    // board's initialiser calls draw.Fn().
    ScriptedDraw draw;
    SlidingBoard board{draw.Fn()};
    std::vector<std::pair<Cell, Cell>> moves;
    int wins = 0;
    int stateAtWin = -1;
    int stepsAtWin = -1;
    size_t movesAtWin = 0;
};

TEST(SolvedLayoutTest, ReadsOneToLastFromTheTopWithTheCornerEmpty) {
    for (int size = 2; size <= 6; ++size) {
        const Layout solved = SolvedLayout(size);
        ASSERT_EQ(static_cast<int>(solved.size()), size);
        int k = 1;
        // The top row has the highest y. For size 3 the count puts 1 at (0, 2) and 8 at (1, 0),
        // and k = 9 falls on the corner (2, 0), where EMPTY is expected instead.
        for (int y = size - 1; y >= 0; --y) {
            for (int x = 0; x < size; ++x, ++k) {
                const int expected = (x == size - 1 && y == 0) ? EMPTY : k;
                EXPECT_EQ(solved[x][y], expected) << "size " << size << " cell " << x << "," << y;
            }
        }
    }
}

TEST_F(BoardTest, TheWalkStartsFromTheSolvedLayoutWithTheCornerEmpty) {
    for (const int size : {2, 3, 5}) {
        // Without this the hook would see the draws of the previous size and never take its
        // snapshot for the next one.
        draw.calls.clear();
        Layout atFirstDraw;
        Cell emptyAtFirstDraw{-1, -1};
        draw.beforeEach = [&] {
            if (draw.calls.empty()) {
                atFirstDraw = board.board;
                emptyAtFirstDraw = board.emptyCell;
            }
        };
        ASSERT_TRUE(board.Init(size).accepted);
        EXPECT_EQ(atFirstDraw, SolvedLayout(size)) << "size " << size;
        EXPECT_EQ(emptyAtFirstDraw, (Cell{size - 1, 0})) << "size " << size;
    }
}

// Every new board, over many seeds and sizes: a valid, solvable, unsolved layout whose empty
// cell lies on the bottom-right corner's colour, drawn one neighbour at a time in [0, n).
TEST(ShuffleTest, NewBoardsKeepTheirInvariants) {
    for (int size = 2; size <= 7; ++size) {
        for (std::uint64_t seed = 0; seed < 150; ++seed) {
            SeededDraw seeded(seed);
            std::vector<std::pair<int, int>> bad;
            int draws = 0;
            // The draw function needs the board it is passed to, which does not exist yet. The
            // pointer is set after construction and before Init, so this relies on the constructor
            // making no draw.
            SlidingBoard* self = nullptr;
            SlidingBoard b([&](int lo, int hi) {
                ++draws;
                // Reads the empty cell in the middle of the walk, so the board has to update
                // emptyCell after every step and before the next draw.
                if (lo != 0 || hi != NeighbourCount(self->emptyCell, self->size)) bad.emplace_back(lo, hi);
                return seeded.Range(lo, hi);
            });
            self = &b;
            ASSERT_TRUE(b.Init(size).accepted);
            SCOPED_TRACE("size " + std::to_string(size) + " seed " + std::to_string(seed));
            EXPECT_TRUE(bad.empty());
            EXPECT_EQ(CheckLayout(b.board), "");
            EXPECT_EQ(b.board[b.emptyCell.x][b.emptyCell.y], EMPTY);
            // Every step changes x + y by one, and the walk starts at (size - 1, 0). An even
            // number of steps therefore keeps the parity of size - 1: on a 3 x 3 board the sum
            // starts at 2 and is still even after 30 steps.
            EXPECT_EQ((b.emptyCell.x + b.emptyCell.y) % 2, (size - 1) % 2);
            EXPECT_FALSE(b.IsWon());
            EXPECT_TRUE(IsSolvable(b.board));
            EXPECT_GE(draws, SlidingBoard::SUFFLE_TIME);
            // One draw is made per step, and a walk that ends solved is followed by another whole
            // walk, so the total is a multiple of the walk length.
            EXPECT_EQ(draws % SlidingBoard::SUFFLE_TIME, 0);
            EXPECT_EQ(b.moveCount, 0);
            EXPECT_EQ(b.gameState, SlidingBoard::PLAYING);
        }
    }
}

TEST_F(BoardTest, NeighboursAreOfferedLeftRightBelowAbove) {
    struct Case {
        Cell cell;
        std::vector<Cell> expected;
    };
    // Sides off the board are skipped and the rest close up, so a drawn number counts only
    // existing neighbours. At (1, 0) there is nothing below: 0 is left, 1 is right and 2 is
    // already the cell above, drawn from [0, 3).
    const std::vector<Case> cases = {
        {{0, 0}, {{1, 0}, {0, 1}}},
        {{2, 0}, {{1, 0}, {2, 1}}},
        {{2, 2}, {{1, 2}, {2, 1}}},
        {{1, 0}, {{0, 0}, {2, 0}, {1, 1}}},
        {{0, 1}, {{1, 1}, {0, 0}, {0, 2}}},
        {{1, 1}, {{0, 1}, {2, 1}, {1, 0}, {1, 2}}},
    };
    ASSERT_TRUE(board.Init(3).accepted);
    for (const Case& c : cases) {
        for (size_t r = 0; r < c.expected.size(); ++r) {
            draw.calls.clear();
            draw.script = {static_cast<int>(r)};
            const Cell got = board.GetRandomCellAround(c.cell);
            EXPECT_EQ(got, c.expected[r]) << "cell " << c.cell.x << "," << c.cell.y << " r " << r;
            ASSERT_EQ(draw.calls.size(), 1u);
            EXPECT_EQ(draw.calls[0], (std::pair<int, int>{0, static_cast<int>(c.expected.size())}));
        }
    }
}

TEST_F(BoardTest, TheWalkMayStepStraightBackWithoutWinning) {
    Load({{1, 2, 3}, {4, 5, 6}, {7, 8, EMPTY}});
    // From (2, 0) the choices are left and above, so 0 leads to (1, 0). There the choices are
    // left, right and above, so 1 leads back to the corner.
    draw.script = {0, 1};  // left from the corner, then right again
    board.SuffleBlock(2);
    EXPECT_EQ(board.board, SolvedLayout(3));
    EXPECT_EQ(board.emptyCell, (Cell{2, 0}));
    EXPECT_TRUE(board.IsWon());
    // The layout is solved again, yet the walk neither ends the game nor counts steps nor calls
    // the callbacks. Those belong to the player's moves.
    EXPECT_EQ(board.gameState, SlidingBoard::PLAYING);
    EXPECT_EQ(board.moveCount, 0);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(wins, 0);
}

TEST_F(BoardTest, InitWalksAgainFromWhereItStandsWhenTheShuffleEndsSolved) {
    // Fifteen trips out of the corner and back use 30 draws, one whole walk, and end on the solved
    // layout. The script is then used up and the seeded draws decide the second walk.
    for (int i = 0; i < 15; ++i) {
        draw.script.push_back(0);
        draw.script.push_back(1);
    }
    bool solvedBeforeSecondWalk = false;
    Cell emptyBeforeSecondWalk{-1, -1};
    draw.beforeEach = [&] {
        // True just before the 31st draw, between the first walk and the second. The empty cell is
        // in the corner here either way, since that is where the first walk left it.
        if (draw.calls.size() == 30) {
            solvedBeforeSecondWalk = board.IsWon();
            emptyBeforeSecondWalk = board.emptyCell;
        }
    };
    ASSERT_TRUE(board.Init(3).accepted);
    EXPECT_TRUE(solvedBeforeSecondWalk);
    EXPECT_EQ(emptyBeforeSecondWalk, (Cell{2, 0}));
    EXPECT_FALSE(board.IsWon());
    EXPECT_GE(draw.calls.size(), 60u);
    EXPECT_EQ(draw.calls.size() % 30, 0u);
    EXPECT_EQ((board.emptyCell.x + board.emptyCell.y) % 2, 0);
    EXPECT_EQ(CheckLayout(board.board), "");
}

TEST_F(BoardTest, SizesBelowTwoOrAboveTheLimitChangeNothing) {
    for (const int size : {1, 0, -1, INT_MIN, SlidingBoard::MAX_SIZE + 1, INT_MAX}) {
        SlidingBoard fresh(draw.Fn());
        const SlidingBoard::InitResult first = fresh.Init(size);
        EXPECT_FALSE(first.accepted) << size;
        EXPECT_EQ(fresh.size, 0);
        EXPECT_TRUE(fresh.board.empty());
        EXPECT_NE(first.error.find(std::to_string(size)), std::string::npos) << first.error;
        // Init passes on the text of CheckSize unchanged, so a caller can test a size beforehand
        // and get the same message.
        EXPECT_EQ(SlidingBoard::CheckSize(size), first.error);
    }
    ASSERT_TRUE(board.Init(3).accepted);
    // A count other than zero, so that a refused Init which still reset the game would be noticed.
    board.moveCount = 4;
    const Layout before = board.board;
    const Cell emptyBefore = board.emptyCell;
    draw.calls.clear();
    for (const int size : {1, 0, -7}) {
        const SlidingBoard::InitResult r = board.Init(size);
        EXPECT_FALSE(r.accepted);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_TRUE(draw.calls.empty());
    EXPECT_EQ(board.size, 3);
    EXPECT_EQ(board.board, before);
    EXPECT_EQ(board.emptyCell, emptyBefore);
    EXPECT_EQ(board.moveCount, 4);

    EXPECT_TRUE(board.Init(SlidingBoard::MIN_SIZE).accepted);
    EXPECT_EQ(SlidingBoard::CheckSize(SlidingBoard::MIN_SIZE), "");
}

// Empty cell at (1, 2) of a 4 x 4 board.
const std::vector<std::vector<int>> kHole = {
    {1, 2, 3, 4},
    {5, EMPTY, 7, 8},
    {9, 10, 11, 12},
    {13, 14, 15, 6},
};

TEST_F(BoardTest, TapsThatMustNotMoveChangeNothing) {
    const std::vector<Cell> taps = {
        {0, 3}, {2, 3}, {0, 1}, {2, 1},  // diagonal to the empty cell
        {3, 2}, {1, 0},                  // same row or column, not adjacent
        {1, 2},                          // the empty cell itself
        {-1, 2}, {4, 2}, {1, -1}, {1, 4}, {INT_MIN, 0}, {0, INT_MAX},  // off the board
    };
    Load(kHole);
    const Layout before = board.board;
    // One loaded board serves all taps, which works only because none of them may change it.
    // INT_MIN and INT_MAX include coordinates whose distance to the empty cell does not fit in an
    // int, such as 1 - INT_MIN.
    for (const Cell& t : taps) {
        board.Moving(t.x, t.y);
        EXPECT_EQ(board.board, before) << "tap " << t.x << "," << t.y;
    }
    EXPECT_EQ(board.moveCount, 0);
    EXPECT_TRUE(moves.empty());
    // Calls the move directly, without a tap choosing the target: 13 at (0, 0) may not overwrite
    // 14 at (1, 0).
    EXPECT_FALSE(board.MoveBlock(0, 0, 1, 0));  // the target is taken
    EXPECT_EQ(board.board, before);
    EXPECT_EQ(board.moveCount, 0);
}

TEST_F(BoardTest, ABlockBesideTheEmptyCellSlidesIntoIt) {
    for (const Cell from : {Cell{0, 2}, Cell{2, 2}, Cell{1, 1}, Cell{1, 3}}) {
        // Each direction needs the hole back at (1, 2), and the count and recorded moves are
        // cleared by hand because Load leaves them alone.
        Load(kHole);
        moves.clear();
        board.moveCount = 0;
        const int number = board.board[from.x][from.y];
        board.Moving(from.x, from.y);
        EXPECT_EQ(board.board[1][2], number);
        EXPECT_EQ(board.board[from.x][from.y], EMPTY);
        EXPECT_EQ(board.moveCount, 1);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0], (std::pair<Cell, Cell>{from, Cell{1, 2}}));
    }
}

TEST_F(BoardTest, MovingABlockAndBackCountsTwoAndLeavesEmptyCellAlone) {
    ASSERT_TRUE(board.Init(4).accepted);
    const Layout shuffled = board.board;
    const Cell empty = board.emptyCell;
    // Takes the left neighbour, or the right one when the empty cell is in the first column, so
    // the tap always lands on the board. This move cannot win: Init leaves the empty cell on the
    // corner's colour and one step takes it off, so the game is still running for the second tap.
    const Cell block = empty.x > 0 ? Cell{empty.x - 1, empty.y} : Cell{empty.x + 1, empty.y};
    board.Moving(block.x, block.y);
    EXPECT_EQ(board.board[empty.x][empty.y], shuffled[block.x][block.y]);
    EXPECT_EQ(board.emptyCell, empty);  // not kept up to date by the player's moves
    board.Moving(empty.x, empty.y);
    EXPECT_EQ(board.board, shuffled);
    EXPECT_EQ(board.GetStep(), 2);
    const std::vector<std::pair<Cell, Cell>> expected = {{block, empty}, {empty, block}};
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(board.emptyCell, empty);
}

TEST_F(BoardTest, TheWinningMoveWinsOnceAndLaterTapsAreIgnored) {
    Load({{1, 2, 3}, {4, 5, 6}, {7, EMPTY, 8}});
    // Slides 8 from the corner into the hole at (1, 0), which completes the layout.
    board.Moving(2, 0);
    EXPECT_EQ(board.board, SolvedLayout(3));
    EXPECT_EQ(board.gameState, SlidingBoard::WON);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(stateAtWin, SlidingBoard::WON);
    EXPECT_EQ(stepsAtWin, 1);   // the winning move is counted before the win is told
    EXPECT_EQ(movesAtWin, 1u);  // and the block was told to slide first

    board.Moving(2, 1);  // beside the empty corner: would move while playing
    board.Moving(1, 0);
    EXPECT_EQ(board.board, SolvedLayout(3));
    EXPECT_EQ(board.moveCount, 1);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(wins, 1);
}

TEST_F(BoardTest, IsWonLooksAtEveryCellButTheBottomRightCorner) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        bool won;
    };
    // The case with 42 shows that the corner's value plays no part. On a valid board that loses
    // nothing: once all other cells hold their numbers, only the empty cell is left for the
    // corner.
    const std::vector<Case> cases = {
        {"solved 3", {{1, 2, 3}, {4, 5, 6}, {7, 8, EMPTY}}, true},
        {"solved 2", {{1, 2}, {3, EMPTY}}, true},
        {"corner ignored", {{1, 2, 3}, {4, 5, 6}, {7, 8, 42}}, true},
        {"last block in the corner", {{1, 2, 3}, {4, 5, 6}, {7, EMPTY, 8}}, false},
        {"two blocks swapped", {{1, 2, 3}, {4, 5, 6}, {8, 7, EMPTY}}, false},
        {"empty at the top left", {{EMPTY, 1, 2}, {3, 4, 5}, {6, 7, 8}}, false},
        {"first block wrong", {{2, 1, 3}, {4, 5, 6}, {7, 8, EMPTY}}, false},
    };
    for (const Case& c : cases) {
        Load(c.rows);
        EXPECT_EQ(board.IsWon(), c.won) << c.name;
    }
}

TEST_F(BoardTest, DrawBoardWritesTheRowsFromTheTop) {
    struct Case {
        std::vector<std::vector<int>> rows;
        std::string text;
    };
    // Numbers are written with no separator and the empty cell as its value -1, so 7, 8 and EMPTY
    // become "78-1", and 9 to 12 become "9101112".
    const std::vector<Case> cases = {
        {{{1, 2, 3}, {4, 5, 6}, {7, 8, EMPTY}}, "123\n456\n78-1\n"},
        {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, EMPTY}}, "1234\n5678\n9101112\n131415-1\n"},
        {{{8, 6, 7}, {2, 5, 4}, {3, EMPTY, 1}}, "867\n254\n3-11\n"},
    };
    for (const Case& c : cases) {
        Load(c.rows);
        EXPECT_EQ(board.DrawBoard(), c.text);
    }
}

}  // namespace
}  // namespace kiv::slideblocks
