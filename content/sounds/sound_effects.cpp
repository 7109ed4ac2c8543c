/*
 * Each generator sizes a float buffer, mixes enveloped tones and sometimes filtered noise into it
 * at frame offsets, then lets Finish scale the sum to a chosen peak. Levels within one sound
 * therefore matter only relative to each other, and the final peak sets how loud the clip is. A
 * single SoundRandom per call supplies the variation, so adding, removing or reordering draws
 * changes what a given seed sounds like.
 */
#include "content/sounds/sound_effects.h"

#include "content/sounds/synth.h"

namespace kiv::content {
namespace {

// A struck, bell-like tone: the fundamental with a few quickly fading overtones.
Tone Bell(float frequency, float hold, float level) {
    Tone t;
    t.frequency = frequency;
    t.hold = hold;
    t.level = level;
    t.attack = 0.003f;
    t.decay = 5;
    t.release = 0.08f;
    // A partial's decay adds to the tone's own, so with decay 5 the fundamental fades at 5 per
    // second and the top partial at 5 + 20 = 25, leaving a nearly pure tone ringing.
    t.partials = {Partial{1, 1, 0}, Partial{2, 0.35f, 6}, Partial{3, 0.12f, 12}, Partial{4.2f, 0.05f, 20}};
    t.partialCount = 4;
    return t;
}

}  // namespace

std::vector<int16_t> MakeTapSound(uint32_t seed) {
    SoundRandom random(seed);
    // Hold plus release is 0.065 s, so the tone reaches silence just before this 0.07 s buffer
    // ends.
    std::vector<float> b(static_cast<size_t>(Frames(0.07f)));
    Tone t;
    t.frequency = random.Uniform(980, 1120);
    t.hold = 0.05f;
    t.level = 1;
    t.attack = 0.001f;
    t.decay = 55;
    t.release = 0.015f;
    // Over the tone's 0.065 s this lowers the pitch by about 0.08 octave, close to a semitone.
    t.glide = -1.2f;
    t.partials = {Partial{1, 1, 0}, Partial{2.01f, 0.25f, 60}};
    t.partialCount = 2;
    AddTone(b, 0, t);
    AddNoise(b, 0, Noise{.seconds = 0.008f, .level = 0.35f, .attack = 0.0005f, .release = 0.006f,
                         .cutoffStart = 5000, .cutoffMiddle = 4000, .cutoffEnd = 3000},
             random);
    return Finish(b, 0.55f);
}

std::vector<int16_t> MakeTickSound(uint32_t seed) {
    SoundRandom random(seed);
    std::vector<float> b(static_cast<size_t>(Frames(0.06f)));
    Tone t;
    t.frequency = random.Uniform(1700, 1850);
    t.hold = 0.045f;
    t.level = 1;
    t.attack = 0.0005f;
    t.decay = 80;
    t.release = 0.01f;
    t.partials = {Partial{1, 1, 0}, Partial{2.76f, 0.45f, 70}, Partial{5.4f, 0.15f, 120}};
    t.partialCount = 3;
    AddTone(b, 0, t);
    // Three equal cutoffs keep the filter still for the whole burst.
    AddNoise(b, 0, Noise{.seconds = 0.004f, .level = 0.5f, .attack = 0.0003f, .release = 0.003f,
                         .cutoffStart = 6000, .cutoffMiddle = 6000, .cutoffEnd = 6000},
             random);
    return Finish(b, 0.6f);
}

std::vector<int16_t> MakeCorrectSound(uint32_t seed) {
    SoundRandom random(seed);
    // Below(3) gives 0, 1 or 2, so the base note is 78, 79 or 80.
    const float base = 79 + static_cast<float>(random.Below(3)) - 1;  // around G5
    // A rising major arpeggio, sometimes with the octave on top.
    const float steps[] = {0, 4, 7, 12};
    const int notes = 3 + random.Below(2);
    const float gap = random.Uniform(0.065f, 0.08f);
    // The last note lasts 0.4 + 0.08 = 0.48 s, which the 0.55 s tail must cover. Four notes with a
    // 0.07 s gap start the last at 0.21 s and end it at 0.69 s, inside 0.76 s.
    std::vector<float> b(static_cast<size_t>(Frames(gap * static_cast<float>(notes - 1) + 0.55f)));
    for (int i = 0; i < notes; ++i) {
        const bool last = i == notes - 1;
        Tone t = Bell(MidiToHz(base + steps[i]), last ? 0.4f : 0.12f, last ? 1.0f : 0.75f);
        AddTone(b, Frames(gap * static_cast<float>(i)), t);
    }
    return Finish(b, 0.65f);
}

std::vector<int16_t> MakeWrongSound(uint32_t seed) {
    SoundRandom random(seed);
    const float f = random.Uniform(140, 160);
    std::vector<float> b(static_cast<size_t>(Frames(0.42f)));
    for (int pulse = 0; pulse < 2; ++pulse) {
        // Two slightly detuned square-ish tones beat against each other: a buzz, kept soft
        // by stopping at the seventh harmonic.
        for (float detune : {1.0f, 1.035f}) {
            Tone t;
            // With f at 150 the pair lies about 5 Hz apart and beats at that rate. The second
            // pulse is 6 % lower.
            t.frequency = f * detune * (pulse == 0 ? 1.0f : 0.94f);
            t.hold = 0.13f;
            t.level = 0.5f;
            t.attack = 0.006f;
            t.decay = 4;
            t.release = 0.04f;
            t.glide = -0.4f;
            t.partials = {Partial{1, 1, 0}, Partial{3, 0.33f, 4}, Partial{5, 0.2f, 8}, Partial{7, 0.14f, 12}};
            t.partialCount = 4;
            AddTone(b, Frames(0.2f * static_cast<float>(pulse)), t);
        }
    }
    return Finish(b, 0.6f);
}

std::vector<int16_t> MakeWinSound(uint32_t seed) {
    SoundRandom random(seed);
    const float root = 72 + static_cast<float>(random.Below(3)) - 1;  // around C5
    const float gap = random.Uniform(0.1f, 0.12f);
    const float run[] = {0, 4, 7, 12};
    // The chord and bass start after four gaps and last 0.9 + 0.3 = 1.2 s, so 1.3 s leaves room
    // for their full release.
    std::vector<float> b(static_cast<size_t>(Frames(gap * 4 + 1.3f)));
    for (int i = 0; i < 4; ++i) {
        Tone t = Bell(MidiToHz(root + run[i]), gap * 0.9f, 0.7f);
        t.wave = Wave::Triangle;
        t.decay = 3;
        AddTone(b, Frames(gap * static_cast<float>(i)), t);
    }
    // The held chord: root, third, fifth and octave, with the bass an octave below.
    const int64_t chordAt = Frames(gap * 4);
    for (float step : {0.0f, 4.0f, 7.0f, 12.0f}) {
        Tone t = Bell(MidiToHz(root + step), 0.9f, 0.55f);
        t.decay = 2.2f;
        t.release = 0.3f;
        t.frequency *= 1 + random.Uniform(-0.002f, 0.002f);  // a touch of chorus
        AddTone(b, chordAt, t);
    }
    Tone bass = Bell(MidiToHz(root - 12), 0.9f, 0.6f);
    bass.decay = 2;
    bass.release = 0.3f;
    // Only the first two of Bell's partials are rendered; the other entries stay in the array
    // unused.
    bass.partialCount = 2;
    AddTone(b, chordAt, bass);
    Tone sparkle = Bell(MidiToHz(root + 24 + 4), 0.3f, 0.25f);
    AddTone(b, chordAt + Frames(0.05f), sparkle);
    return Finish(b, 0.7f);
}

std::vector<int16_t> MakeWhooshSound(uint32_t seed) {
    SoundRandom random(seed);
    const float seconds = random.Uniform(0.3f, 0.36f);
    std::vector<float> b(static_cast<size_t>(Frames(seconds)));
    // The middle cutoff is drawn while this argument is built, after the duration and before
    // AddNoise takes its samples from the same source. The swell peaks halfway, just where the
    // cutoff is highest.
    AddNoise(b, 0,
             Noise{.seconds = seconds, .level = 1, .cutoffStart = 300, .cutoffMiddle = random.Uniform(2200, 2800),
                   .cutoffEnd = 500, .swell = true},
             random);
    return Finish(b, 0.35f);
}

}  // namespace kiv::content
