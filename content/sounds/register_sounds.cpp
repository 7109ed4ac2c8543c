/*
 * Walks a fixed table that pairs each clip name with a generator and a seed, rendering one clip at
 * a time and passing its samples to the audio platform.
 */
#include "content/sounds/register_sounds.h"

#include <array>

#include "content/sounds/music.h"
#include "content/sounds/sound_effects.h"
#include "platform/audio/sound.h"

namespace kiv::content {

std::span<const SoundRecipe> SoundRecipes() {
    // Static storage keeps the returned span valid after the call ends.
    static constexpr std::array<SoundRecipe, 8> kRecipes = {{
        {"tap", &MakeTapSound, 11, false},
        {"correct", &MakeCorrectSound, 7, false},
        {"wrong", &MakeWrongSound, 3, false},
        {"win", &MakeWinSound, 5, false},
        {"tick", &MakeTickSound, 2, false},
        {"whoosh", &MakeWhooshSound, 13, false},
        {"music_lobby", &MakeLobbyMusic, 2024, true},
        {"music_game", &MakeGameMusic, 77, true},
    }};
    return kRecipes;
}

void RegisterSounds() {
    for (const SoundRecipe& r : SoundRecipes()) platform::AddClip(r.name, r.make(r.seed));
}

}  // namespace kiv::content
