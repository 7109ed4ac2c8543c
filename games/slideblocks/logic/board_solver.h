#pragma once
// A solver for small boards, for tests and scripted play: the taps that bring a layout to
// the solved one, fewest first.
#include <cstdint>
#include <optional>
#include <vector>

#include "games/slideblocks/logic/sliding_board.h"

namespace kiv::slideblocks {

// The cells to tap, in order, to solve board (each tap is one SlidingBoard::Moving). Empty
// when the layout is already solved; nothing when the layout is not a valid board, cannot be
// solved, or the search would visit more than nodeBudget positions. Any 3 x 3 board solves
// well within the default budget; larger boards solve when they are a few dozen moves away.
std::optional<std::vector<Cell>> SolveSmall(const Layout& board, std::uint64_t nodeBudget = 20'000'000);

}  // namespace kiv::slideblocks
