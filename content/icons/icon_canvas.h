#pragma once
// A small painter for the app's icons: anti-aliased shapes drawn over an RGBA picture with
// straight (not premultiplied) alpha, top row first. Coordinates are fractions of the
// picture's side (0..1, y down), so one drawing serves every size.
#include <cstdint>
#include <span>
#include <vector>

namespace kiv::content {

struct Point {
    float x = 0, y = 0;
};

// An opaque colour as 0xRRGGBB and how much of it covers what lies under it.
struct Paint {
    uint32_t rgb = 0xffffff;
    float alpha = 1;
};

// 0xRRGGBB moved towards white (amount > 0) or black (amount < 0), amount in [-1, 1].
uint32_t Shade(uint32_t rgb, float amount);

class IconCanvas {
public:
    explicit IconCanvas(int size);

    int Size() const { return size_; }
    const std::vector<uint8_t>& Pixels() const { return px_; }
    std::vector<uint8_t> TakePixels() { return std::move(px_); }

    void Circle(Point c, float r, Paint p);
    void Ring(Point c, float r, float width, Paint p);
    void RoundRect(float x, float y, float w, float h, float radius, Paint p);
    // A rounded rectangle whose colour runs from top to bottom.
    void RoundRectGradient(float x, float y, float w, float h, float radius, uint32_t top, uint32_t bottom);
    // A stroke with round ends.
    void Line(Point a, Point b, float width, Paint p);
    // Strokes through the points with round joins.
    void Polyline(std::span<const Point> pts, float width, Paint p);
    // An ellipse turned by `angle` radians.
    void Ellipse(Point c, float rx, float ry, float angle, Paint p);
    // A closed polygon (any winding; self-crossing parts follow the even-odd rule).
    void Polygon(std::span<const Point> pts, Paint p);
    // Clears a disc back to transparent (a hole).
    void CutCircle(Point c, float r);

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    Box Bounds(float x0, float y0, float x1, float y1) const;
    // Paints every pixel of the box by the signed distance (in picture units, negative
    // inside) that dist gives for the pixel's centre; colourAt picks the colour by y.
    template <class Dist, class ColourAt>
    void Fill(Box box, const Dist& dist, const ColourAt& colourAt, float alpha);
    void Blend(int x, int y, uint32_t rgb, float a);

    int size_;
    std::vector<uint8_t> px_;
};

// Points of a star with `points` tips around c, the first tip straight up.
std::vector<Point> StarPoints(Point c, float outer, float inner, int points = 5);

}  // namespace kiv::content
