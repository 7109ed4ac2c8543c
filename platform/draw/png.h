#pragma once
// PNG encoding and decoding of RGBA8 pixels (top row first, straight alpha).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
};

// The PNG file's bytes; empty when the size or the buffer is wrong.
std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba);
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error = nullptr);

// Decodes a PNG to RGBA8; an empty image (and *error) when the data is not a PNG.
PixelImage DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
PixelImage ReadPng(const std::string& path, std::string* error = nullptr);

}  // namespace platform
