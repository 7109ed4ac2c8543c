#pragma once
// The game's short sounds, made from a seed (the seed varies small details: pitch,
// timbre, the noise). Mono 16-bit at platform::kAudioRate; each starts and ends at silence.
#include <cstdint>
#include <vector>

namespace kiv::content {

std::vector<int16_t> MakeTapSound(uint32_t seed);      // a soft click for buttons
std::vector<int16_t> MakeCorrectSound(uint32_t seed);  // a bright rising chime
std::vector<int16_t> MakeWrongSound(uint32_t seed);    // a low double buzz
std::vector<int16_t> MakeWinSound(uint32_t seed);      // a short fanfare ending on a chord
std::vector<int16_t> MakeTickSound(uint32_t seed);     // a wood-block tick for countdowns
std::vector<int16_t> MakeWhooshSound(uint32_t seed);   // a soft air sweep for dialogs

}  // namespace kiv::content
