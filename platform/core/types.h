#pragma once
// Small value types shared by the whole engine layer.
#include <cstdint>
#include <cstdio>
#include <string>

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


// "#rrggbb", or "#rrggbbaa" when not opaque.
inline std::string ToHex(Color c) {
    auto b = [](float v) { return static_cast<unsigned>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    char buf[16];
    if (b(c.a) == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

// Keys the engine knows; typed characters arrive as text.
enum class Key : uint8_t { Enter, Escape, Backspace, Delete, Left, Right, Home, End, Tab, Char };

}  // namespace platform
