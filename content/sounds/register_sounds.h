#pragma once
// The game's sounds under their stable names, and the call that hands them to the engine.
#include <cstdint>
#include <span>
#include <vector>

namespace kiv::content {

struct SoundRecipe {
    const char* name;
    std::vector<int16_t> (*make)(uint32_t seed);
    uint32_t seed;
    bool music;  // a looping piece rather than a one-shot effect
};

// "tap", "correct", "wrong", "win", "tick", "whoosh", "music_lobby", "music_game",
// each with the seed the game uses.
std::span<const SoundRecipe> SoundRecipes();

// Makes every sound and adds it to the engine's mixer by name. Calling it again
// replaces the clips with identical ones.
void RegisterSounds();

}  // namespace kiv::content
