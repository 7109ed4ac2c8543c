#pragma once
// Checks on a layout given from outside (a test, a script, a generator run).
#include <string>

#include "games/slideblocks/logic/sliding_board.h"

namespace kiv::slideblocks {

// Empty when board is a square of at least 2 x 2 holding each number 1 ... size*size-1 once
// and EMPTY once; otherwise what is wrong with it.
std::string CheckLayout(const Layout& board);

// Whether taps can bring a valid layout to the solved one: the permutation of the cells
// (the empty cell counted as the last number) must have the parity of the empty cell's
// distance to the bottom-right corner.
bool IsSolvable(const Layout& board);

// Where the empty cell of a valid layout is.
Cell FindEmpty(const Layout& board);

}  // namespace kiv::slideblocks
