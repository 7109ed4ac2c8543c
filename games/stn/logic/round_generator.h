#pragma once
// Rounds drawn from a seed alone, for the headless generator and for tests: the same seed
// always gives the same round, and every round is checked against its invariants.
#include <cstdint>
#include <string>

#include "games/stn/logic/round_rules.h"

namespace kiv::stn {

// A range draw over the game's own generator: minInclusive + random.Next(span).
RangeDraw RangeDrawFrom(SeededRandom& random);

// The first broken invariant of a round as a line of text; empty when the round holds:
// the count, ranges and show time of its numbers, the sum or product in `result`, and in
// Divide the lengths of its digit strings, a divisor that is not zero and a dividend that is
// exactly answer x divisor.
std::string CheckRound(const Round& round);

struct RoundDescription {
    std::string text;   // what was drawn, several lines
    std::string error;  // empty when the round keeps its invariants
};

// Draws the round of `mode` and `level` from `seed` (range draws and digits alike come from a
// SeededRandom made with it), describes it and checks it.
RoundDescription DescribeRound(GameMode mode, int level, uint64_t seed);

}  // namespace kiv::stn
