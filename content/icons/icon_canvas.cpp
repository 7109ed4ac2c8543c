/*
 * Rasterises shapes from signed distance functions. A shape method asks Bounds for the pixels it
 * can touch and hands Fill two callbacks, one giving a point's distance to the outline and one the
 * colour of a row; Fill turns distance into edge cover and Blend composites the result into px_.
 * Shapes work in fractions of the side, and the scale by size_ enters in Bounds and the pixel
 * loops. CutCircle has its own loop, since it only lowers alpha.
 */
#include "content/icons/icon_canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace kiv::content {

namespace {

constexpr float kPi = 3.14159265358979f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// t is how far along the segment the nearest point lies, clamped to its ends: for a = (0, 0), b =
// (1, 0) and p = (2, 1), t drops from 2 to 1 and the result is 1.414. A segment of no length skips
// the division and measures to a.
float SegmentDistance(Point p, Point a, Point b) {
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float pax = p.x - a.x, pay = p.y - a.y;
    const float len2 = bax * bax + bay * bay;
    const float t = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pax - bax * t, pay - bay * t);
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float Channel(uint32_t rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xff) / 255.0f; }

}  // namespace

uint32_t Shade(uint32_t rgb, float amount) {
    amount = std::clamp(amount, -1.0f, 1.0f);
    auto one = [&](int shift) {
        float c = Channel(rgb, shift);
        c = amount >= 0 ? c + (1 - c) * amount : c * (1 + amount);
        return static_cast<uint32_t>(ToByte(c)) << shift;
    };
    return one(16) | one(8) | one(0);
}

IconCanvas::IconCanvas(int size) : size_(std::max(1, size)), px_(static_cast<size_t>(size_) * size_ * 4, 0) {}

// The lower limits are inclusive and the upper exclusive, padded for the soft edge: 0.25 to 0.5 at
// size 64 gives 15 to 34. Clamping to the picture is what keeps Blend's unchecked index in range.
IconCanvas::Box IconCanvas::Bounds(float x0, float y0, float x1, float y1) const {
    const float s = static_cast<float>(size_);
    auto clampI = [&](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, size_); };
    return {clampI(x0 * s - 1), clampI(y0 * s - 1), clampI(x1 * s + 2), clampI(y1 * s + 2)};
}

// Source-over for straight alpha: the colours are weighted by their alphas, then divided by outA
// to undo that weight. White at 0.5 over black at 0.5 gives outA 0.75 and a grey of 0.667. On a
// transparent pixel the new colour comes through unchanged.
void IconCanvas::Blend(int x, int y, uint32_t rgb, float a) {
    if (a <= 0) return;
    uint8_t* d = &px_[(static_cast<size_t>(y) * size_ + x) * 4];
    const float da = d[3] / 255.0f;
    const float outA = a + da * (1 - a);
    if (outA <= 0) return;
    for (int i = 0; i < 3; ++i) {
        const float sc = Channel(rgb, 16 - 8 * i);
        const float dc = d[i] / 255.0f;
        d[i] = ToByte((sc * a + dc * da * (1 - a)) / outA);
    }
    d[3] = ToByte(outA);
}

template <class Dist, class ColourAt>
void IconCanvas::Fill(Box box, const Dist& dist, const ColourAt& colourAt, float alpha) {
    const float s = static_cast<float>(size_);
    for (int y = box.y0; y < box.y1; ++y) {
        const float py = (static_cast<float>(y) + 0.5f) / s;
        const uint32_t rgb = colourAt(py);
        for (int x = box.x0; x < box.x1; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / s;
            // One pixel of soft edge: half a pixel either side of the outline.
            const float cover = std::clamp(0.5f - dist(Point{px, py}) * s, 0.0f, 1.0f);
            Blend(x, y, rgb, cover * alpha);
        }
    }
}

void IconCanvas::Circle(Point c, float r, Paint p) {
    Fill(Bounds(c.x - r, c.y - r, c.x + r, c.y + r), [&](Point q) { return Length(q.x - c.x, q.y - c.y) - r; },
         [&](float) { return p.rgb; }, p.alpha);
}

void IconCanvas::Ring(Point c, float r, float width, Paint p) {
    const float o = r + width * 0.5f;
    Fill(Bounds(c.x - o, c.y - o, c.x + o, c.y + o),
         [&](Point q) { return std::fabs(Length(q.x - c.x, q.y - c.y) - r) - width * 0.5f; },
         [&](float) { return p.rgb; }, p.alpha);
}

