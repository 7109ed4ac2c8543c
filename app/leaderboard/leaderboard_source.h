#pragma once
// Where the rows of a ranking come from. The board asks for one page of a game's ranking and
// is answered once, on the main thread (a source that works on another thread hands its
// answer over with Engine::Post).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kiv::leaderboard {

struct RankedRow {
    int64_t rank = 0;
    std::string playerName;
    int64_t score = 0;
};

class LeaderboardSource {
public:
    virtual ~LeaderboardSource() = default;
    // Rows pageIndex * pageSize + 1 ... of the game's ranking, best first; fewer (or none)
    // past its end.
    virtual void FetchPage(const std::string& game, int pageIndex, int pageSize,
                           std::function<void(std::vector<RankedRow>)> done) = 0;
};

// A ranking held in memory, answered at once (tests and the board's test scene).
class MemoryLeaderboardSource final : public LeaderboardSource {
public:
    // Rows per game, best first; their rank fields are kept as given.
    void Set(const std::string& game, std::vector<RankedRow> rows);
    void FetchPage(const std::string& game, int pageIndex, int pageSize,
                   std::function<void(std::vector<RankedRow>)> done) override;

private:
    std::vector<std::pair<std::string, std::vector<RankedRow>>> games_;
};

}  // namespace kiv::leaderboard
