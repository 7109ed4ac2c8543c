/*
 * Takes 16-bit samples to WAV bytes and back, both in memory and through a file, and checks that
 * damaged or unsupported input gives an empty result.
 */
#include "platform/audio/wav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace platform {
namespace {

TEST(WavTest, EncodesAStandardHeaderAndReadsItBack) {
    // Both ends of the 16-bit range and the neighbours of zero are here, so a lost sign or swapped
    // bytes would show.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    const std::vector<uint8_t> bytes = EncodeWav(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // 22050 is 0x5622, so byte 24 holds 0x22 and byte 25 holds 0x56.
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 22050);          // rate, low half
    EXPECT_EQ(bytes[40], 12);                               // data size
    // The sample at index 3 starts 3 * 2 = 6 bytes into the data.
    EXPECT_EQ(bytes[44 + 6] | bytes[44 + 7] << 8, 0x7fff);  // little-endian samples

    const auto back = DecodeWav(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rate, 22050);
    EXPECT_EQ(back->channels, 1);
    EXPECT_EQ(back->samples, samples);
}

TEST(WavTest, RejectsTornOrForeignFiles) {
    std::vector<uint8_t> bytes = EncodeWav(std::vector<int16_t>(10, 5));
    EXPECT_FALSE(DecodeWav(std::span(bytes).first(30)));  // cut inside the format chunk
    // Ten samples make 44 + 20 = 64 bytes, so a cut at 50 leaves 6 of the 20 promised data bytes.
    EXPECT_FALSE(DecodeWav(std::span(bytes).first(50)));  // data shorter than it says
    std::vector<uint8_t> foreign = bytes;
    foreign[20] = 3;  // float samples
    EXPECT_FALSE(DecodeWav(foreign));
    EXPECT_FALSE(DecodeWav(std::vector<uint8_t>{}));
}

TEST(WavTest, WritesAndReadsAFile) {
    // The process id keeps test runs going on side by side from sharing a file.
    const std::string path = (std::filesystem::path(::testing::TempDir()) / ("kiv_wav_test_" + std::to_string(getpid()) + ".wav")).string();
    const std::vector<int16_t> samples = {7, -7, 300};
    ASSERT_TRUE(WriteWavFile(path, samples));
    const auto back = ReadWavFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->samples, samples);
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadWavFile(path));
}

}  // namespace
}  // namespace platform
