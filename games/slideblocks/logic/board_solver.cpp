/*
 * Finds a shortest solution by iterative deepening. SolveSmall rejects invalid and unsolvable
 * layouts, flattens the rest into reading order and hands it to Search, whose Run repeats a
 * depth-first Step under a growing cost bound. Step slides blocks in place and undoes each slide
 * on return, so the tiles, the empty cell, the summed distance and the path must change together.
 */
#include "games/slideblocks/logic/board_solver.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "games/slideblocks/logic/board_check.h"

namespace kiv::slideblocks {

namespace {

constexpr int FOUND = -1;
constexpr int OUT_OF_BUDGET = -2;

// Iterative deepening on moves made plus the blocks' summed distance to their cells.
// Cells are numbered in reading order (top row first, left to right); 0 is the empty cell.
class Search {
public:
    Search(int n, std::vector<int> tiles, std::uint64_t budget) : _n(n), _tiles(std::move(tiles)), _budget(budget) {
        for (int i = 0; i < n * n; ++i) {
            if (_tiles[i] == 0) {
                _blank = i;
            } else {
                _h += Distance(_tiles[i], i);
            }
        }
    }

    std::optional<std::vector<int>> Run() {
        // The summed distance never exceeds the moves still needed, since a slide brings one block
        // at most one cell closer. Starting there and raising the bound only to the smallest cost
        // that overshot it makes the first solution found a shortest one.
        int bound = _h;
        for (;;) {
            const int next = Step(0, bound, -1);
            if (next == FOUND) return _path;
            if (next == OUT_OF_BUDGET || next == INT_MAX) return std::nullopt;
            bound = next;
        }
    }

private:
    int Distance(int value, int index) const {
        const int goal = value - 1;
        return std::abs(goal / _n - index / _n) + std::abs(goal % _n - index % _n);
    }

    int Step(int moves, int bound, int previousBlank) {
        const int f = moves + _h;
        if (f > bound) return f;
        if (_h == 0) return FOUND;
        // The count runs on across all rounds, so positions revisited under a larger bound use up
        // budget again. Positions cut by the bound or already solved are not counted.
        if (++_nodes > _budget) return OUT_OF_BUDGET;
        int least = INT_MAX;
        const int row = _blank / _n;
        const int col = _blank % _n;
        const int targets[4] = {row > 0 ? _blank - _n : -1, row < _n - 1 ? _blank + _n : -1,
                                col > 0 ? _blank - 1 : -1, col < _n - 1 ? _blank + 1 : -1};
        for (const int from : targets) {
            // Moving straight back would only undo the last slide.
            if (from < 0 || from == previousBlank) continue;
            // The block in `from` slides into the empty cell.
            const int value = _tiles[from];
            const int blank = _blank;
            // Always -1 or +1, as one block moves one cell; this saves summing the whole board
            // again.
            const int change = Distance(value, blank) - Distance(value, from);
            _tiles[blank] = value;
            _tiles[from] = 0;
            _blank = from;
            _h += change;
            _path.push_back(from);
            const int result = Step(moves + 1, bound, blank);
            // Returning before the undo keeps the winning slides in _path.
            if (result == FOUND || result == OUT_OF_BUDGET) return result;
            _path.pop_back();
            _h -= change;
            _blank = blank;
            _tiles[from] = value;
            _tiles[blank] = 0;
            if (result < least) least = result;
        }
        return least;
    }

    int _n;
    std::vector<int> _tiles;
    std::uint64_t _budget;
    std::uint64_t _nodes = 0;
    int _blank = 0;
    int _h = 0;
    std::vector<int> _path;
};

}  // namespace

std::optional<std::vector<Cell>> SolveSmall(const Layout& board, std::uint64_t nodeBudget) {
    // Without the solvability test, an unsolvable board would be searched until the budget ran
    // out.
    if (!CheckLayout(board).empty() || !IsSolvable(board)) return std::nullopt;
    const int n = static_cast<int>(board.size());
    std::vector<int> tiles;
    tiles.reserve(static_cast<size_t>(n * n));
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) tiles.push_back(board[x][y] == EMPTY ? 0 : board[x][y]);
    }
    std::optional<std::vector<int>> path = Search(n, std::move(tiles), nodeBudget).Run();
    if (!path) return std::nullopt;
    std::vector<Cell> taps;
    taps.reserve(path->size());
    // Back from reading order to x and y counted from the bottom: on a 3 x 3 board index 8 becomes
    // (2,0) and index 0 becomes (0,2).
    for (const int index : *path) taps.push_back({index % n, n - 1 - index / n});
    return taps;
}

}  // namespace kiv::slideblocks
