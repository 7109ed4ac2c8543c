#pragma once
// The mental arithmetic game as the app sees it: its registry entry, its scene, the template
// of its level menu and its round generator.
#include <cstdint>
#include <iosfwd>

#include "app/game_registry.h"

namespace kiv::stn {

class LevelSelectMenu;

inline constexpr const char* SCENE_NAME = "STN";
inline constexpr int SCENE_NUMBER = 10;

// The game's entry in the registry: portrait scene "STN", number 10, with its generator.
GameInfo Entry();

// Builds the game's scene: the play area, the play screen's buttons, the level menu, the end
// screen and the controller.
void BuildScene(platform::Object& root);

// The level menu, opening on its mode page (the scene's own menu and the end screen's
// template alike).
LevelSelectMenu& MakeLevelSelectMenu(platform::Object& parent);

// Prints and checks `count` rounds drawn from seeds seed, seed + 1, ..., going through the
// modes and levels in turn; returns how many failed their checks.
int GenerateRounds(uint64_t seed, int count, std::ostream& out);

}  // namespace kiv::stn
