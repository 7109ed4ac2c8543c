/*
 * Renders the sound recipes to 16-bit samples and holds them to measured bounds on length,
 * loudness, edges, loop seam and zero crossings. The tests share one map of samples, keyed by
 * recipe name and filled on first use; the seed test renders again and compares with it. The last
 * two tests take the same samples onward, through registration into the mixer and through a WAV
 * file and back. The mixer outlives a test, so the registration test resets it before and after
 * its work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "content/sounds/music.h"
#include "content/sounds/register_sounds.h"
#include "content/sounds/sound_effects.h"
#include "platform/audio/sound.h"
#include "platform/audio/wav.h"

namespace kiv::content {
namespace {

struct Measure {
    double seconds = 0;
    int peak = 0;
    double rms = 0;  // of full scale
};

Measure MeasureOf(const std::vector<int16_t>& s) {
    Measure m;
    m.seconds = static_cast<double>(s.size()) / platform::kAudioRate;
    double sum = 0;
    for (int16_t v : s) {
        m.peak = std::max(m.peak, std::abs(static_cast<int>(v)));
        sum += static_cast<double>(v) * v;
    }
    // An empty clip would divide 0 by 0, so it counts as silence. For {16384, -16384} the mean
    // square is 16384 squared, which gives an rms of 0.5.
    m.rms = s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
    return m;
}

// Made once: every test reads the same samples.
const std::map<std::string, std::vector<int16_t>>& Made() {
    // The first caller fills the static. Two recipes with one name would share an entry, the later
    // replacing the earlier.
    static const auto made = [] {
        std::map<std::string, std::vector<int16_t>> m;
        for (const SoundRecipe& r : SoundRecipes()) m[r.name] = r.make(r.seed);
        return m;
    }();
    return made;
}

struct Expectation {
    const char* name;
    double minSeconds, maxSeconds;
    double minRms;
};

// Lengths a player would accept for each, and a floor under which it would be inaudible.
const Expectation kExpected[] = {
    {"tap", 0.03, 0.15, 0.02},       {"correct", 0.3, 1.0, 0.05},      {"wrong", 0.25, 0.8, 0.05},
    {"win", 0.8, 2.5, 0.05},         {"tick", 0.02, 0.12, 0.02},       {"whoosh", 0.15, 0.6, 0.03},
    {"music_lobby", 8, 20, 0.04},    {"music_game", 8, 20, 0.04},
};

TEST(SoundsTest, EveryNamedSoundHasAFittingLengthIsAudibleAndNeverClips) {
    // Equal counts, together with a lookup of the eight distinct names below, mean that no recipe
    // lacks an expectation and no name is used twice.
    ASSERT_EQ(SoundRecipes().size(), std::size(kExpected));
    for (const Expectation& e : kExpected) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(Made().contains(e.name));
        const Measure m = MeasureOf(Made().at(e.name));
        EXPECT_GE(m.seconds, e.minSeconds);
        EXPECT_LE(m.seconds, e.maxSeconds);
        EXPECT_GE(m.rms, e.minRms);
        // With integer division the accepted peaks run from 8192 to 24575.
        EXPECT_GT(m.peak, 32767 / 4);
        EXPECT_LE(m.peak, 32767 * 3 / 4);  // headroom for several at once in the mixer
    }
}

TEST(SoundsTest, EffectsStartAndEndAtSilence) {
    for (const SoundRecipe& r : SoundRecipes()) {
        if (r.music) continue;
        SCOPED_TRACE(r.name);
        const std::vector<int16_t>& s = Made().at(r.name);
        EXPECT_LE(std::abs(s.front()), 328);  // 1% of full scale: no click
        EXPECT_LE(std::abs(s.back()), 328);
    }
}

TEST(SoundsTest, TheSameSeedGivesTheSameSamplesAndAnotherSeedOthers) {
    for (const SoundRecipe& r : SoundRecipes()) {
        SCOPED_TRACE(r.name);
        // A fresh render must match the stored one, so a recipe may not carry state from one call
        // to the next. One that ignored its seed would fail the second check.
        EXPECT_EQ(r.make(r.seed), Made().at(r.name));
        EXPECT_NE(r.make(r.seed + 1), Made().at(r.name));
    }
}

TEST(SoundsTest, MusicJoinsItsEndToItsStartLikeAnyOtherPairOfSamples) {
    for (const char* name : {"music_lobby", "music_game"}) {
        SCOPED_TRACE(name);
        const std::vector<int16_t>& s = Made().at(name);
        // The jump from the last sample back to the first may be no larger than the largest jump
        // inside the clip: with inner steps up to 900, a seam of 901 fails.
        int largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
        // No long silence inside: every half second has something playing.
        const size_t half = platform::kAudioRate / 2;
        // The windows do not overlap, and a tail shorter than half a second is not measured: 8.3
        // seconds give 16 windows and leave 0.3.
        for (size_t at = 0; at + half <= s.size(); at += half) {
            const std::vector<int16_t> part(s.begin() + static_cast<std::ptrdiff_t>(at),
                                            s.begin() + static_cast<std::ptrdiff_t>(at + half));
            EXPECT_GT(MeasureOf(part).rms, 0.01) << "at " << at;
        }
    }
}

double CrossingsPerSecond(const std::vector<int16_t>& s) {
    int crossings = 0;
    // A sample of 0 counts as positive, so 5, 0, -5 is one crossing.
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings / (static_cast<double>(s.size()) / platform::kAudioRate);
}

// A pure tone crosses zero twice a cycle, so the limits of 800, 1200 and 2500 correspond to 400,
// 600 and 1250 Hz.
TEST(SoundsTest, TheWrongBuzzIsLowAndTheChimesAndTicksAreHigh) {
    EXPECT_LT(CrossingsPerSecond(Made().at("wrong")), 800);
    EXPECT_GT(CrossingsPerSecond(Made().at("correct")), 1200);
    EXPECT_GT(CrossingsPerSecond(Made().at("tick")), 2500);
    EXPECT_LT(MeasureOf(Made().at("tick")).seconds, MeasureOf(Made().at("correct")).seconds);
}

TEST(SoundsTest, RegisterSoundsAddsEveryNameToTheEngine) {
    platform::SoundMixer().Reset();
    RegisterSounds();
    for (const SoundRecipe& r : SoundRecipes()) {
        const platform::ClipId id = platform::FindClip(r.name);
        ASSERT_TRUE(id) << r.name;
        EXPECT_EQ(platform::SoundMixer().ClipFrames(id), static_cast<int>(Made().at(r.name).size())) << r.name;
    }

    platform::PlayMusic("music_lobby");
    EXPECT_EQ(platform::SoundMixer().CurrentMusic(), "music_lobby");
    platform::PlaySound("tap");
    // The vector starts out zeroed, so a peak above 0 can come only from what Mix writes.
    std::vector<int16_t> out(2048);
    platform::SoundMixer().Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_GT(MeasureOf(out).peak, 0);
    platform::SoundMixer().Reset();
}

// KIV_SOUND_DUMP_DIR=folder writes every sound there as a WAV file, to measure or listen to.
TEST(SoundsTest, SoundsSurviveAWavFile) {
    std::filesystem::path dir = ::testing::TempDir();
    const char* dump = std::getenv("KIV_SOUND_DUMP_DIR");
    // getenv gives null for an unset variable; an empty one is treated the same way, here and
    // below.
    if (dump && *dump) dir = dump;
    for (const SoundRecipe& r : SoundRecipes()) {
        if (!(dump && *dump) && std::string(r.name) != "win") continue;
        // The process id keeps test runs side by side from writing over each other's temporary
        // file.
        const std::string file = dump && *dump ? std::string(r.name) + ".wav"
                                               : "kiv_" + std::string(r.name) + "_" + std::to_string(getpid()) + ".wav";
        const std::string path = (dir / file).string();
        ASSERT_TRUE(platform::WriteWavFile(path, Made().at(r.name)));
        const auto back = platform::ReadWavFile(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->rate, platform::kAudioRate);
        EXPECT_EQ(back->samples, Made().at(r.name));
        if (!(dump && *dump)) std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace kiv::content
