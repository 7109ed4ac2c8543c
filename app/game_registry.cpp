/*
 * Collects the games compiled into the build, finds one by id or scene name, and reports on runs
 * of generated boards. The KIV_GAME flags decide which entries exist; with none set the list is
 * empty and FindGame returns null.
 */
#include "app/game_registry.h"

#include <ostream>

// A game is listed when its screens are part of the build.
#if KIV_GAME_STN
#include "games/stn/game.h"
#endif
#if KIV_GAME_MTSNT
#include "games/mtsnt/game.h"
#endif
#if KIV_GAME_SLIDEBLOCKS
#include "games/slideblocks/game.h"
#endif

namespace kiv {

// One line per game, added with the game's scene.
const std::vector<GameInfo>& Games() {
    // Built on the first call and never changed afterwards, so the pointers FindGame returns into
    // it stay valid.
    static const std::vector<GameInfo> games = {
#if KIV_GAME_STN
        stn::Entry(),
#endif
#if KIV_GAME_MTSNT
        mtsnt::Entry(),
#endif
#if KIV_GAME_SLIDEBLOCKS
        slideblocks::Entry(),
#endif
    };
    return games;
}

// Three boards with one error end in "3 boards, 1 failed" and return 1. A count of zero or less
// makes no board but still prints the summary.
int ReportGenerated(int count, std::ostream& out, const std::function<GeneratedBoard(int index)>& make) {
    int failed = 0, made = 0;
    for (int i = 0; i < count; ++i, ++made) {
        const GeneratedBoard board = make(i);
        out << board.text;
        if (board.error.empty()) {
            out << "ok\n";
        } else {
            out << "check failed: " << board.error << "\n";
            ++failed;
        }
    }
    out << made << " boards, " << failed << " failed\n";
    return failed;
}

const GameInfo* FindGame(const std::string& key) {
    for (const GameInfo& g : Games())
        if (g.id == key || g.sceneName == key) return &g;
    return nullptr;
}

}  // namespace kiv
