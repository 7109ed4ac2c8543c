#pragma once
// The image registry: every picture the renderer may sample, by id and by name.
// Pictures are RGBA8 with straight (not premultiplied) alpha, top row first.
// Id 0 is always a 1 x 1 white picture, so an untextured quad can share it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/draw_list.h"

namespace platform {

struct ImageData {
    ImageId id = 0;
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    uint64_t contentId = 0;     // hash of the size and the pixels
    uint32_t version = 0;       // grows each time the picture's pixels change
};

// Adds a picture, or replaces the pixels of the picture of that name (its id stays).
// Replacing with identical pixels keeps the version, so nothing is uploaded again.
// Returns 0 (the white picture) when the size is not positive or rgba does not
// hold exactly w * h * 4 bytes.
ImageId AddImage(std::string name, int w, int h, std::vector<uint8_t> rgba);

// Replaces the pixels of an existing picture (the size may change). False for an unknown id or bad data.
bool ReplaceImage(ImageId id, int w, int h, std::vector<uint8_t> rgba);

// The picture, or null for an unknown id. The returned snapshot stays valid after a replacement.
std::shared_ptr<const ImageData> GetImage(ImageId id);

// The id of the picture of that name, or 0 when there is none.
ImageId FindImage(std::string_view name);

// The picture's version, or 0 for an unknown id (cheap: no copy).
uint32_t ImageVersion(ImageId id);

// Grows on every addition or change anywhere in the registry; a renderer compares it
// with the value it last saw to skip per-picture checks on frames where nothing changed.
uint64_t ImageRegistryGeneration();

// Number of ids handed out so far, the white picture included.
uint32_t ImageCount();

// A 64-bit hash of a picture's size and pixels.
uint64_t HashPixels(int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace platform
