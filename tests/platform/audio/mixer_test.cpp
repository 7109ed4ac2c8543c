/*
 * Checks the mixer sample by sample: the tests load short synthetic clips, start sounds or music,
 * pull mixed 16-bit frames and compare them with values worked out by hand. Time passes for the
 * mixer only through the number of frames asked for, so the tests step over a fade or reach a
 * place in a clip by mixing that many frames. State such as switches, pause, volumes and the log
 * of started sounds is read back between those pulls. The last test mixes on a second thread while
 * the first keeps changing things, which is how the mixer has to work with an audio device.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace platform {
namespace {

std::vector<int16_t> Constant(int frames, int16_t value) { return std::vector<int16_t>(static_cast<size_t>(frames), value); }

// Every sample distinct from its neighbours, so a shifted or repeated read shows.
std::vector<int16_t> Ramp(int frames, int start = 1) {
    // Values run from 1 to 20000 and are never 0, so a ramp sample cannot be mistaken for silence.
    // They climb by 7 a frame, for example 2, 9, 16 from start 1, and begin again from the low end
    // after some 2857 frames.
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>((start + i * 7) % 20000 + 1);
    return s;
}

class MixerTest : public ::testing::Test {
protected:
    // The buffer starts out as -1, so any sample the mixer leaves unwritten shows up, even where
    // silence is expected.
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames), int16_t{-1});
        mixer.Mix(out.data(), frames);
        return out;
    }
    static bool Silent(const std::vector<int16_t>& s) {
        for (int16_t v : s)
            if (v != 0) return false;
        return true;
    }
    Mixer mixer;
};

struct SumCase {
    // The inputs are the constant values of two clips that play together.
    int16_t a, b, expected;
};

TEST_F(MixerTest, TwoSoundsSumAndClipAtTheLimits) {
    const SumCase cases[] = {
        {1000, 2000, 3000},
        {-1200, 200, -1000},
        {30000, 30000, 32767},
        {-30000, -30000, -32768},
        {32767, -32768, -1},
    };
    for (const SumCase& c : cases) {
        // A new mixer for each case, so no sound from the case before is still playing. The sums
        // must be formed in something wider than 16 bits: 30000 + 30000 = 60000 is then held at
        // 32767 and does not wrap round to a negative value.
        Mixer m;
        m.PlaySound(m.AddClip("a", Constant(300, c.a)));
        m.PlaySound(m.AddClip("b", Constant(300, c.b)));
        std::vector<int16_t> out(300);
        m.Mix(out.data(), 300);
        for (int16_t v : out) ASSERT_EQ(v, c.expected) << c.a << " + " << c.b;
    }
}

TEST_F(MixerTest, SoundEndsAfterItsLastSampleAndMixingEmptyIsSilent) {
    EXPECT_TRUE(Silent(Mix(64)));
    const std::vector<int16_t> clip = Ramp(500);
    mixer.PlaySound(mixer.AddClip("r", clip));
    // More frames than the clip has, so a single call has to play the last sample and fill the
    // other 300 with silence.
    const std::vector<int16_t> out = Mix(800);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], clip[static_cast<size_t>(i)]) << i;
    for (int i = 500; i < 800; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(mixer.ActiveSoundCount(), 0);
}

struct VolumeCase {
    float master, sound, voice;
    int16_t expected;  // from a clip of 10000
};

TEST_F(MixerTest, VolumesMultiplyAndAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each factor is held to 0 to 1 before they are multiplied, so 2, 3 and 4 together still give
    // 10000. A NaN counts as 0. In the last case 0.25 x 0.5 = 0.125, which gives 1250.
    const VolumeCase cases[] = {
        {1, 1, 1, 10000},    {0.5f, 1, 1, 5000}, {1, 0.5f, 0.5f, 2500}, {1, 1, 0, 0},
        {0, 1, 1, 0},        {2, 3, 4, 10000},   {-1, 1, 1, 0},         {nan, 1, 1, 0},
        {1, 1, nan, 0},      {0.25f, 0.5f, 1, 1250},
    };
    for (const VolumeCase& c : cases) {
        Mixer m;
        m.SetMasterVolume(c.master);
        m.SetSoundVolume(c.sound);
        m.PlaySound(m.AddClip("c", Constant(100, 10000)), c.voice);
        std::vector<int16_t> out(100);
        m.Mix(out.data(), 100);
        EXPECT_EQ(out[50], c.expected) << c.master << " " << c.sound << " " << c.voice;
    }
}

TEST_F(MixerTest, MusicVolumeLeavesEffectsAloneAndSoundVolumeLeavesMusicAlone) {
    mixer.AddClip("m", Constant(4000, 8000));
    mixer.AddClip("s", Constant(4000, 1000));
    mixer.PlayMusic(std::string_view("m"));
    // The constant music clip must have reached its full 8000 before exact sums can be checked.
    Mix(kMusicStopFadeFrames + 10);  // past the fade-in
    mixer.PlaySound(std::string_view("s"));
    mixer.SetMusicVolume(0.5f);
    // Half of 8000 plus the untouched effect of 1000. The new volume holds within a few frames,
    // for the piece already playing.
    EXPECT_EQ(Mix(10)[5], 4000 + 1000);
    mixer.SetMusicVolume(1);
    mixer.SetSoundVolume(0);
    // The effect is still running but now adds nothing, and the music is back at its full 8000.
    EXPECT_EQ(Mix(10)[5], 8000);
}

TEST_F(MixerTest, SoundsOffSilencesEveryPlayingSoundAtOnceAndOnAgainPlaysNewOnes) {
    const ClipId a = mixer.AddClip("a", Constant(5000, 1000));
    const ClipId b = mixer.AddClip("b", Constant(5000, 2000));
    mixer.PlaySound(a);
    mixer.PlaySound(b);
    EXPECT_EQ(Mix(100)[99], 3000);

    // Switching off ends the voices themselves and does not just turn them down, which is why the
    // count drops to zero before anything is mixed.
    mixer.SetSoundsEnabled(false);
    EXPECT_EQ(mixer.ActiveSoundCount(), 0);
    EXPECT_TRUE(Silent(Mix(100)));
    mixer.PlaySound(a);  // not heard, but logged as muted
    EXPECT_TRUE(Silent(Mix(100)));

    mixer.SetSoundsEnabled(true);
    EXPECT_TRUE(Silent(Mix(100)));  // what was silenced stays silenced
    mixer.PlaySound(b);
    EXPECT_EQ(Mix(100)[0], 2000);

    const std::vector<StartedSound> log = mixer.SoundsStarted();
    // Two sounds before the switch, one while it was off and one after it. Muted starts are logged
    // as well.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].name, "a");
    EXPECT_TRUE(log[2].muted);
    EXPECT_EQ(log[3].name, "b");
    EXPECT_FALSE(log[3].muted);
    EXPECT_EQ(mixer.SoundsStartedCount(), 4);
}

TEST_F(MixerTest, MusicLoopsWithoutASeam) {
    const std::vector<int16_t> clip = Ramp(3000);
    mixer.PlayMusic(mixer.AddClip("m", clip));
    EXPECT_TRUE(mixer.IsMusicPlaying());
    EXPECT_EQ(mixer.CurrentMusic(), "m");
    // Three full passes and 17 frames of a fourth, 9017 in all, so the seam is crossed three times
    // within one call.
    const std::vector<int16_t> out = Mix(3000 * 3 + 17);
    // The first pass fades in; from the second pass on the output is the clip, repeated.
    for (size_t i = 3000; i < out.size(); ++i) ASSERT_EQ(out[i], clip[i % 3000]) << i;
    // Looping is not a new start.
    EXPECT_EQ(mixer.MusicStartCount(), 1);
}

TEST_F(MixerTest, MixingInSmallOrOddPiecesGivesTheSameSamples) {
    const std::vector<int16_t> music = Ramp(2345);
    const std::vector<int16_t> sound = Ramp(999, 5);
    // Plays the same music and effect through a new mixer, asking for the given number of frames
    // at a time. Fades, loop points and ends of sounds must not depend on where a call begins or
    // ends.
    auto run = [&](int piece) {
        Mixer m;
        m.PlayMusic(m.AddClip("m", music));
        m.PlaySound(m.AddClip("s", sound), 0.5f);
        std::vector<int16_t> out(7000);
        // The last piece is cut to what is left: with 257 frames a call, 27 calls give 6939 and
        // the last asks for 61.
        for (size_t at = 0; at < out.size(); at += static_cast<size_t>(piece))
            m.Mix(out.data() + at, static_cast<int>(std::min<size_t>(static_cast<size_t>(piece), out.size() - at)));
        return out;
    };
    const std::vector<int16_t> whole = run(7000);
    // These sizes put the end of the effect at frame 999 and the music's loop at 2345 at different
    // places within a call.
    for (int piece : {1, 77, 256, 257, 1000}) EXPECT_EQ(run(piece), whole) << piece;
}

TEST_F(MixerTest, StartingAnotherPieceCrossFadesToIt) {
    mixer.AddClip("one", Constant(20000, 4000));
    mixer.AddClip("two", Constant(20000, 2000));
    mixer.PlayMusic(std::string_view("one"));
    // The first piece has to be past its own fade-in, or the middle of the cross-fade would not be
    // the plain average.
    Mix(kMusicStopFadeFrames + 1);
    mixer.PlayMusic(std::string_view("two"));
    EXPECT_EQ(mixer.CurrentMusic(), "two");
    const std::vector<int16_t> fade = Mix(kMusicCrossFadeFrames);
    const int16_t middle = fade[kMusicCrossFadeFrames / 2];
    // Halfway through, each piece is at about half its level: 2000 + 1000 = 3000. The tolerance
    // leaves room for rounding and for the exact step of the fade.
    EXPECT_NEAR(middle, (4000 + 2000) / 2, 20);
    // Once the cross-fade is over the old piece adds nothing more.
    EXPECT_EQ(Mix(10)[5], 2000);
    EXPECT_EQ(mixer.MusicStartCount(), 2);
}

TEST_F(MixerTest, StartingTheCurrentPieceAgainDoesNotRestartIt) {
    const std::vector<int16_t> clip = Ramp(6000);
    const ClipId id = mixer.AddClip("m", clip);
    mixer.PlayMusic(id);
    Mix(2000);
    mixer.PlayMusic(id);
    const std::vector<int16_t> out = Mix(10);
    // Playback goes on at frame 2000 with no new fade. A restart would give the beginning of the
    // clip here.
    EXPECT_EQ(out[0], clip[2000]);
    EXPECT_EQ(mixer.MusicStartCount(), 1);
}

TEST_F(MixerTest, MusicOffStopsThePieceAndOnStartsItAgainFromTheTop) {
    const std::vector<int16_t> clip = Ramp(4000);
    mixer.PlayMusic(mixer.AddClip("m", clip));
    Mix(2500);
    mixer.SetMusicEnabled(false);
    EXPECT_FALSE(mixer.IsMusicPlaying());
    // The piece is stopped but remembered, which is what lets switching on start it again.
    EXPECT_EQ(mixer.CurrentMusic(), "m");
    // Lets the fade-out run its course, so that the check for silence starts after it.
    Mix(kMusicStopFadeFrames);
    EXPECT_TRUE(Silent(Mix(5000)));

    mixer.SetMusicEnabled(true);
    EXPECT_TRUE(mixer.IsMusicPlaying());
    const std::vector<int16_t> out = Mix(4000);
    // Output frame i matches clip frame i, so the piece began again at 0 and not at 2500 where it
    // was stopped. The fade-in at the start is left out because its samples are scaled.
    for (int i = kMusicStopFadeFrames; i < 4000; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], clip[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(mixer.MusicStartCount(), 2);
}

TEST_F(MixerTest, MusicChosenWhileOffWaitsForMusicOn) {
    mixer.SetMusicEnabled(false);
    mixer.PlayMusic(mixer.AddClip("m", Constant(3000, 500)));
    EXPECT_FALSE(mixer.IsMusicPlaying());
    EXPECT_EQ(mixer.CurrentMusic(), "m");
    // As long as the clip itself, so music that ran on while switched off would be heard.
    EXPECT_TRUE(Silent(Mix(3000)));
    mixer.SetMusicEnabled(true);
    Mix(kMusicStopFadeFrames);
    // The first frame after the fade-in is at the full level of 500.
    EXPECT_EQ(Mix(1)[0], 500);
}

TEST_F(MixerTest, StopMusicFadesOutAndForgetsThePiece) {
    mixer.PlayMusic(mixer.AddClip("m", Constant(3000, 6000)));
    // Plays past the fade-in, so the fall measured below starts from a steady 6000.
    Mix(2000);
    mixer.StopMusic();
    EXPECT_FALSE(mixer.IsMusicPlaying());
    EXPECT_EQ(mixer.CurrentMusic(), "");
    const std::vector<int16_t> fade = Mix(kMusicStopFadeFrames);
    EXPECT_GT(fade.front(), fade.back());
    EXPECT_TRUE(Silent(Mix(3000)));
    // Switching music off and on restarts a remembered piece, but StopMusic has forgotten this
    // one, so the mixer stays silent.
    mixer.SetMusicEnabled(false);
    mixer.SetMusicEnabled(true);  // nothing to come back to
    EXPECT_TRUE(Silent(Mix(3000)));
}

TEST_F(MixerTest, PauseHoldsEverythingInPlaceAndResumeContinues) {
    const std::vector<int16_t> sound = Ramp(3000, 3);
    const std::vector<int16_t> music = Ramp(5000, 11);
    mixer.PlayMusic(mixer.AddClip("m", music));
    Mix(kMusicStopFadeFrames);
    mixer.PlaySound(mixer.AddClip("s", sound));
    // Leaves the effect at frame 100 and the music 100 frames past its fade-in, the two places the
    // check after the pause starts from.
    Mix(100);

    mixer.PauseAll(true);
    EXPECT_TRUE(mixer.IsPaused());
    // These 4000 frames must not move any voice on. They are more than the effect has left, so an
    // effect that kept running would have ended.
    EXPECT_TRUE(Silent(Mix(4000)));
    mixer.PlaySound(std::string_view("s"));  // dropped: the game is not on screen
    EXPECT_TRUE(mixer.SoundsStarted().back().muted);
    EXPECT_TRUE(mixer.IsMusicPlaying());

    mixer.PauseAll(false);
    const std::vector<int16_t> out = Mix(50);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], std::clamp(sound[100 + i] + music[kMusicStopFadeFrames + 100 + i], -32768, 32767)) << i;
    // Only the effect from before the pause is active; the one asked for during it was not kept
    // for later.
    EXPECT_EQ(mixer.ActiveSoundCount(), 1);
}

TEST_F(MixerTest, TooManySoundsDropTheOldest) {
    const ClipId loud = mixer.AddClip("loud", Constant(1000, 1000));
    const ClipId soft = mixer.AddClip("soft", Constant(1000, 1));
    mixer.PlaySound(loud);
    // One sound more than there are voices in all, so the loud one, started first, has to give
    // way.
    for (int i = 0; i < kMaxSoundVoices; ++i) mixer.PlaySound(soft);
    EXPECT_EQ(mixer.ActiveSoundCount(), kMaxSoundVoices);
    // Each soft voice adds 1, so the sum equals the number of voices. The loud one would have
    // added 1000.
    EXPECT_EQ(Mix(1)[0], kMaxSoundVoices);
}

TEST_F(MixerTest, ClipsAreFoundByNameAndReplacedUnderTheSameId) {
    const ClipId a = mixer.AddClip("a", Constant(10, 1));
    const ClipId b = mixer.AddClip("b", Constant(20, 2));
    EXPECT_NE(a, b);
    EXPECT_EQ(mixer.FindClip("b"), b);
    EXPECT_FALSE(mixer.FindClip("missing"));
    EXPECT_EQ(mixer.ClipName(b), "b");
    EXPECT_EQ(mixer.ClipFrames(b), 20);

    mixer.PlaySound(a);  // plays the old samples to its end
    // The new samples go under the old id, so ids held elsewhere stay valid, while the voice
    // already playing keeps the samples it started with.
    EXPECT_EQ(mixer.AddClip("a", Constant(30, 5)), a);
    EXPECT_EQ(mixer.ClipFrames(a), 30);
    EXPECT_EQ(Mix(1)[0], 1);
    mixer.PlaySound(a);
    // The old voice is at the second of its 10 frames and still gives 1; the new one starts with
    // the replaced samples and gives 5.
    EXPECT_EQ(Mix(1)[0], 1 + 5);

    // Unknown ids and names are ignored and not logged.
    const int started = mixer.SoundsStartedCount();
    mixer.PlaySound(ClipId{});
    mixer.PlaySound(ClipId{99});
    mixer.PlaySound(std::string_view("missing"));
    mixer.PlayMusic(ClipId{99});
    EXPECT_EQ(mixer.SoundsStartedCount(), started);
    EXPECT_FALSE(mixer.IsMusicPlaying());
}

TEST_F(MixerTest, EmptyClipsAreHarmless) {
    const ClipId empty = mixer.AddClip("empty", {});
    mixer.PlaySound(empty);
    mixer.PlayMusic(empty);
    EXPECT_TRUE(Silent(Mix(100)));
    // The empty effect still counts as started although it has nothing to play. Music is not part
    // of this count.
    EXPECT_EQ(mixer.SoundsStartedCount(), 1);
}

TEST_F(MixerTest, SoundLogKeepsTheMostRecentInOrder) {
    const ClipId a = mixer.AddClip("a", Constant(1, 0));
    const ClipId b = mixer.AddClip("b", Constant(1, 0));
    mixer.PlaySound(b);
    // With the sound before and the one after, this makes two more starts than the log can hold,
    // so the first b and one a drop out.
    for (int i = 0; i < kSoundLogCapacity; ++i) mixer.PlaySound(a, 0.5f);
    mixer.PlaySound(b);
    const std::vector<StartedSound> log = mixer.SoundsStarted();
    ASSERT_EQ(log.size(), static_cast<size_t>(kSoundLogCapacity));
    EXPECT_EQ(log.front().name, "a");
    EXPECT_EQ(log.front().volume, 0.5f);
    EXPECT_EQ(log.back().name, "b");
    // The total goes on counting when old entries fall out of the log.
    EXPECT_EQ(mixer.SoundsStartedCount(), kSoundLogCapacity + 2);
    mixer.ClearSoundLog();
    EXPECT_TRUE(mixer.SoundsStarted().empty());
    mixer.PlaySound(a);
    ASSERT_EQ(mixer.SoundsStarted().size(), 1u);
}

TEST_F(MixerTest, VibrationGoesToTheHookUnlessSwitchedOff) {
    std::vector<int> calls;
    mixer.Vibrate(50);  // no hook yet: nothing happens, nothing breaks
    mixer.SetVibrationHook([&](int ms) {
        calls.push_back(ms);
        // The hook asks the mixer a question from inside the call, so Vibrate must not hold a
        // plain mutex that the question needs as well; that would hang here.
        EXPECT_TRUE(mixer.VibrationEnabled());  // a hook may call back in
    });
    mixer.Vibrate(40);
    mixer.Vibrate(0);
    mixer.Vibrate(-5);
    mixer.SetVibrationEnabled(false);
    mixer.Vibrate(80);
    mixer.SetVibrationEnabled(true);
    mixer.Vibrate(120);
    // Zero and negative lengths do not reach the hook, nor does the call made while vibration is
    // off.
    EXPECT_EQ(calls, (std::vector<int>{40, 120}));
    // One more than the hook received, so this is not a count of the calls to the hook.
    EXPECT_EQ(mixer.VibrationCount(), 3);
}

TEST_F(MixerTest, ResetForgetsClipsAndSettings) {
    mixer.PlayMusic(mixer.AddClip("m", Constant(100, 1)));
    mixer.SetSoundsEnabled(false);
    mixer.SetMasterVolume(0.1f);
    // Each setting is first moved away from the value expected after the reset, so the checks
    // below cannot pass by accident.
    mixer.PauseAll(true);
    mixer.Reset();
    EXPECT_FALSE(mixer.FindClip("m"));
    EXPECT_FALSE(mixer.IsMusicPlaying());
    EXPECT_TRUE(mixer.SoundsEnabled());
    EXPECT_FALSE(mixer.IsPaused());
    EXPECT_EQ(mixer.MasterVolume(), 1.0f);
    EXPECT_TRUE(Silent(Mix(100)));
}

// The audio thread mixes while the main thread starts and stops things.
TEST_F(MixerTest, MixingOnAnotherThreadWhileTheMainThreadPlays) {
    // The mixer takes its own lock, so this test adds none around it; the two atomics serve only
    // the test's own signals.
    const ClipId sound = mixer.AddClip("s", Ramp(700));
    const ClipId one = mixer.AddClip("one", Ramp(3000));
    const ClipId two = mixer.AddClip("two", Ramp(2000, 9));
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::thread audio([&] {
        std::vector<int16_t> buf(512);
        while (!done.load()) {
            mixer.Mix(buf.data(), static_cast<int>(buf.size()));
            mixed.fetch_add(1);
            // A device asks again only when it has played the buffer; a short pause keeps
            // this thread from holding the mixer without a break.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int i = 0; i < 3000; ++i) {
        mixer.PlaySound(sound, 0.3f);
        if (i % 50 == 0) mixer.PlayMusic(i % 100 == 0 ? one : two);
        // Multiples of 97 are even and odd by turns (0, 97, 194), so the switch goes on and off in
        // turn. The music switch and the pause below work the same way with 131 and 89.
        if (i % 97 == 0) mixer.SetSoundsEnabled(i % 2 == 0);
        if (i % 131 == 0) mixer.SetMusicEnabled(i % 2 == 1);
        if (i % 89 == 0) mixer.PauseAll(i % 2 == 0);
        // Replaces the clip under the same id, with 500 to 799 frames, while voices may still be
        // reading the samples they started with.
        if (i % 211 == 0) mixer.AddClip("s", Ramp(500 + i % 300));
        if (i % 7 == 0) mixer.SetMasterVolume(static_cast<float>(i % 10) / 10);
        (void)mixer.ActiveSoundCount();
        if (i % 100 == 0) (void)mixer.SoundsStarted();
    }
    // Keep the audio thread going until it has mixed at least once alongside us.
    while (mixed.load() < 2) std::this_thread::yield();
    // Set before the join, because the audio loop ends only when it sees this flag.
    done = true;
    audio.join();
    // One for each PlaySound call, including those made while sounds were off or the mixer was
    // paused. Music starts do not add to it.
    EXPECT_EQ(mixer.SoundsStartedCount(), 3000);
    EXPECT_LE(mixer.ActiveSoundCount(), kMaxSoundVoices);
}

}  // namespace
}  // namespace platform
