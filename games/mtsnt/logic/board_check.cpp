/*
 * Makes prime matrix boards from a seed without a screen, writes them as text and checks them.
 * GenerateAndCheck runs the whole path: BuildBoard fills a Board from one draw source,
 * DescribeBoard turns it into text, and CheckBoard looks for the first fault. CheckBoard goes from
 * size and matrix shape to prime cells, target and fillers, and calls CheckCross last, because
 * later stages index by what earlier ones have proved. Errors travel as strings, and an empty one
 * means success.
 */
#include "games/mtsnt/logic/board_check.h"

#include <algorithm>

#include "games/mtsnt/logic/primes.h"

namespace kiv::mtsnt {
namespace {

// Primality by trial division up to the square root, kept apart from the game's own IsPrime so
// that the check does not inherit its faults.
bool IsTruePrime(int n) {
    if (n < 2) {
        return false;
    }
    // Comparing d with n / d gives the square root bound without computing d * d, which could
    // overflow. For 49 the loop still reaches d = 7, since 7 <= 49 / 7; for 2 and 3 it never runs,
    // so they count as prime.
    for (int d = 2; d <= n / d; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

std::string Name(Position cell) {
    return "(" + std::to_string(cell[0]) + "," + std::to_string(cell[1]) + ")";
}

bool Contains(const std::vector<Position>& cells, Position cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Expects pp to hold the ends of the row arm, left then right, then those of the column arm, top
// then bottom, then the decoys. It reads the first four entries unchecked, so CheckBoard calls it
// only after the cell count has passed.
std::string CheckCross(const Board& board) {
    const std::vector<Position>& pp = board.PP();
    const Position target = board.TargetPos();
    const int w = board.Width();
    const int h = board.Height();
    const Position left = pp[0], right = pp[1], top = pp[2], bottom = pp[3];
    if (left[1] != target[1] || right[1] != target[1]) {
        return "row arm " + Name(left) + " " + Name(right) + " is not on the target's row " + Name(target);
    }
    if (top[0] != target[0] || bottom[0] != target[0]) {
        return "column arm " + Name(top) + " " + Name(bottom) + " is not on the target's column " + Name(target);
    }
    const int a = right[0] - left[0];
    const int b = bottom[1] - top[1];
    // A row arm spans 5 to w - 3 columns, so 5 to 9 on a board 12 wide. Ends in the wrong order
    // make a negative and fail here too.
    if (a < 5 || a > w - 3 || left[0] < 0 || right[0] > w - 1) {
        return "row arm " + Name(left) + " " + Name(right) + " has a wrong length or lies off the board";
    }
    if (b < 5 || b > h - 3 || top[1] < 0 || bottom[1] > h - 1) {
        return "column arm " + Name(top) + " " + Name(bottom) + " has a wrong length or lies off the board";
    }
    // The target keeps one column from the left end but two from the right: with left 2 and right
    // 8 it may stand in columns 3 to 6. Rows follow the same rule from top to bottom.
    if (target[0] - left[0] < 1 || right[0] - target[0] < 2 || target[1] - top[1] < 1 ||
        bottom[1] - target[1] < 2) {
        return "target " + Name(target) + " is not inside the cross";
    }
    for (size_t d = 4; d < pp.size(); ++d) {
        const Position decoy = pp[d];
        if (decoy[0] <= left[0] || decoy[0] >= right[0] - 1 || decoy[1] <= top[1] || decoy[1] >= bottom[1] - 1) {
            return "decoy " + Name(decoy) + " is not strictly inside the cross";
        }
        // Top and bottom share the target's column, and left and right its row, so this comparison
        // also keeps decoys off both arms.
        for (size_t other = 0; other < pp.size(); ++other) {
            if (other != d && (pp[other][0] == decoy[0] || pp[other][1] == decoy[1])) {
                return "decoy " + Name(decoy) + " shares a line with prime cell " + Name(pp[other]);
            }
        }
    }
    return {};
}

}  // namespace

const std::vector<int>& SharedPrimeNumbers() {
    static const std::vector<int> primes = GeneratePrimesSieveOfSundaram(PRIME_COUNT);
    return primes;
}

std::string BuildBoard(Board& board, int width, int height, const std::vector<int>& primeNumbers,
                       const Draw& draw) {
    std::string refused = board.Allocate(width, height);
    if (!refused.empty()) {
        return refused;
    }
    // The order of draws is part of the result: rows ascending, then the primes. With a seeded
    // source, another order would give a different board for the same seed.
    for (int row = 0; row < height; ++row) {
        board.FillRow(row, draw);
    }
    board.GeneratePrimePoints(primeNumbers, draw);
    return {};
}

std::string CheckBoard(const Board& board) {
    const int w = board.Width();
    const int h = board.Height();
    if (w < MIN_BOARD_SIDE || h < MIN_BOARD_SIDE) {
        return "board " + std::to_string(w) + " x " + std::to_string(h) + " is too small";
    }
    const std::vector<std::vector<int>>& matrix = board.Matrix();
    // The matrix is stored by column, so its outer size is the width. Its shape is proved before
    // cells are read through At below.
    if (static_cast<int>(matrix.size()) != w) {
        return "matrix has " + std::to_string(matrix.size()) + " columns, not " + std::to_string(w);
    }
    for (const std::vector<int>& column : matrix) {
        if (static_cast<int>(column.size()) != h) {
            return "matrix column has " + std::to_string(column.size()) + " rows, not " + std::to_string(h);
        }
    }
    const std::vector<Position>& pp = board.PP();
    if (static_cast<int>(pp.size()) != PRIME_CELL_COUNT) {
        return "board has " + std::to_string(pp.size()) + " prime cells, not " + std::to_string(PRIME_CELL_COUNT);
    }
    for (size_t i = 0; i < pp.size(); ++i) {
        if (pp[i][0] < 0 || pp[i][0] >= w || pp[i][1] < 0 || pp[i][1] >= h) {
            return "prime cell " + Name(pp[i]) + " lies off the board";
        }
        for (size_t j = i + 1; j < pp.size(); ++j) {
            if (pp[i] == pp[j]) {
                return "prime cell " + Name(pp[i]) + " is placed twice";
            }
        }
        if (!IsTruePrime(board.At(pp[i]))) {
            return "prime cell " + Name(pp[i]) + " holds " + std::to_string(board.At(pp[i])) + ", not a prime";
        }
    }
    const Position target = board.TargetPos();
    if (target[0] < 0 || target[0] >= w || target[1] < 0 || target[1] >= h) {
        return "target " + Name(target) + " lies off the board";
    }
    if (Contains(pp, target)) {
        return "target " + Name(target) + " is a prime cell";
    }
    for (int column = 0; column < w; ++column) {
        for (int row = 0; row < h; ++row) {
            const Position cell{column, row};
            if (Contains(pp, cell)) {
                continue;
            }
            const int value = board.At(cell);
            // The lower limit matters for 0 and 1, which are not primes and would otherwise pass.
            // The message spells out FILLER_LIMIT - 1 as 19999, so both must change together.
            if (value < 4 || value >= FILLER_LIMIT || IsTruePrime(value)) {
                return "filler " + Name(cell) + " holds " + std::to_string(value) + ", not a composite of 4 to 19999";
            }
        }
    }
    return CheckCross(board);
}

std::string DescribeBoard(const Board& board) {
    std::string text = "board " + std::to_string(board.Width()) + " x " + std::to_string(board.Height());
    if (board.Width() > 0 && board.Height() > 0) {
        text += ", target " + Name(board.TargetPos()) + " " + board.CorrectAnswer();
    }
    text += "\nprimes";
    for (const Position& cell : board.PP()) {
        text += " " + Name(cell) + " " + board.CellText(cell);
    }
    text += "\n";
    for (int row = 0; row < board.Height(); ++row) {
        for (int column = 0; column < board.Width(); ++column) {
            const Position cell{column, row};
            const bool prime = Contains(board.PP(), cell);
            const bool target = board.HasPrimePoints() && cell == board.TargetPos();
            // An unmarked cell gets a space on each side, so the marks do not shift the columns.
            text += prime ? "(" : target ? "[" : " ";
            text += board.CellText(cell);
            text += prime ? ")" : target ? "]" : " ";
        }
        text += "\n";
    }
    return text;
}

GenerateResult GenerateAndCheck(uint64_t seed, int width, int height) {
    SeededDraw source(seed);
    Board board;
    GenerateResult result;
    result.error = BuildBoard(board, width, height, SharedPrimeNumbers(), source.AsDraw());
    if (!result.error.empty()) {
        return result;
    }
    // The text is stored before the check, so a board that fails can still be read beside its
    // error.
    result.text = "seed " + std::to_string(seed) + ", " + DescribeBoard(board);
    result.error = CheckBoard(board);
    return result;
}

}  // namespace kiv::mtsnt
