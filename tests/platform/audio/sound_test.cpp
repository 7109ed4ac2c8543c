/*
 * Drives the free sound functions and reads their effect back from the single mixer that they
 * share with SoundMixer().
 */
#include "platform/audio/sound.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The mixer outlives each test, so it is reset on both sides to keep one test's state out of the
// next.
class SoundCallsTest : public ::testing::Test {
protected:
    void SetUp() override { SoundMixer().Reset(); }
    void TearDown() override { SoundMixer().Reset(); }
};

TEST_F(SoundCallsTest, TheEngineCallsDriveTheProgramsMixer) {
    const ClipId tap = AddClip("tap", std::vector<int16_t>(100, 300));
    AddClip("song", std::vector<int16_t>(5000, 100));
    EXPECT_EQ(FindClip("tap"), tap);
    EXPECT_EQ(&SoundMixer(), &SoundMixer());

    PlaySound(tap);
    PlaySound("tap", 0.5f);
    PlayMusic("song");
    EXPECT_TRUE(IsMusicPlaying());
    int16_t out[10];
    SoundMixer().Mix(out, 10);
    EXPECT_GT(out[9], 0);

    // A sound played while sounds are off still enters the log, marked muted. That is why three
    // entries are expected below: two audible taps and this one.
    SetSoundsEnabled(false);
    PlaySound(tap);
    SetMusicEnabled(false);
    EXPECT_FALSE(IsMusicPlaying());
    SetMusicEnabled(true);
    PauseAll(true);
    EXPECT_TRUE(SoundMixer().IsPaused());
    PauseAll(false);
    StopMusic();
    EXPECT_FALSE(IsMusicPlaying());

    const std::vector<StartedSound> log = SoundMixer().SoundsStarted();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_FALSE(log[0].muted);
    EXPECT_EQ(log[1].volume, 0.5f);
    EXPECT_TRUE(log[2].muted);

    SetMasterVolume(0.2f);
    SetSoundVolume(0.3f);
    SetMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(SoundMixer().MasterVolume(), 0.2f);
    EXPECT_FLOAT_EQ(SoundMixer().SoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(SoundMixer().MusicVolume(), 0.4f);

    int vibrated = 0;
    SetVibrationHook([&](int ms) { vibrated += ms; });
    Vibrate(30);
    // The second call passes 30 again but must not reach the hook, so the sum stays 30 and not 60.
    SetVibrationEnabled(false);
    Vibrate(30);
    EXPECT_EQ(vibrated, 30);
}

}  // namespace
}  // namespace platform
