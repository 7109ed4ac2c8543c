#pragma once
// The game's two looping pieces, composed from a seed: a key, a chord progression and a
// melody over pads and a bass line (the in-game piece adds a plucked arpeggio). Notes
// that ring past the end are folded back onto the beginning, so the last sample leads
// into the first with no seam when the piece loops.
#include <cstdint>
#include <vector>

namespace kiv::content {

std::vector<int16_t> MakeLobbyMusic(uint32_t seed);  // slow, chords of two bars, 16 s
std::vector<int16_t> MakeGameMusic(uint32_t seed);   // a little livelier, under 15 s

}  // namespace kiv::content
