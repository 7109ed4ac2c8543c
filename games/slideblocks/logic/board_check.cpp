/*
 * Validates a layout and decides by parity whether it can be solved. CheckLayout accepts any shape
 * of input and reports the first fault it meets; FindEmpty and IsSolvable index cells freely, so
 * they need a layout that has already passed it.
 */
#include "games/slideblocks/logic/board_check.h"

#include <cassert>
#include <vector>

namespace kiv::slideblocks {

std::string CheckLayout(const Layout& board) {
    const int size = static_cast<int>(board.size());
    if (size < SlidingBoard::MIN_SIZE || size > SlidingBoard::MAX_SIZE) {
        return "board size " + std::to_string(size) + " is out of range";
    }
    // Column lengths are settled before any cell is read, because the loops below index every
    // column up to size.
    for (int x = 0; x < size; ++x) {
        if (static_cast<int>(board[x].size()) != size) {
            return "column " + std::to_string(x) + " has " + std::to_string(board[x].size()) + " cells, not " +
                   std::to_string(size);
        }
    }
    const int cells = size * size;
    std::vector<int> seen(static_cast<size_t>(cells), 0);  // seen[0] counts EMPTY
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const int v = board[x][y];
            const std::string where = " at (" + std::to_string(x) + "," + std::to_string(y) + ")";
            if (v == EMPTY) {
                if (++seen[0] > 1) return "a second empty cell" + where;
            } else if (v < 1 || v >= cells) {
                // The range test comes before the count, which keeps v a valid index into seen.
                return "number " + std::to_string(v) + where + " is not a block of this board";
            } else if (++seen[v] > 1) {
                return "number " + std::to_string(v) + where + " is there twice";
            }
        }
    }
    if (seen[0] == 0) return "no empty cell";
    return {};
}

Cell FindEmpty(const Layout& board) {
    const int size = static_cast<int>(board.size());
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            if (board[x][y] == EMPTY) return {x, y};
        }
    }
    assert(false && "the layout has no empty cell");
    return {-1, -1};
}

bool IsSolvable(const Layout& board) {
    assert(CheckLayout(board).empty());
    const int size = static_cast<int>(board.size());
    const int cells = size * size;
    // Cells in reading order (top row first); the empty cell stands for the number cells.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(cells));
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) order.push_back(board[x][y] == EMPTY ? cells : board[x][y]);
    }
    // Parity of the permutation from its cycles: a cycle of length L is L-1 swaps.
    std::vector<bool> visited(static_cast<size_t>(cells), false);
    int swaps = 0;
    for (int i = 0; i < cells; ++i) {
        int length = 0;
        // order[j] - 1 is the cell where the number now at j belongs, so following it walks one
        // whole cycle. Cells of a finished cycle give length 0 and add nothing.
        for (int j = i; !visited[j]; j = order[j] - 1) {
            visited[j] = true;
            ++length;
        }
        if (length > 0) swaps += length - 1;
    }
    const Cell empty = FindEmpty(board);
    // On a 3 x 3 board with 8 slid into the corner, the empty cell is (1,0): one swap, distance 1,
    // solvable. With 7 and 8 exchanged and the corner empty it is one swap against distance 0, so
    // not solvable.
    const int distance = (size - 1 - empty.x) + empty.y;
    return swaps % 2 == distance % 2;
}

}  // namespace kiv::slideblocks
