#pragma once
// A board generator that checks itself: lays out and shuffles a board from a seed, exactly
// as a new game does, and tests what every new board must be.
#include <cstdint>
#include <string>

namespace kiv::slideblocks {

struct GenerateReport {
    std::string description;  // the seed, the size, the empty cell and the rows from the top
    std::string error;        // empty when every check holds, else the first broken one
};

// The same seed and size always give the same board. Checks: each number once and one empty
// cell, emptyCell names that cell, its x + y has the parity of size - 1, the board is not
// solved, and taps can solve it.
GenerateReport GenerateAndCheck(std::uint64_t seed, int size);

}  // namespace kiv::slideblocks
