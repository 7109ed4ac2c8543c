#pragma once
// The prime matrix game as the app sees it: its registry entry, its scene and its generator.
#include <cstdint>
#include <iosfwd>

#include "app/game_registry.h"

namespace kiv::mtsnt {

class NumberItem;

inline constexpr const char* SCENE_NAME = "MTSNT";
inline constexpr int SCENE_NUMBER = 11;

// The game's entry in the registry: landscape scene "MTSNT", number 11, with its generator.
GameInfo Entry();

// Builds the game's scene: the board, the clock, the panels and the controller.
void BuildScene(platform::Object& root);
// The template of one cell, its number on the cell itself.
NumberItem& MakeNumberItem(platform::Object& parent);
// The same with the number placed in a layer of its own (numbers), which keeps it over its cell.
NumberItem& MakeNumberItem(platform::Object& parent, platform::Object* numbers);

// Prints and checks count boards from seeds seed, seed + 1, ...; returns how many failed.
int GenerateBoards(uint64_t seed, int count, std::ostream& out);

}  // namespace kiv::mtsnt
