#pragma once
// Small value types shared by the whole engine layer.
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// A rectangle in screen pixels: top-left origin, y grows downward.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    // 0xRRGGBB
    static constexpr Color Rgb(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float na) const { return {r, g, b, na}; }
    constexpr Color Faded(float m) const { return {r, g, b, a * m}; }
    friend bool operator==(const Color&, const Color&) = default;
};


}  // namespace platform