namespace {
// The radius is capped at half the shorter side, which makes a pill. dx and dy are measured from
// the inner rectangle left after shrinking by the radius. For a unit square with radius 0.25 the
// centre gives 0 - 0.25 - 0.25 = -0.5.
float RoundRectDistance(Point q, float x, float y, float w, float h, float radius) {
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    const float dx = std::fabs(q.x - (x + w * 0.5f)) - (w * 0.5f - radius);
    const float dy = std::fabs(q.y - (y + h * 0.5f)) - (h * 0.5f - radius);
    const float outside = Length(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}
}  // namespace

void IconCanvas::RoundRect(float x, float y, float w, float h, float radius, Paint p) {
    Fill(Bounds(x, y, x + w, y + h), [&](Point q) { return RoundRectDistance(q, x, y, w, h, radius); },
         [&](float) { return p.rgb; }, p.alpha);
}

void IconCanvas::RoundRectGradient(float x, float y, float w, float h, float radius, uint32_t top, uint32_t bottom) {
    auto mix = [&](float py) {
        const float t = h > 0 ? std::clamp((py - y) / h, 0.0f, 1.0f) : 0.0f;
        uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            const float c = Channel(top, shift) * (1 - t) + Channel(bottom, shift) * t;
            out |= static_cast<uint32_t>(ToByte(c)) << shift;
        }
        return out;
    };
    Fill(Bounds(x, y, x + w, y + h), [&](Point q) { return RoundRectDistance(q, x, y, w, h, radius); }, mix, 1.0f);
}

void IconCanvas::Line(Point a, Point b, float width, Paint p) {
    const Point pts[] = {a, b};
    Polyline(pts, width, p);
}

// One Fill takes the smallest distance over all segments, so a translucent stroke is not painted
// twice where segments meet. The distance starts from the first point, which turns a single point
// into a round dot.
void IconCanvas::Polyline(std::span<const Point> pts, float width, Paint p) {
    if (pts.empty()) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Point& q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    const float h = width * 0.5f;
    Fill(
        Bounds(x0 - h, y0 - h, x1 + h, y1 + h),
        [&](Point q) {
            float d = Length(q.x - pts[0].x, q.y - pts[0].y);
            for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(q, pts[i - 1], pts[i]));
            return d - h;
        },
        [&](float) { return p.rgb; }, p.alpha);
}

void IconCanvas::Ellipse(Point c, float rx, float ry, float angle, Paint p) {
    const float co = std::cos(angle), si = std::sin(angle);
    const float reach = std::max(rx, ry);
    Fill(
        Bounds(c.x - reach, c.y - reach, c.x + reach, c.y + reach),
        [&](Point q) {
            // Into the ellipse's own frame, then the usual close estimate of the distance.
            const float dx = q.x - c.x, dy = q.y - c.y;
            const float ex = dx * co + dy * si, ey = -dx * si + dy * co;
            // k0 is 1 on the outline, and k1 scales the error back to a length. For a circle this
            // is exact: it reduces to distance minus radius. Both radii must be above zero.
            const float k0 = Length(ex / rx, ey / ry);
            const float k1 = Length(ex / (rx * rx), ey / (ry * ry));
            if (k1 <= 0) return -std::min(rx, ry);
            return k0 * (k0 - 1) / k1;
        },
        [&](float) { return p.rgb; }, p.alpha);
}

void IconCanvas::Polygon(std::span<const Point> pts, Paint p) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Point& q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    Fill(
        Bounds(x0, y0, x1, y1),
        [&](Point q) {
            float d = std::numeric_limits<float>::max();
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Point a = pts[i], b = pts[j];
                d = std::min(d, SegmentDistance(q, a, b));
                // Counts the edges crossed by a ray to the right. A corner at the ray's height
                // counts as not above it, so an outline passing through there is counted once, not
                // twice. A level edge fails the first test, so b.y - a.y is never zero in the
                // division.
                if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside ? -d : d;
        },
        [&](float) { return p.rgb; }, p.alpha);
}

// Scales alpha by what the disc leaves uncovered and keeps the colour bytes; an opaque edge pixel
// that is half covered goes from 255 to 128.
void IconCanvas::CutCircle(Point c, float r) {
    const Box box = Bounds(c.x - r, c.y - r, c.x + r, c.y + r);
    const float s = static_cast<float>(size_);
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / s, py = (static_cast<float>(y) + 0.5f) / s;
            const float cover = std::clamp(0.5f - (Length(px - c.x, py - c.y) - r) * s, 0.0f, 1.0f);
            uint8_t& a = px_[(static_cast<size_t>(y) * size_ + x) * 4 + 3];
            a = ToByte(a / 255.0f * (1 - cover));
        }
    }
}

// Tips and notches alternate every pi / points, 36 degrees by default. i = 0 has angle -pi / 2,
// which is up because y grows downwards.
std::vector<Point> StarPoints(Point c, float outer, float inner, int points) {
    assert(points >= 2);
    std::vector<Point> out;
    out.reserve(static_cast<size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

}  // namespace kiv::content
