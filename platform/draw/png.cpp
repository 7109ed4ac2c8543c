/*
 * Converts between RGBA8 pixel vectors and PNG files through the stb image libraries. WritePng
 * encodes the whole picture before it opens the file, and ReadPng loads the whole file before
 * DecodePng sees it. Failures show as an empty result or false, with a reason where the caller
 * passed an error pointer.
 */
#include "platform/draw/png.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/draw/stb.h"

namespace platform {
namespace {

// Appends, so the output may arrive in any number of pieces.
void Collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool ValidSize(int w, int h, const std::vector<uint8_t>& rgba) {
    // The limit on w keeps the row stride w * 4 within an int.
    return w > 0 && h > 0 && w <= INT_MAX / 4 && rgba.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

}  // namespace

std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    if (!ValidSize(w, h, rgba)) return out;
    if (!stbi_write_png_to_func(Collect, &out, w, h, 4, rgba.data(), w * 4)) out.clear();
    return out;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error) {
    // Encoding comes first because opening with "wb" empties an existing file, which a bad picture
    // should not cost.
    const std::vector<uint8_t> bytes = EncodePng(w, h, rgba);
    if (bytes.empty()) {
        if (error) *error = "cannot encode a " + std::to_string(w) + " x " + std::to_string(h) + " picture";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot open " + path + " for writing";
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes the buffer, so a write error may only show here; it runs after a short write
    // too, to release the handle.
    const bool closed = std::fclose(file) == 0;
    if (!(ok && closed)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

PixelImage DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    PixelImage image;
    // stb takes the length as an int, hence the upper bound.
    if (bytes.empty() || bytes.size() > INT_MAX) {
        if (error) *error = "no PNG data";
        return image;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = std::string("cannot decode PNG: ") + stbi_failure_reason();
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

PixelImage ReadPng(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "cannot open " + path;
        return {};
    }
    uint8_t buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.insert(bytes.end(), buffer, buffer + n);
        // A file of exactly 65536 bytes takes a second pass that reads 0 and ends the loop.
        if (n < sizeof buffer) break;
    }
    std::fclose(file);
    return DecodePng(bytes, error);
}

}  // namespace platform
