#pragma once
// The sliding blocks game as the app sees it: its registry entry, its scene, its templates
// and its generator.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "app/game_registry.h"
#include "platform/world/sprite.h"

namespace kiv::slideblocks {

class Block;
class EndGameMenu;
class LevelSelectMenu;

inline constexpr const char* SCENE_NAME = "SLIDEBLOCKS";
inline constexpr int SCENE_NUMBER = 16;
// The board sizes the level menu offers.
inline constexpr int LEVEL_SIZES[] = {3, 4, 5, 6, 7, 8};
// The camera's size from the scene, kept for boards of 3 cells a side and less.
inline constexpr float SCENE_CAMERA_SIZE = 3.5f;

// The game's entry in the registry: portrait scene "SLIDEBLOCKS", number 16, with its generator.
GameInfo Entry();

// Builds the game's scene: camera and backgrounds, the controller, the game screen and the
// level menu that is on screen when the game opens.
void BuildScene(platform::Object& root);

// Templates.
Block& MakeBlock(platform::Object& parent);
platform::SpriteRenderer& MakeShadow(platform::Object& parent);
EndGameMenu& MakeEndGameMenu(platform::Object& parent);
LevelSelectMenu& MakeLevelSelectMenu(platform::Object& parent);

// Prints and checks one board of every offered size for each of the seeds seed, seed + 1, ...,
// seed + count - 1; returns how many failed.
int GenerateBoards(uint64_t seed, int count, std::ostream& out);

}  // namespace kiv::slideblocks
