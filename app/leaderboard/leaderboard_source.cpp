/*
 * Keeps one list of rows per game in memory and copies out the requested slice. Nothing here sorts
 * or renumbers: the order and ranks given to Set are what the callback receives.
 */
#include "app/leaderboard/leaderboard_source.h"

#include <algorithm>

namespace kiv::leaderboard {

// Replaces the list of a known game, so each name occurs once; FetchPage does not stop at a match
// and would join duplicates.
void MemoryLeaderboardSource::Set(const std::string& game, std::vector<RankedRow> rows) {
    for (auto& [name, list] : games_) {
        if (name == game) {
            list = std::move(rows);
            return;
        }
    }
    games_.emplace_back(game, std::move(rows));
}

void MemoryLeaderboardSource::FetchPage(const std::string& game, int pageIndex, int pageSize,
                                        std::function<void(std::vector<RankedRow>)> done) {
    std::vector<RankedRow> page;
    if (pageIndex >= 0 && pageSize > 0) {
        for (const auto& [name, list] : games_) {
            if (name != game) continue;
            // Page 1 of size 8 starts at index 8, so a list of 10 yields two rows. The checks
            // above keep negative values out of these unsigned conversions.
            const size_t first = static_cast<size_t>(pageIndex) * static_cast<size_t>(pageSize);
            for (size_t i = first; i < list.size() && i < first + static_cast<size_t>(pageSize); ++i)
                page.push_back(list[i]);
        }
    }
    if (done) done(std::move(page));
}

}  // namespace kiv::leaderboard
