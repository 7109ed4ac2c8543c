/*
 * Lays filler numbers in a grid, then overwrites six cells with primes: four arms that cross at a
 * target and two decoys. The target itself keeps its filler number, and that number as text is the
 * answer. Filling a row after the primes are placed would erase any in that row, and the sequence
 * of draws decides the board.
 */
#include "games/mtsnt/logic/board.h"

#include <cassert>

#include "games/mtsnt/logic/primes.h"

namespace kiv::mtsnt {
namespace {

// A draw whose result is checked against the range it asked for, so a faulty source stops here
// rather than indexing outside the board.
int DrawIn(const Draw& draw, int minInclusive, int maxExclusive) {
    assert(minInclusive < maxExclusive && "empty draw range");
    const int value = draw(minInclusive, maxExclusive);
    assert(value >= minInclusive && value < maxExclusive && "draw outside its range");
    return value;
}

bool SharesLine(const std::vector<Position>& cells, Position candidate) {
    for (const Position& cell : cells) {
        if (cell[0] == candidate[0] || cell[1] == candidate[1]) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string FormatNumber(int value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    // Dropping the sign as text pads only the digits, so -42 becomes "-00042", and the smallest
    // int needs no negation that would overflow.
    if (negative) {
        digits.erase(0, 1);
    }
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

bool IsRightAnswer(const std::string& yourAnswer, const std::string& correctAnswer) {
    return yourAnswer == correctAnswer;
}

std::string Board::Allocate(int width, int height) {
    if (width < MIN_BOARD_SIDE || height < MIN_BOARD_SIDE) {
        return "prime matrix: board " + std::to_string(width) + " x " + std::to_string(height) +
               " refused, both sides must be at least " + std::to_string(MIN_BOARD_SIDE);
    }
    _WIDTH = width;
    _HEIGHT = height;
    // Columns are the outer vectors, so a cell's column index comes first everywhere.
    _matrix.assign(static_cast<size_t>(width), std::vector<int>(static_cast<size_t>(height), 0));
    _PP.clear();
    _targetPos = {0, 0};
    return {};
}

void Board::FillRow(int row, const Draw& draw) {
    assert(row >= 0 && row < _HEIGHT && "row outside the board");
    for (int column = 0; column < _WIDTH; ++column) {
        _matrix[static_cast<size_t>(column)][static_cast<size_t>(row)] = GetRandomNumber(draw);
    }
}

void Board::GeneratePrimePoints(const std::vector<int>& primeNumbers, const Draw& draw) {
    assert(_WIDTH >= MIN_BOARD_SIDE && _HEIGHT >= MIN_BOARD_SIDE && "board not allocated");
    assert(!primeNumbers.empty() && "no primes to place");
    _PP.clear();
    // Upper bounds are exclusive. At width 12 the span a is 5 to 9; a span of 9 lets minX be 0 to
    // 2, so maxX is at most 11, the last column. At width 8 only a span of 5 is possible.
    const int a = DrawIn(draw, 5, _WIDTH - 2);
    const int b = DrawIn(draw, 5, _HEIGHT - 2);
    const int minX = DrawIn(draw, 0, _WIDTH - a);
    const int maxX = minX + a;
    const int minY = DrawIn(draw, 0, _HEIGHT - b);
    const int maxY = minY + b;
    // The target lies from minX + 1 to maxX - 2: with minX 0 and maxX 5, in column 1, 2 or 3. It
    // never falls on an arm's end.
    const int tx = DrawIn(draw, minX + 1, maxX - 1);
    const int ty = DrawIn(draw, minY + 1, maxY - 1);
    _targetPos = {tx, ty};

    _PP.push_back({minX, ty});
    _PP.push_back({maxX, ty});
    _PP.push_back({tx, minY});
    _PP.push_back({tx, maxY});
    for (int decoy = 0; decoy < 2; ++decoy) {
        // Each decoy joins the list before the next is drawn, so the second also avoids the first
        // one's column and row.
        _PP.push_back(getNoisePos(minX, maxX, minY, maxY, draw));
    }

    const int primeCount = static_cast<int>(primeNumbers.size());
    for (const Position& cell : _PP) {
        // Primes are drawn independently once all positions are fixed, so the same prime can
        // appear in several cells.
        const int k = DrawIn(draw, 0, primeCount);
        _matrix[static_cast<size_t>(cell[0])][static_cast<size_t>(cell[1])] = primeNumbers[static_cast<size_t>(k)];
    }
}

Position Board::getNoisePos(int minX, int maxX, int minY, int maxY, const Draw& draw) const {
    // Retries until a draw fits, which relies on spans of at least 5. Those leave three columns
    // and three rows to draw from: the target's line takes one of each, the first decoy another,
    // and one of each remains for the second.
    for (;;) {
        const int column = DrawIn(draw, minX + 1, maxX - 1);
        const int row = DrawIn(draw, minY + 1, maxY - 1);
        const Position candidate{column, row};
        if (!SharesLine(_PP, candidate)) {
            return candidate;
        }
    }
}

int Board::At(Position cell) const {
    assert(cell[0] >= 0 && cell[0] < _WIDTH && cell[1] >= 0 && cell[1] < _HEIGHT && "cell outside the board");
    return _matrix[static_cast<size_t>(cell[0])][static_cast<size_t>(cell[1])];
}

std::string Board::CellText(Position cell) const {
    return FormatNumber(At(cell));
}

std::string Board::CorrectAnswer() const {
    // Until primes are placed the target is {0, 0}, so this gives that cell's text.
    return CellText(_targetPos);
}

std::vector<Position> Board::LinePoints() const {
    std::vector<Position> points;
    // Each prime cell adds itself plus the whole list, so this is the exact final size and the
    // loop does not reallocate.
    points.reserve(_PP.size() * (_PP.size() + 1));
    for (const Position& from : _PP) {
        points.push_back(from);
        points.insert(points.end(), _PP.begin(), _PP.end());
    }
    return points;
}

}  // namespace kiv::mtsnt
