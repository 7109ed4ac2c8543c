/*
 * Turns 16-bit PCM samples into RIFF/WAVE bytes and back, in memory or through a file. Encoding
 * writes a fixed 44-byte header and then the samples; decoding walks the chunks, takes the format
 * from one and the samples from the next data chunk. The file functions only add reading and
 * writing around these two.
 */
#include "platform/audio/wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Low byte first, as RIFF wants: 0x1234 becomes 0x34, 0x12. Bits above the low 16 are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Does no bounds check; DecodeWav makes sure the bytes are there before calling.
uint32_t Get16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}

uint32_t Get32(std::span<const uint8_t> b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

bool TagAt(std::span<const uint8_t> b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int rate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t ch = static_cast<uint32_t>(channels);
    const uint32_t sr = static_cast<uint32_t>(rate);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The size that follows RIFF leaves out the first 8 bytes, so it is 44 - 8 plus the data: 100
    // samples give 236 in a file of 244 bytes.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, ch);
    Put32(b, sr);
    Put32(b, sr * ch * 2);  // bytes per second
    Put16(b, ch * 2);       // bytes per frame
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

std::optional<WavSound> DecodeWav(std::span<const uint8_t> b) {
    if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) return std::nullopt;
    WavSound out;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Get32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within b.size(), so this subtraction cannot wrap, however
        // large the stored size is.
        if (size > b.size() - body) return std::nullopt;
        if (TagAt(b, at, "fmt ")) {
            if (size < 16 || Get16(b, body) != 1 || Get16(b, body + 14) != 16) return std::nullopt;
            out.channels = static_cast<int>(Get16(b, body + 2));
            out.rate = static_cast<int>(Get32(b, body + 4));
            if (out.channels < 1) return std::nullopt;
            haveFormat = true;
        } else if (TagAt(b, at, "data")) {
            if (!haveFormat) return std::nullopt;
            // An odd last byte is dropped: a size of 5 gives 2 samples.
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(Get16(b, body + 2 * i)));
            return out;
        }
        // A chunk at 12 with size 5 has its body at 20, so the next one starts at 26.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

bool WriteWavFile(const std::string& path, std::span<const int16_t> samples, int rate) {
    const std::vector<uint8_t> bytes = EncodeWav(samples, rate);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test lets a write that fails late, such as on a full disk, count as a
    // failure.
    return static_cast<bool>(f.flush());
}

std::optional<WavSound> ReadWavFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes);
}

}  // namespace platform
