/*
 * Builds a board from a seed through the game's own Init and reports what it looks like and
 * whether it holds up. GenerateAndCheck wraps the seeded source in a counter, so the number of
 * draws also tells how many shuffle walks were made. A refused size ends the run early with Init's
 * error and no rows.
 */
#include "games/slideblocks/logic/board_generator.h"

#include "games/slideblocks/logic/board_check.h"
#include "games/slideblocks/logic/seeded_draw.h"
#include "games/slideblocks/logic/sliding_board.h"

namespace kiv::slideblocks {

namespace {

std::string DescribeRows(const SlidingBoard& b) {
    // Width of the largest number, so columns line up: size 4 goes up to 15, giving width 2 and
    // padding 7 with one space.
    const size_t width = std::to_string(b.size * b.size - 1).size();
    std::string text;
    for (int y = b.size - 1; y >= 0; --y) {
        for (int x = 0; x < b.size; ++x) {
            const int v = b.board[x][y];
            std::string cell = v == EMPTY ? std::string("-") : std::to_string(v);
            if (cell.size() < width) text.append(width - cell.size(), ' ');
            text += cell;
            text += x + 1 < b.size ? " " : "\n";
        }
    }
    return text;
}

std::string FirstError(const SlidingBoard& b) {
    // This check has to stay first: the later ones index the board, and IsSolvable asserts a valid
    // layout.
    if (std::string error = CheckLayout(b.board); !error.empty()) return error;
    if (b.board[b.emptyCell.x][b.emptyCell.y] != EMPTY) return "emptyCell does not name the empty cell";
    // For size 3 the corner (2,0) sums to 2, so an empty cell at (1,1) passes and one at (1,0)
    // fails.
    if ((b.emptyCell.x + b.emptyCell.y) % 2 != (b.size - 1) % 2) {
        return "the empty cell is not on the bottom-right corner's colour";
    }
    if (b.IsWon()) return "the shuffled board is already solved";
    if (!IsSolvable(b.board)) return "the shuffled board cannot be solved";
    if (b.moveCount != 0 || b.gameState != SlidingBoard::PLAYING) return "the shuffle touched the move count or state";
    return {};
}

}  // namespace

GenerateReport GenerateAndCheck(std::uint64_t seed, int size) {
    SeededDraw draw(seed);
    int draws = 0;
    SlidingBoard b([&](int minInclusive, int maxExclusive) {
        // Every shuffle step draws exactly once, so draws counts steps.
        ++draws;
        return draw.Range(minInclusive, maxExclusive);
    });
    GenerateReport report;
    report.description = "slideblocks seed " + std::to_string(seed) + " size " + std::to_string(size);
    const SlidingBoard::InitResult init = b.Init(size);
    if (!init.accepted) {
        report.error = init.error;
        return report;
    }
    report.description += " empty (" + std::to_string(b.emptyCell.x) + "," + std::to_string(b.emptyCell.y) +
                          ") walks " + std::to_string(draws / SlidingBoard::SUFFLE_TIME) + "\n" + DescribeRows(b);
    report.error = FirstError(b);
    // Whole walks leave no remainder.
    if (report.error.empty() && draws % SlidingBoard::SUFFLE_TIME != 0) report.error = "a walk was cut short";
    return report;
}

}  // namespace kiv::slideblocks
