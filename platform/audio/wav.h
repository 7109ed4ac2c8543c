#pragma once
// RIFF/WAVE files of 16-bit PCM: for dumping what the mixer or a generator made, so it can
// be measured or listened to outside the program.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform {

struct WavSound {
    int rate = kAudioRate;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when channels > 1
};

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int rate = kAudioRate, int channels = 1);
// Reads 16-bit PCM files (the kind EncodeWav writes); nullopt for anything else or a torn file.
std::optional<WavSound> DecodeWav(std::span<const uint8_t> bytes);

bool WriteWavFile(const std::string& path, std::span<const int16_t> samples, int rate = kAudioRate);
std::optional<WavSound> ReadWavFile(const std::string& path);

}  // namespace platform
