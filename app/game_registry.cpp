#include "app/game_registry.h"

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

const GameInfo* FindGame(const std::string& key) {
    for (const GameInfo& g : Games())
        if (g.id == key || g.sceneName == key) return &g;
    return nullptr;
}

}  // namespace kiv
