/*
 * Exercises the SDL audio output against two drivers: one name that SDL does not know, and the
 * disk driver, whose output lands in a file. In the first case opening must fail with a message
 * while the mixer, called directly, still yields samples. In the second a clip queued on the mixer
 * travels through the output into the file, and the test then looks for that clip in what was
 * written.
 */
#include "platform/audio/sdl_output.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

namespace platform {
namespace {

// SDL reads its driver choice when its audio part starts, so each test sets it first.
void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }

// Mixing runs on SDL's own thread, so the count is polled; the deadline turns a stalled device
// into a failed test instead of a hang.
bool WaitForFrames(const SdlAudioOutput& out, int64_t frames) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.FramesMixed() < frames) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlAudioOutputTest, WithoutADeviceOpenFailsWithAClearLineAndTheMixerStillWorks) {
    UseDriver("no_such_driver");
    Mixer mixer;
    SdlAudioOutput out(mixer);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(out.Open());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("audio: "), std::string::npos) << err;
    EXPECT_NE(err.find("silent"), std::string::npos) << err;
    EXPECT_FALSE(out.IsOpen());
    out.Close();  // harmless

    mixer.PlaySound(mixer.AddClip("a", std::vector<int16_t>(10, 9)));
    int16_t buf[4];
    mixer.Mix(buf, 4);
    EXPECT_EQ(buf[0], 9);
}

// SDL's disk driver writes what the callback mixed to a file, at about the real rate.
TEST(SdlAudioOutputTest, TheCallbackFeedsTheMixerToTheDevice) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) /
                              ("kiv_sdl_disk_audio_" + std::to_string(getpid()) + ".raw")).string();
    UseDriver("disk");
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);

    // The ramp runs from 100 to 2099 with no zero and no repeated value, so silence or a shifted
    // copy cannot match it.
    std::vector<int16_t> clip(2000);
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<int16_t>(100 + i);
    Mixer mixer;
    mixer.PlaySound(mixer.AddClip("ramp", clip));
    {
        SdlAudioOutput out(mixer);
        ASSERT_TRUE(out.Open());
        EXPECT_TRUE(out.Open());
        EXPECT_EQ(out.Driver(), "disk");
        // 4096 frames is more than the clip's 2000, so the whole clip has been mixed before the
        // output closes.
        ASSERT_TRUE(WaitForFrames(out, 4096));
        out.Close();
        EXPECT_FALSE(out.IsOpen());
    }
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    ASSERT_GE(bytes.size(), clip.size() * 2);
    std::vector<int16_t> written(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);
    // The device may have taken a buffer of silence before the clip's first one.
    auto at = std::search(written.begin(), written.end(), clip.begin(), clip.end());
    ASSERT_NE(at, written.end());
    const auto end = at + static_cast<std::ptrdiff_t>(clip.size());
    // Silence must follow the clip, since it plays once; if the file ends right with the clip
    // there is no next sample to look at.
    if (end != written.end()) {
        EXPECT_EQ(*end, 0);
    }
}

}  // namespace
}  // namespace platform
