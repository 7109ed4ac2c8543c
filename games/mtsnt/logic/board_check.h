#pragma once
// Headless generation of prime matrix boards from a seed, with a check of what a board promises.
#include <cstdint>
#include <string>
#include <vector>

#include "games/mtsnt/logic/board.h"

namespace kiv::mtsnt {

// The first PRIME_COUNT primes, built by the sieve on first use and shared afterwards.
const std::vector<int>& SharedPrimeNumbers();

// Builds a whole board as the screen does (Allocate, every row in order, GeneratePrimePoints).
// Returns the Allocate refusal when the size is refused.
[[nodiscard]] std::string BuildBoard(Board& board, int width, int height, const std::vector<int>& primeNumbers,
                                     const Draw& draw);

// Checks a complete board: every filler composite in 4..19999, six distinct prime cells holding
// primes, the row arm on the target's row and the column arm on its column at the drawn distances,
// the target a filler, and each decoy strictly inside the cross sharing no column and no row with
// any other prime cell. Returns the first fault found, empty when there is none.
std::string CheckBoard(const Board& board);

// The board as text: a heading with the size, target and prime cells, then one line per row with
// prime cells in (parentheses) and the target in [brackets].
std::string DescribeBoard(const Board& board);

struct GenerateResult {
    std::string text;   // the board, as DescribeBoard writes it (empty when the size is refused)
    std::string error;  // empty when the board was made and passed CheckBoard
};

// Builds one board from a SeededDraw of seed and checks it. The same seed gives the same board.
GenerateResult GenerateAndCheck(uint64_t seed, int width = BOARD_WIDTH, int height = BOARD_HEIGHT);

}  // namespace kiv::mtsnt
