/*
 * Composes eight bars of music from a seed. A Style holds the tempo and the tables to choose from;
 * Compose picks a key and a chord progression, mixes pads, bass and an optional arpeggio into one
 * float buffer, then adds the melody from ComposeMelody over the same progression and lets Finish
 * make the samples. Pitches stay scale steps until ScalePitch turns them into note numbers. The
 * choices draw on one SoundRandom in turn, so an added, removed or moved draw changes what follows
 * for the same seed.
 */
#include "content/sounds/music.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "content/sounds/synth.h"

namespace kiv::content {
namespace {

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr int kEighthsPerBar = kBeatsPerBar * 2;

// A rhythm for one bar in eighths; a negative length is a rest. Each sums to a bar.
using Rhythm = std::array<int, 4>;

// barsPerChord must divide kBars. With 2 the four chords fill the eight bars once, with 1 they go
// round twice.
struct Style {
    int beatFrames;
    int barsPerChord;
    bool sevenths;  // the pads add the chord's seventh
    bool arpeggio;
    float padAttack;
    std::span<const std::array<int, 4>> progressions;  // scale degrees, 0 = the key's chord
    std::span<const Rhythm> rhythms;
    std::span<const Rhythm> endings;  // the last bar's rhythm
};

constexpr std::array<std::array<int, 4>, 4> kLobbyProgressions = {{{0, 5, 3, 4}, {0, 3, 5, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}}};
constexpr std::array<std::array<int, 4>, 4> kGameProgressions = {{{0, 4, 5, 3}, {0, 5, 3, 4}, {3, 4, 2, 5}, {0, 2, 3, 4}}};
// Unused places are zero, which ends the bar early in ComposeMelody: {3, 1, 4} is three notes, and
// {4, -2, 2} is a note, a rest of two eighths and a note.
constexpr std::array<Rhythm, 8> kLobbyRhythms = {{{4, 4}, {6, 2}, {3, 1, 4}, {2, 2, 4}, {8}, {4, 2, 2}, {2, 6}, {4, -2, 2}}};
constexpr std::array<Rhythm, 3> kLobbyEndings = {{{8}, {4, 4}, {6, -2}}};
constexpr std::array<Rhythm, 8> kGameRhythms = {
    {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, -2, 2, 2}, {4, 2, 2}, {-2, 2, 2, 2}, {2, 2, 4}, {3, 3, 2}, {-4, 2, 2}}};
constexpr std::array<Rhythm, 3> kGameEndings = {{{4, 4}, {2, 2, 4}, {6, -2}}};

// The pitch of a step of the key's major scale; steps past 6 climb octaves.
int ScalePitch(int root, int step) {
    // Rounds down for negative steps too, so the index stays in 0 to 6: step -1 gives octave -1,
    // index 6 and root - 1; step 9 gives octave 1, index 2 and root + 16.
    const int octave = step >= 0 ? step / 7 : -((6 - step) / 7);
    return root + 12 * octave + kMajor[static_cast<size_t>(step - 7 * octave)];
}

// Counts scale steps above the chord's root within one octave, so 0, 2 and 4 are root, third and
// fifth. The extra + 7 keeps the remainder from going negative when step is below degree.
bool IsChordTone(int step, int degree, bool seventh) {
    const int d = ((step - degree) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4 || (seventh && d == 6);
}

// Melody steps stay between the tonic an octave up and the third two octaves up.
constexpr int kMelodyLow = 7, kMelodyHigh = 16;

// Searches down and up within the melody range and takes the nearer hit. For from = 10 and degree
// 0 it finds 9 and 11 and tosses a coin. If from is already a chord tone both searches stay there,
// and the coin is still drawn though it changes nothing.
int NearestChordTone(int from, int degree, SoundRandom& random) {
    int below = from, above = from;
    while (below > kMelodyLow && !IsChordTone(below, degree, false)) --below;
    while (above < kMelodyHigh && !IsChordTone(above, degree, false)) ++above;
    const bool belowOk = IsChordTone(below, degree, false);
    const bool aboveOk = IsChordTone(above, degree, false);
    if (belowOk && aboveOk) {
        if (from - below == above - from) return random.Below(2) ? above : below;
        return from - below < above - from ? below : above;
    }
    // A search that stopped at the edge of the range may have found no chord tone: from 16 with
    // degree 3, up fails and down gives 14.
    return belowOk ? below : above;
}

int StepFrom(int from, SoundRandom& random) {
    const int roll = random.Below(10);
    int size = roll < 7 ? 1 : (roll < 9 ? 2 : 0);
    int dir = random.Below(2) ? 1 : -1;
    // Lean back towards the middle of the range near its edges.
    if (from - kMelodyLow < 2) dir = 1;
    if (kMelodyHigh - from < 2) dir = -1;
    return std::clamp(from + dir * size, kMelodyLow, kMelodyHigh);
}

struct MelodyNote {
    int eighth;  // from the start of the piece
    int length;  // eighths
    int step;
};

std::vector<MelodyNote> ComposeMelody(const Style& style, const std::array<int, 4>& progression,
                                      SoundRandom& random) {
    auto degreeOfBar = [&](int bar) { return progression[static_cast<size_t>((bar / style.barsPerChord) % 4)]; };
    std::array<Rhythm, kBars> rhythm{};
    for (int bar = 0; bar < 4; ++bar) rhythm[static_cast<size_t>(bar)] = style.rhythms[static_cast<size_t>(random.Below(static_cast<int>(style.rhythms.size())))];
    // The second phrase answers the first: the same rhythms, then a closing bar.
    for (int bar = 4; bar < 7; ++bar) rhythm[static_cast<size_t>(bar)] = rhythm[static_cast<size_t>(bar - 4)];
    rhythm[7] = style.endings[static_cast<size_t>(random.Below(static_cast<int>(style.endings.size())))];

    std::vector<MelodyNote> notes;
    std::vector<int> firstPhrase;  // the steps of bars 0..2, reused where the chords repeat
    int step = NearestChordTone(9 + random.Below(3), degreeOfBar(0), random);
    size_t reuse = 0;
    for (int bar = 0; bar < kBars; ++bar) {
        const int degree = degreeOfBar(bar);
        // Bars 4 to 6 reuse the pitches of bars 0 to 2 only over the same chord. With one bar per
        // chord that holds for all three; the lobby's progressions have four different chords of
        // two bars, so there just the rhythm returns.
        const bool repeatChords = bar >= 4 && bar < 7 && degree == degreeOfBar(bar - 4);
        int at = 0;
        for (int length : rhythm[static_cast<size_t>(bar)]) {
            if (length == 0) break;
            if (length > 0) {
                if (repeatChords && reuse < firstPhrase.size()) {
                    step = firstPhrase[reuse];
                } else if (at % 4 == 0 || bar == kBars - 1) {
                    // Mostly move to a neighbouring chord tone rather than strike the same one again.
                    step = NearestChordTone(random.Below(4) == 0 ? step : StepFrom(step, random), degree, random);
                } else {
                    // Notes away from the start of a half bar may pass between chord tones; those
                    // on it and the whole closing bar rest on the chord.
                    step = StepFrom(step, random);
                }
                if (bar < 3) firstPhrase.push_back(step);
                // Counts even when the pitch was not reused, so the index keeps pace with the
                // notes; it works because these bars copy the rhythms of bars 0 to 2.
                if (bar >= 4 && bar < 7) ++reuse;
                notes.push_back({bar * kEighthsPerBar + at, length, step});
            }
            at += std::abs(length);
        }
    }
    return notes;
}

std::vector<int16_t> Compose(const Style& style, uint32_t seed) {
    SoundRandom random(seed);
    const int eighth = style.beatFrames / 2;
    const int barFrames = style.beatFrames * kBeatsPerBar;
    std::vector<float> b(static_cast<size_t>(barFrames) * kBars);
    const float beatSeconds = static_cast<float>(style.beatFrames) / kRate;

    constexpr std::array<int, 4> kKeys = {60, 62, 64, 65};
    const int root = kKeys[static_cast<size_t>(random.Below(4))];
    const auto& progression = style.progressions[static_cast<size_t>(random.Below(static_cast<int>(style.progressions.size())))];
    const int chords = kBars / style.barsPerChord;
    const float chordSeconds = beatSeconds * kBeatsPerBar * static_cast<float>(style.barsPerChord);

    for (int c = 0; c < chords; ++c) {
        const int degree = progression[static_cast<size_t>(c % 4)];
        const int64_t start = static_cast<int64_t>(c) * barFrames * style.barsPerChord;

        // Pads: the chord in close position around the key's root.
        const int tones = style.sevenths ? 4 : 3;
        for (int t = 0; t < tones; ++t) {
            // Stacks thirds on the degree; the loops below then fold each tone into root - 7 to
            // root + 5. Degree 4 gives +7, +11 and +14, which become -5, -1 and +2, so successive
            // chords stay close together.
            int pitch = ScalePitch(root, degree + 2 * t);
            while (pitch < root - 7) pitch += 12;
            while (pitch > root + 5) pitch -= 12;
            Tone pad;
            pad.frequency = MidiToHz(static_cast<float>(pitch));
            pad.hold = chordSeconds;
            pad.level = t == 3 ? 0.07f : 0.11f;
            pad.attack = style.padAttack;
            pad.decay = 0.15f;
            pad.release = 0.9f;
            pad.partials = {Partial{1, 1, 0}, Partial{2, 0.18f, 0.4f}, Partial{3, 0.05f, 0.8f}};
            pad.partialCount = 3;
            AddTone(b, start, pad, true);
        }

        // Bass: the chord's root, on every half bar (lobby) or beat (game), with the fifth
        // between roots in the game.
        const int bassEvery = style.arpeggio ? 1 : 2;
        const int beats = kBeatsPerBar * style.barsPerChord;
        for (int beat = 0; beat < beats; beat += bassEvery) {
            int pitch = ScalePitch(root, degree) - 24;
            // Seven semitones make a fifth that fits the key for the degrees used here, 0 to 5; on
            // degree 6 it would leave the scale.
            if (style.arpeggio && beat % 2 == 1) pitch += 7;
            Tone bass;
            bass.frequency = MidiToHz(static_cast<float>(pitch));
            bass.hold = beatSeconds * static_cast<float>(bassEvery) * 0.9f;
            bass.level = 0.32f * random.Uniform(0.9f, 1.0f);
            bass.attack = 0.012f;
            bass.decay = 1.6f;
            bass.release = 0.12f;
            bass.partials = {Partial{1, 1, 0}, Partial{2, 0.3f, 2}};
            bass.partialCount = 2;
            AddTone(b, start + static_cast<int64_t>(beat) * style.beatFrames, bass, true);
        }

        // Arpeggio: chord tones rising and falling an octave above the pads, in eighths.
        if (style.arpeggio) {
            constexpr std::array<int, 8> kShape = {0, 1, 2, 3, 4, 3, 2, 1};
            const int eighths = beats * 2;
            for (int e = 0; e < eighths; ++e) {
                const int k = kShape[static_cast<size_t>(e % 8)];
                Tone pluck;
                // k % 3 picks the chord tone and k / 3 the octave: k = 4 is the third, seven steps
                // higher.
                pluck.frequency = MidiToHz(static_cast<float>(ScalePitch(root, degree + 2 * (k % 3) + 7 * (k / 3))));
                pluck.hold = beatSeconds * 0.5f;
                pluck.level = (e % 2 == 0 ? 0.11f : 0.08f) * random.Uniform(0.9f, 1.0f);
                pluck.attack = 0.004f;
                pluck.decay = 7;
                pluck.release = 0.1f;
                pluck.partials = {Partial{1, 1, 0}, Partial{2, 0.2f, 8}};
                pluck.partialCount = 2;
                AddTone(b, start + static_cast<int64_t>(e) * eighth, pluck, true);
            }
        }
    }

    // The whole melody is composed before the loop starts, so its draws come before those for the
    // note levels.
    for (const MelodyNote& n : ComposeMelody(style, progression, random)) {
        Tone lead;
        lead.frequency = MidiToHz(static_cast<float>(ScalePitch(root, n.step)));
        lead.hold = beatSeconds * 0.5f * static_cast<float>(n.length) * 0.92f;
        lead.level = 0.26f * random.Uniform(0.85f, 1.0f);
        lead.attack = 0.012f;
        lead.decay = style.arpeggio ? 1.8f : 1.1f;
        lead.release = 0.22f;
        lead.wave = Wave::Triangle;
        AddTone(b, static_cast<int64_t>(n.eighth) * eighth, lead, true);
    }
    return Finish(b, 0.5f);
}

}  // namespace

// Eight bars make 32 beats of half a second, so the piece lasts 16 seconds.
std::vector<int16_t> MakeLobbyMusic(uint32_t seed) {
    const Style style{.beatFrames = 11025,  // 120 beats a minute, chords of two bars
                      .barsPerChord = 2,
                      .sevenths = true,
                      .arpeggio = false,
                      .padAttack = 0.5f,
                      .progressions = kLobbyProgressions,
                      .rhythms = kLobbyRhythms,
                      .endings = kLobbyEndings};
    return Compose(style, seed);
}

// With one bar per chord the progression runs twice, so the melody's second phrase can repeat the
// pitches of the first.
std::vector<int16_t> MakeGameMusic(uint32_t seed) {
    const Style style{.beatFrames = 10290,  // about 129 beats a minute
                      .barsPerChord = 1,
                      .sevenths = false,
                      .arpeggio = true,
                      .padAttack = 0.25f,
                      .progressions = kGameProgressions,
                      .rhythms = kGameRhythms,
                      .endings = kGameEndings};
    return Compose(style, seed);
}

}  // namespace kiv::content
