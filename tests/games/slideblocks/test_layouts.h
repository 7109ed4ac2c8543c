#pragma once
// Layouts written the way a board is seen: rows from the top, each row left to right.
#include <vector>

#include "games/slideblocks/logic/sliding_board.h"

namespace kiv::slideblocks::testing {

inline Layout FromRows(const std::vector<std::vector<int>>& rows) {
    const size_t n = rows.size();
    Layout board(n, std::vector<int>(n, EMPTY));
    for (size_t r = 0; r < n; ++r) {
        for (size_t x = 0; x < rows[r].size() && x < n; ++x) board[x][n - 1 - r] = rows[r][x];
    }
    return board;
}

}  // namespace kiv::slideblocks::testing
