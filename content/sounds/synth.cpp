/*
 * Tones are rendered one partial at a time, each with its own table-driven oscillator and
 * envelope, through a frame walker that deals with wrapping and clipping. Noise passes random
 * samples through a swept low-pass filter. Both add to what the buffer already holds, so layers
 * may exceed full scale until Finish measures the loudest sample and converts the mix to 16 bits.
 */
#include "content/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kiv::content {
namespace {

// Tied to kFracBits: the oscillator takes its index from the top 12 bits of the phase, which fits
// exactly 4096 entries.
constexpr int kTableSize = 4096;

// One cycle of a sine, with a guard entry so interpolation never wraps.
const std::array<float, kTableSize + 1>& SineTable() {
    // Built on the first call and shared by every oscillator after that.
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
        return t;
    }();
    return table;
}

// An oscillator whose phase is a 32-bit fraction of a cycle, so it wraps by itself.
struct Oscillator {
    const std::array<float, kTableSize + 1>* table;
    uint32_t phase = 0;
    uint32_t step = 0;

    static constexpr int kFracBits = 32 - 12;  // 4096 = 2^12 table entries
    static constexpr float kFracScale = 1.0f / static_cast<float>(1u << kFracBits);

    static uint32_t StepFor(double cyclesPerFrame) {
        // The argument must be at least 0 and below 1, or the conversion is undefined; AddTone
        // keeps it under 0.5. A quarter cycle per frame gives 0x40000000.
        return static_cast<uint32_t>(cyclesPerFrame * 4294967296.0);
    }
    float Sine() const {
        // The top 12 bits pick the entry and the low 20 bits the position between it and the next.
        // At index 4095 the neighbour is the guard entry.
        const uint32_t i = phase >> kFracBits;
        const float f = static_cast<float>(phase & ((1u << kFracBits) - 1)) * kFracScale;
        const float a = (*table)[i];
        return a + ((*table)[i + 1] - a) * f;
    }
    float Triangle() const {
        // 0 at phase 0, 1 at a quarter, -1 at three quarters, like the sine.
        const float p = static_cast<float>(phase + 0x40000000u) * (1.0f / 4294967296.0f);
        return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    }
};

// Calls f(sample) for `count` frames of the buffer from `start` on: past the end they
// continue at the beginning (wrap) or stop.
template <class F>
void ForFrames(std::vector<float>& buffer, int64_t start, int64_t count, bool wrap, F&& f) {
    // Works in contiguous runs: with 100 frames, start 90, count 30 and wrap, it covers 90 to 99
    // and then 0 to 19.
    const int64_t size = static_cast<int64_t>(buffer.size());
    while (count > 0) {
        if (start >= size) {
            // Stopping here leaves the callback's state where it was. In AddTone that goes
            // unheard, as the release starts later still and is cut too.
            if (!wrap) return;
            start %= size;
        }
        int64_t n = std::min(count, size - start);
        if (start < 0) {  // frames before the buffer are skipped, their state still advances
            const int64_t skip = std::min(count, -start);
            float scratch = 0;
            for (int64_t i = 0; i < skip; ++i) f(scratch);
            start += skip;
            count -= skip;
            continue;
        }
        float* out = buffer.data() + start;
        for (int64_t i = 0; i < n; ++i) f(out[i]);
        start += n;
        count -= n;
    }
}

}  // namespace

SoundRandom::SoundRandom(uint64_t seed) {
    // From zero, the first step leaves just the additive constant in the state. The seed is added
    // to that, and the second step mixes it in before any number is handed out.
    _state = 0;
    Next();
    _state += seed + 0x853c49e6748fea9bULL;
    Next();
}

uint32_t SoundRandom::Next() {
    const uint64_t old = _state;
    _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // With rot 0 the mask turns a shift by 32, undefined for a 32-bit value, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int SoundRandom::Below(int n) {
    // This path consumes no random number, so later draws do not move.
    if (n <= 1) return 0;
    // The high half of the product scales the draw into range: 0x80000000 with n = 3 gives 1.
    return static_cast<int>((static_cast<uint64_t>(Next()) * static_cast<uint64_t>(n)) >> 32);
}

float SoundRandom::Uniform(float lo, float hi) {
    // Keeps 24 bits, which a float holds exactly, so unit cannot round up to 1.
    const float unit = static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * unit;
}

float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

