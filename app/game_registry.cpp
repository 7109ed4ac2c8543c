#include "app/game_registry.h"

#include "games/stn/game.h"

namespace kiv {

// One line per game, added with the game's scene.
const std::vector<GameInfo>& Games() {
    static const std::vector<GameInfo> games = {
        stn::Entry(),
    };
    return games;
}

const GameInfo* FindGame(const std::string& key) {
    for (const GameInfo& g : Games())
        if (g.id == key || g.sceneName == key) return &g;
    return nullptr;
}

}  // namespace kiv
