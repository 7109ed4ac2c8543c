#pragma once
// A small synthesiser for the game's sounds: enveloped tones made of a few sine or
// triangle partials, filtered noise, and a finishing step to 16-bit samples. Everything
// renders into a float buffer at platform::kAudioRate and is deterministic.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

namespace kiv::content {

inline constexpr float kRate = static_cast<float>(platform::kAudioRate);

inline int Frames(float seconds) { return static_cast<int>(seconds * kRate + 0.5f); }

// A seedable random source with a fixed algorithm (PCG32), so a seed gives the same
// sounds on every machine and compiler.
class SoundRandom {
public:
    explicit SoundRandom(uint64_t seed);
    uint32_t Next();
    int Below(int n);                 // in [0, n)
    float Uniform(float lo, float hi);  // in [lo, hi)
    float Bipolar() { return Uniform(-1, 1); }

private:
    uint64_t _state = 0;
};

enum class Wave : uint8_t { Sine, Triangle };

struct Partial {
    float ratio = 1;  // of the note's frequency
    float level = 1;
    float decay = 0;  // extra fading per second, so upper partials can die first
};

struct Tone {
    float frequency = 440;  // Hz
    float hold = 0.1f;      // seconds from the start to the release
    float level = 0.5f;
    float attack = 0.005f;   // seconds, linear rise
    float decay = 0;         // exponential fading per second while held (0: flat)
    float release = 0.05f;   // seconds, linear fall after the hold
    float glide = 0;         // octaves per second the pitch moves (negative: falls)
    Wave wave = Wave::Sine;
    std::array<Partial, 4> partials{Partial{}};
    int partialCount = 1;
};

float MidiToHz(float note);

// Adds a tone starting at frame `start`. With wrap, frames past the end continue at the
// buffer's beginning (a looping piece's tails ring into its start); without, they are cut.
void AddTone(std::vector<float>& buffer, int64_t start, const Tone& tone, bool wrap = false);

struct Noise {
    float seconds = 0.1f;
    float level = 0.3f;
    float attack = 0.001f;
    float release = 0.05f;       // linear fall at the end, within `seconds`
    float cutoffStart = 2000;    // low-pass cutoff in Hz, swept through cutoffMiddle to cutoffEnd
    float cutoffMiddle = 2000;
    float cutoffEnd = 2000;
    bool swell = false;          // the level rises and falls in one smooth arch instead
};

void AddNoise(std::vector<float>& buffer, int64_t start, const Noise& noise, SoundRandom& random);

// Scales the buffer so its loudest sample sits at `peak` of full scale, then rounds to
// 16-bit samples. A silent buffer stays silent.
std::vector<int16_t> Finish(const std::vector<float>& buffer, float peak);

}  // namespace kiv::content
