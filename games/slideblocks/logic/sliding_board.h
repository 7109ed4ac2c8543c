#pragma once
// The sliding puzzle's board: layout, shuffle, taps, the win test and a text dump.
// Plain C++; the game's controller holds one and mirrors it with block objects.
#include <functional>
#include <string>
#include <vector>

namespace kiv::slideblocks {

// A cell of the board: x is the column (0 at the left), y the row (0 at the bottom).
struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// board[x][y]: a block's number 1 ... size*size-1, or EMPTY.
using Layout = std::vector<std::vector<int>>;

// A uniform integer draw in [minInclusive, maxExclusive).
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

inline constexpr int EMPTY = -1;

// The solved layout of a size x size board: rows read from the top, left to right, give
// 1, 2, ..., size*size-1, and the bottom-right corner is empty.
Layout SolvedLayout(int size);

class SlidingBoard {
public:
    static constexpr int PLAYING = 0;
    static constexpr int WON = 99;
    static constexpr int MIN_SIZE = 2;    // a smaller board has no cell for the shuffle to step to
    static constexpr int MAX_SIZE = 100;  // keeps size*size and the board's memory far from overflow
    static constexpr int SUFFLE_TIME = 30;

    struct InitResult {
        bool accepted = false;
        std::string error;  // one log line when the size was refused, empty otherwise
    };

    explicit SlidingBoard(RandomRange draw);

    // The refusal text for a size the board cannot take, empty when the size is fine.
    static std::string CheckSize(int size);

    // Lays out the solved board of this size and shuffles it with 30-step walks of the empty
    // cell until it is no longer solved. A refused size changes nothing. gameState and
    // moveCount are left to the caller (the controller zeroes them when it starts a board).
    [[nodiscard]] InitResult Init(int size);

    // Random walk of the empty cell: suffleTime steps, each to one random neighbour. It may
    // step straight back and does not look at whether the result is solved.
    void SuffleBlock(int suffleTime);

    // One neighbour of targetCell on the board, drawn uniformly; candidates in the order
    // left, right, below, above.
    Cell GetRandomCellAround(Cell targetCell);

    // A tap on the block in (x, y): it slides into the empty cell if the two share a side.
    // Ignored once the board is won, on the empty cell, and outside the board.
    void Moving(int x, int y);

    // Moves the block of (ox, oy) to (x, y) if (x, y) is empty; true if it moved. Reports the
    // move, counts it and, if the board is now solved, marks it won and reports the win.
    bool MoveBlock(int ox, int oy, int x, int y);

    // Every cell but the bottom-right corner holds its number of the solved layout.
    bool IsWon() const;

    // The rows from the top down, each cell's number in decimal without separator (the
    // empty cell as "-1"), each row followed by a line break.
    std::string DrawBoard() const;

    int GetStep() const { return moveCount; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size; }

    int size = 0;
    Layout board;
    Cell emptyCell;  // set by Init and moved by SuffleBlock only; the player's moves leave it
    int gameState = PLAYING;
    int moveCount = 0;

    // Hooks for the controller: a block moved from one cell to another (the board already
    // holds it in its new cell), and the move just made solved the board.
    std::function<void(Cell from, Cell to)> onBlockMoved;
    std::function<void()> onWon;

private:
    RandomRange _draw;
};

}  // namespace kiv::slideblocks
