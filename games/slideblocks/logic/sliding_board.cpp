/*
 * Holds the rules of the sliding puzzle: laying out, shuffling, moving and detecting the win. Init
 * starts from the solved layout and walks the empty cell at random until the result is not solved,
 * so each board it accepts can be solved by legal slides. In play, Moving finds the empty
 * neighbour of a tapped block and MoveBlock swaps the two, reports the move and tests for the win.
 * Rows count from the bottom, so y = size - 1 is the top row.
 */
#include "games/slideblocks/logic/sliding_board.h"

#include <cassert>
#include <utility>

namespace kiv::slideblocks {

namespace {
// A fair draw leaves the solved layout after a handful of walks at most; a draw that keeps
// bringing it back is broken.
constexpr int MAX_WALKS = 1000;
}  // namespace

Layout SolvedLayout(int size) {
    Layout layout(static_cast<size_t>(size), std::vector<int>(static_cast<size_t>(size), EMPTY));
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            if (x == size - 1 && y == 0) continue;
            // For size 3, cell (0,2) gets 1 and cell (1,0) gets 2 * 3 + 1 + 1 = 8; the skipped
            // corner would be 9 and stays EMPTY.
            layout[x][y] = (size - 1 - y) * size + x + 1;
        }
    }
    return layout;
}

SlidingBoard::SlidingBoard(RandomRange draw) : _draw(std::move(draw)) { assert(_draw); }

std::string SlidingBoard::CheckSize(int size) {
    if (size < MIN_SIZE) {
        return "slideblocks: board size " + std::to_string(size) + " refused, it needs at least " +
               std::to_string(MIN_SIZE);
    }
    if (size > MAX_SIZE) {
        return "slideblocks: board size " + std::to_string(size) + " refused, it takes at most " +
               std::to_string(MAX_SIZE);
    }
    return {};
}

SlidingBoard::InitResult SlidingBoard::Init(int newSize) {
    // Checked before anything is assigned, so a refused size leaves the current board as it was.
    if (std::string error = CheckSize(newSize); !error.empty()) return {false, std::move(error)};
    size = newSize;
    board = SolvedLayout(size);
    emptyCell = {size - 1, 0};
    SuffleBlock(SUFFLE_TIME);
    // Each walk has an even number of steps, so walking on keeps the empty cell's colour.
    int walks = 1;
    while (IsWon()) {
        assert(walks < MAX_WALKS && "the random draw keeps returning the solved layout");
        SuffleBlock(SUFFLE_TIME);
        ++walks;
    }
    return {true, {}};
}

void SlidingBoard::SuffleBlock(int suffleTime) {
    for (int i = 0; i < suffleTime; ++i) {
        const Cell c = GetRandomCellAround(emptyCell);
        // Written directly instead of through MoveBlock, so shuffling counts no moves, calls no
        // handlers and cannot end the game.
        board[emptyCell.x][emptyCell.y] = board[c.x][c.y];
        board[c.x][c.y] = EMPTY;
        emptyCell = c;
    }
}

Cell SlidingBoard::GetRandomCellAround(Cell targetCell) {
    const int x = targetCell.x;
    const int y = targetCell.y;
    Cell around[4];
    int count = 0;
    if (x - 1 >= 0) around[count++] = {x - 1, y};
    if (x + 1 < size) around[count++] = {x + 1, y};
    if (y - 1 >= 0) around[count++] = {x, y - 1};
    if (y + 1 < size) around[count++] = {x, y + 1};
    assert(count > 0);
    // The upper bound is exclusive, so r indexes only the filled entries: two for a corner, three
    // on an edge, four inside.
    const int r = _draw(0, count);
    assert(r >= 0 && r < count && "the random draw left its range");
    return around[r];
}

void SlidingBoard::Moving(int x, int y) {
    if (gameState != PLAYING) return;
    if (!Contains(x, y)) return;
    if (board[x][y] == EMPTY) return;
    // At most one neighbour is empty, so the order of these tries does not affect the outcome. A
    // block with no empty neighbour fails all of them and nothing changes.
    if (x >= 1 && MoveBlock(x, y, x - 1, y)) return;
    if (x < size - 1 && MoveBlock(x, y, x + 1, y)) return;
    if (y >= 1 && MoveBlock(x, y, x, y - 1)) return;
    if (y < size - 1) MoveBlock(x, y, x, y + 1);
}

bool SlidingBoard::MoveBlock(int ox, int oy, int x, int y) {
    assert(Contains(ox, oy) && Contains(x, y));
    if (board[x][y] != EMPTY) return false;
    board[x][y] = board[ox][oy];
    board[ox][oy] = EMPTY;
    // The handler runs with the block already in its new cell but before the move is counted and
    // the win is tested, so onBlockMoved comes before onWon for the winning move.
    if (onBlockMoved) onBlockMoved({ox, oy}, {x, y});
    ++moveCount;
    if (IsWon()) {
        gameState = WON;
        if (onWon) onWon();
    }
    return true;
}

bool SlidingBoard::IsWon() const {
    int k = 1;
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x, ++k) {
            // With every other number in place, a valid layout has nothing but the empty cell left
            // for this corner.
            if (x == size - 1 && y == 0) return true;  // the corner is not looked at
            if (board[x][y] != k) return false;
        }
    }
    return true;
}

std::string SlidingBoard::DrawBoard() const {
    std::string text;
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) text += std::to_string(board[x][y]);
        text += '\n';
    }
    return text;
}

}  // namespace kiv::slideblocks
