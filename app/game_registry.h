#pragma once
// The games of the app: one entry per game. The lobby and the scene list read it; nothing else
// names a game.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace kiv {

struct GameInfo {
    std::string id;           // folder name: "stn"
    std::string sceneName;    // the scene the lobby loads: "STN"
    int sceneNumber = 0;      // its number in the build
    platform::Orientation orientation = platform::Orientation::Portrait;
    platform::SceneBuilder build;
    // Prints and checks `count` boards from `seed` on; returns the number of failed checks.
    std::function<int(uint64_t seed, int count, std::ostream& out)> generate;
};

// One board a generator made: its description and, when a check failed, what failed.
struct GeneratedBoard {
    std::string text;
    std::string error;
};
// Prints `count` boards made by make(0 … count-1), each followed by "ok" or the failed check,
// then a summary line; returns how many failed.
int ReportGenerated(int count, std::ostream& out, const std::function<GeneratedBoard(int index)>& make);

// Every game with a scene, in no particular order.
const std::vector<GameInfo>& Games();
const GameInfo* FindGame(const std::string& idOrScene);

}  // namespace kiv