void AddTone(std::vector<float>& buffer, int64_t start, const Tone& tone, bool wrap) {
    // An empty buffer would make the wrapping step in ForFrames divide by zero.
    if (buffer.empty()) return;
    const int attack = std::max(1, Frames(tone.attack));
    // Stretches a short hold to the attack's length so the release does not cut off the rise.
    const int hold = std::max(attack, Frames(tone.hold));
    const int release = std::max(1, Frames(tone.release));
    const float glideStep = tone.glide == 0 ? 1.0f : std::exp2(tone.glide / kRate);
    const int count = std::clamp(tone.partialCount, 1, static_cast<int>(tone.partials.size()));
    const bool sine = tone.wave == Wave::Sine;

    for (int p = 0; p < count; ++p) {
        const Partial& partial = tone.partials[static_cast<size_t>(p)];
        double cycles = static_cast<double>(tone.frequency) * partial.ratio / kRate;
        if (cycles <= 0 || cycles >= 0.5) continue;  // above half the rate it would only alias
        Oscillator osc{&SineTable(), 0, Oscillator::StepFor(cycles)};
        // Decay is an exponent per second: a combined 5 leaves e^-5, about 0.7 % of the level,
        // after one second.
        const float fade = std::exp(-(tone.decay + partial.decay) / kRate);
        float gain = tone.level * partial.level;
        float ramp = 0;
        const float rampStep = 1.0f / static_cast<float>(attack);
        float env = 0;

        auto next = [&]() {
            const float v = sine ? osc.Sine() : osc.Triangle();
            osc.phase += osc.step;
            if (glideStep != 1.0f) {
                cycles *= glideStep;
                // The cap stops a rising glide below half the rate, the limit checked before the
                // partial started.
                osc.step = Oscillator::StepFor(std::min(cycles, 0.499));
            }
            return v;
        };
        // Attack and hold: a linear rise, then the exponential fading.
        ForFrames(buffer, start, hold, wrap, [&](float& out) {
            // The ramp starts at 0, so the first frame is silent, while gain already fades during
            // the attack. The last env is kept for the release to start from.
            env = gain * ramp;
            ramp = std::min(1.0f, ramp + rampStep);
            gain *= fade;
            out += next() * env;
        });
        // Release: a straight line from where the hold left off down to silence.
        const float fall = env / static_cast<float>(release);
        ForFrames(buffer, start + hold, release, wrap, [&](float& out) {
            // Falling before use brings the last frame to zero; the max catches rounding that
            // would carry it below.
            env -= fall;
            out += next() * std::max(env, 0.0f);
        });
    }
}

void AddNoise(std::vector<float>& buffer, int64_t start, const Noise& noise, SoundRandom& random) {
    const int total = std::max(1, Frames(noise.seconds));
    const int attack = std::max(1, Frames(noise.attack));
    const int release = std::clamp(Frames(noise.release), 1, total);
    float low1 = 0, low2 = 0;
    for (int i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(total);
        // Two straight sweeps meet at the middle: 300, 2500 and 500 Hz give 1400 Hz a quarter of
        // the way in.
        const float cutoff = t < 0.5f ? noise.cutoffStart + (noise.cutoffMiddle - noise.cutoffStart) * (t * 2)
                                      : noise.cutoffMiddle + (noise.cutoffEnd - noise.cutoffMiddle) * (t * 2 - 1);
        const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kRate);
        // Two equal one-pole stages in series cut the highs more steeply than one would.
        low1 += a * (random.Bipolar() - low1);
        low2 += a * (low1 - low2);
        float env;
        if (noise.swell) {
            env = std::sin(std::numbers::pi_v<float> * t);
            // Squaring the half sine makes the level leave and reach zero with no slope, so the
            // ends have no corner.
            env *= env;
        } else if (i < attack) {
            env = static_cast<float>(i) / static_cast<float>(attack);
        } else if (i >= total - release) {
            env = static_cast<float>(total - i) / static_cast<float>(release);
        } else {
            env = 1;
        }
        const int64_t at = start + i;
        // Frames before the buffer have already drawn noise and moved the filter. Past the end the
        // loop stops drawing, so a cut burst leaves the random source at a different point than a
        // full one.
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(buffer.size())) break;
        buffer[static_cast<size_t>(at)] += low2 * env * noise.level;
    }
}

std::vector<int16_t> Finish(const std::vector<float>& buffer, float peak) {
    float loudest = 0;
    for (float v : buffer) loudest = std::max(loudest, std::fabs(v));
    // A peak of 0.5 with a loudest sample of 2.0 gives a scale of 8191.75, and that sample becomes
    // 16384. Zero for silence avoids dividing by zero.
    const float scale = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
    std::vector<int16_t> out(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(buffer[i] * scale), -32767L, 32767L));
    return out;
}

}  // namespace kiv::content
