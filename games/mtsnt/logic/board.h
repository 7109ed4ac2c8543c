#pragma once
// The number grid of the prime matrix game: the fillers, the cross of four primes with its
// target, and the two decoy primes.
#include <array>
#include <string>
#include <vector>

#include "games/mtsnt/logic/seeded_draw.h"

namespace kiv::mtsnt {

// A cell as {column, row}, both counted from 0.
using Position = std::array<int, 2>;

// The size the game's screen uses.
inline constexpr int BOARD_WIDTH = 12;
inline constexpr int BOARD_HEIGHT = 8;
// Below this in either direction the cross's draw ranges are empty.
inline constexpr int MIN_BOARD_SIDE = 8;
// The six prime cells: the row arm, the column arm, two decoys.
inline constexpr int PRIME_CELL_COUNT = 6;

// A cell's number as shown: decimal, at least five digits, zeros in front ("00004").
std::string FormatNumber(int value);

// The verdict: the picked text must equal the target's text character by character.
bool IsRightAnswer(const std::string& yourAnswer, const std::string& correctAnswer);

// One board. It is built in the order the screen shows it: Allocate, then FillRow for each row
// (one row per frame on screen), then GeneratePrimePoints. With the same draws in the same
// order, the same board comes out.
class Board {
public:
    // Makes a new all-zero board of width x height and forgets the previous prime cells. Sizes
    // below MIN_BOARD_SIDE are refused: the board is left exactly as it was and the returned text
    // says why. An empty text means the board was made.
    [[nodiscard]] std::string Allocate(int width, int height);

    // Fills every cell of one row, column 0 to width - 1, with GetRandomNumber draws.
    void FillRow(int row, const Draw& draw);

    // Draws the cross, its target and the two decoys, and writes a prime from primeNumbers into
    // each of the six cells. Needs an allocated board and a non-empty prime list.
    void GeneratePrimePoints(const std::vector<int>& primeNumbers, const Draw& draw);

    // One decoy strictly inside the cross's ends, sharing no column and no row with any prime
    // cell placed so far.
    Position getNoisePos(int minX, int maxX, int minY, int maxY, const Draw& draw) const;

    int Width() const { return _WIDTH; }
    int Height() const { return _HEIGHT; }
    // Indexed [column][row].
    const std::vector<std::vector<int>>& Matrix() const { return _matrix; }
    // The prime cells in the order placed: row arm left and right, column arm top and bottom,
    // then the two decoys. Empty until GeneratePrimePoints has run on this board.
    const std::vector<Position>& PP() const { return _PP; }
    Position TargetPos() const { return _targetPos; }
    bool HasPrimePoints() const { return static_cast<int>(_PP.size()) == PRIME_CELL_COUNT; }

    int At(Position cell) const;
    // The text a cell shows.
    std::string CellText(Position cell) const;
    // The target's text, the one right answer.
    std::string CorrectAnswer() const;

    // The solution's polyline, as cells: for every prime cell in order, that cell, then all
    // prime cells in order (6 x 7 = 42 points for a complete board).
    std::vector<Position> LinePoints() const;

private:
    int _WIDTH = 0;
    int _HEIGHT = 0;
    std::vector<std::vector<int>> _matrix;
    std::vector<Position> _PP;
    Position _targetPos{0, 0};
};

}  // namespace kiv::mtsnt
