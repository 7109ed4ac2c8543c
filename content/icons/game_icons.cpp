/*
 * Pairs icon names with drawing functions in one table and turns a name into finished RGBA pixels.
 * MakeIcon looks the name up, gives its function a fresh transparent IconCanvas and moves the
 * pixels out when it returns. Shapes blend over what is already there, so the order of calls
 * inside a drawing is its stacking order: a game icon lays its coloured tile first and the picture
 * on top, while the lobby icons have no tile and keep a transparent background.
 */
#include "content/icons/game_icons.h"

#include <cmath>

namespace kiv::content {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kWhite = 0xffffff;
constexpr uint32_t kGold = 0xffc53d;

struct GameColour {
    const char* id;
    uint32_t rgb;
};
// Seven hues far apart on the wheel and in lightness.
constexpr GameColour kGameColours[] = {
    {"stn", 0xf26b1d},   {"mtsnt", 0x0f9488},       {"lgth", 0x7c3aed}, {"gnkm", 0xd6336c},
    {"gnbb", 0x1c7ed6},  {"slideblocks", 0x2f9e44}, {"ktiq", 0xb8322a},
};

// The rounded tile every game icon sits on: lighter at the top, with a soft sheen.
void Tile(IconCanvas& c, uint32_t rgb) {
    c.RoundRectGradient(0.02f, 0.02f, 0.96f, 0.96f, 0.24f, Shade(rgb, 0.22f), Shade(rgb, -0.16f));
    c.Ellipse({0.5f, 0.16f}, 0.38f, 0.12f, 0, {kWhite, 0.10f});
}

uint32_t Ink(const char* id) { return Shade(GameIconColour(id), -0.45f); }

// Mental arithmetic: the four operations.
void DrawStn(IconCanvas& c) {
    Tile(c, GameIconColour("stn"));
    // arm is half a stroke's length before its round ends, which add w / 2. A sign at 0.33
    // therefore reaches 0.33 + 0.115 + 0.0425 = 0.4875 and its neighbour at 0.67 begins at 0.5125;
    // a longer arm or a wider stroke soon closes that gap.
    const float w = 0.085f, arm = 0.115f;
    const Paint white{kWhite, 1};
    // +
    c.Line({0.33f - arm, 0.33f}, {0.33f + arm, 0.33f}, w, white);
    c.Line({0.33f, 0.33f - arm}, {0.33f, 0.33f + arm}, w, white);
    // −
    c.Line({0.67f - arm, 0.33f}, {0.67f + arm, 0.33f}, w, white);
    // ×
    const float d = arm * 0.75f;
    c.Line({0.33f - d, 0.67f - d}, {0.33f + d, 0.67f + d}, w, white);
    c.Line({0.33f - d, 0.67f + d}, {0.33f + d, 0.67f - d}, w, white);
    // ÷ in gold: the answer the player works towards
    c.Line({0.67f - arm, 0.67f}, {0.67f + arm, 0.67f}, w, {kGold, 1});
    c.Circle({0.67f, 0.67f - 0.1f}, 0.045f, {kGold, 1});
    c.Circle({0.67f, 0.67f + 0.1f}, 0.045f, {kGold, 1});
}

// Prime matrix: a grid whose cross of cells stands out, its centre in gold.
void DrawMtsnt(IconCanvas& c) {
    Tile(c, GameIconColour("mtsnt"));
    const float cell = 0.19f, gap = 0.04f, start = 0.5f - (3 * cell + 2 * gap) / 2;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool cross = row == 1 || col == 1;
            const bool centre = row == 1 && col == 1;
            const float x = start + static_cast<float>(col) * (cell + gap);
            const float y = start + static_cast<float>(row) * (cell + gap);
            // The centre cell also counts as part of the cross, so it must be tested first or it
            // would come out white.
            c.RoundRect(x, y, cell, cell, 0.045f, centre ? Paint{kGold, 1} : cross ? Paint{kWhite, 1} : Paint{kWhite, 0.28f});
        }
    }
}

// Logic board: two lanes and two columns that slide, with blocks riding on them.
void DrawLgth(IconCanvas& c) {
    Tile(c, GameIconColour("lgth"));
    const Paint lane{kWhite, 0.30f};
    // Lanes and columns are translucent and overlap, so the four crossings get two coats: 1 - 0.7
    // * 0.7 = 0.51 cover instead of 0.30.
    for (float at : {0.36f, 0.64f}) {
        c.RoundRect(0.12f, at - 0.055f, 0.76f, 0.11f, 0.055f, lane);
        c.RoundRect(at - 0.055f, 0.12f, 0.11f, 0.76f, 0.055f, lane);
    }
    const float b = 0.1f;
    const Point blocks[] = {{0.2f, 0.36f}, {0.5f, 0.36f}, {0.8f, 0.64f}, {0.36f, 0.2f}, {0.64f, 0.8f}, {0.5f, 0.64f}};
    for (const Point& p : blocks) c.RoundRect(p.x - b / 2, p.y - b / 2, b, b, 0.025f, {kWhite, 1});
    c.RoundRect(0.64f - b / 2, 0.36f - b / 2, b, b, 0.025f, {kGold, 1});
    c.RoundRect(0.36f - b / 2, 0.64f - b / 2, b, b, 0.025f, {kGold, 1});
}

// Face memory: a friendly face.
void DrawGnkm(IconCanvas& c) {
    Tile(c, GameIconColour("gnkm"));
    const uint32_t ink = Ink("gnkm");
    // hair behind the face shows as a crescent over the brow
    c.Circle({0.5f, 0.49f}, 0.32f, {0x4a2c1d, 1});
    // Has to follow the hair: the face starts at 0.28 and the hair at 0.17, so 0.11 of hair stays
    // visible on top, while the chin at 0.84 covers the hair's lower edge at 0.81.
    c.Circle({0.5f, 0.56f}, 0.28f, {kWhite, 1});
    c.Circle({0.4f, 0.54f}, 0.036f, {ink, 1});
    c.Circle({0.6f, 0.54f}, 0.036f, {ink, 1});
    c.Circle({0.34f, 0.64f}, 0.045f, {GameIconColour("gnkm"), 0.35f});
    c.Circle({0.66f, 0.64f}, 0.045f, {GameIconColour("gnkm"), 0.35f});
    std::vector<Point> smile;
    for (int i = 0; i <= 12; ++i) {
        // The angle runs from 0.18 to 0.82 of a half turn. As y points down, a positive sine
        // lowers the point, so the middle (i = 6) lands at (0.5, 0.70) and the ends near y =
        // 0.658: the corners turn up.
        const float a = kPi * (0.18f + 0.64f * static_cast<float>(i) / 12.0f);
        smile.push_back({0.5f + 0.12f * std::cos(a), 0.61f + 0.09f * std::sin(a)});
    }
    c.Polyline(smile, 0.04f, {ink, 1});
}

// Butterfly maps: a butterfly.
void DrawGnbb(IconCanvas& c) {
    Tile(c, GameIconColour("gnbb"));
    const uint32_t ink = Ink("gnbb");
    const Paint wing{kWhite, 1};
    c.Ellipse({0.32f, 0.4f}, 0.19f, 0.14f, -0.55f, wing);
    c.Ellipse({0.68f, 0.4f}, 0.19f, 0.14f, 0.55f, wing);
    c.Ellipse({0.36f, 0.65f}, 0.13f, 0.1f, 0.6f, wing);
    c.Ellipse({0.64f, 0.65f}, 0.13f, 0.1f, -0.6f, wing);
    c.Circle({0.3f, 0.39f}, 0.06f, {kGold, 1});
    c.Circle({0.7f, 0.39f}, 0.06f, {kGold, 1});
    c.Circle({0.36f, 0.66f}, 0.035f, {GameIconColour("gnbb"), 0.6f});
    c.Circle({0.64f, 0.66f}, 0.035f, {GameIconColour("gnbb"), 0.6f});
    c.Line({0.5f, 0.32f}, {0.5f, 0.76f}, 0.07f, {ink, 1});
    c.Line({0.5f, 0.32f}, {0.41f, 0.17f}, 0.025f, {ink, 1});
    c.Line({0.5f, 0.32f}, {0.59f, 0.17f}, 0.025f, {ink, 1});
    c.Circle({0.41f, 0.17f}, 0.03f, {ink, 1});
    c.Circle({0.59f, 0.17f}, 0.03f, {ink, 1});
}

// Sliding blocks: eight tiles and the empty place, one tile on its way there.
void DrawSlideblocks(IconCanvas& c) {
    Tile(c, GameIconColour("slideblocks"));
    const uint32_t ink = Ink("slideblocks");
    const float cell = 0.2f, gap = 0.035f, start = 0.5f - (3 * cell + 2 * gap) / 2;
    // Index 7 is row 2, column 1, next to the empty place at row 2, column 2, which is why its
    // arrow points right.
    for (int i = 0; i < 8; ++i) {
        const int row = i / 3, col = i % 3;
        const float x = start + static_cast<float>(col) * (cell + gap);
        const float y = start + static_cast<float>(row) * (cell + gap);
        const bool moving = i == 7;
        c.RoundRect(x, y, cell, cell, 0.04f, {moving ? kGold : kWhite, 1});
        if (moving) {
            const float cx = x + cell / 2, cy = y + cell / 2;
            const Point arrow[] = {{cx - 0.035f, cy - 0.055f}, {cx + 0.05f, cy}, {cx - 0.035f, cy + 0.055f}};
            c.Polygon(arrow, {ink, 1});
        }
    }
    const float ex = start + 2 * (cell + gap), ey = start + 2 * (cell + gap);
    c.RoundRect(ex, ey, cell, cell, 0.04f, {kWhite, 0.22f});
}

// IQ test: a light bulb, the idea.
void DrawKtiq(IconCanvas& c) {
    Tile(c, GameIconColour("ktiq"));
    const uint32_t ink = Ink("ktiq");
    for (int i = 0; i < 7; ++i) {
        // Seven rays spread over the upper half circle: from pi to two pi the sine is negative,
        // which is up here, so i = 3 runs straight up from (0.5, 0.14) to (0.5, 0.06).
        const float a = kPi * (1.0f + static_cast<float>(i) / 6.0f);
        const Point from{0.5f + 0.28f * std::cos(a), 0.42f + 0.28f * std::sin(a)};
        const Point to{0.5f + 0.36f * std::cos(a), 0.42f + 0.36f * std::sin(a)};
        c.Line(from, to, 0.035f, {kGold, 1});
    }
    c.Circle({0.5f, 0.42f}, 0.2f, {kWhite, 1});
    c.RoundRect(0.41f, 0.52f, 0.18f, 0.14f, 0.03f, {kWhite, 1});
    c.RoundRect(0.41f, 0.68f, 0.18f, 0.05f, 0.025f, {kWhite, 0.85f});
    c.RoundRect(0.43f, 0.75f, 0.14f, 0.05f, 0.025f, {kWhite, 0.85f});
    const Point filament[] = {{0.43f, 0.47f}, {0.46f, 0.41f}, {0.5f, 0.47f}, {0.54f, 0.41f}, {0.57f, 0.47f}};
    c.Polyline(filament, 0.028f, {ink, 1});
    c.Line({0.46f, 0.5f}, {0.46f, 0.6f}, 0.022f, {ink, 0.7f});
    c.Line({0.54f, 0.5f}, {0.54f, 0.6f}, 0.022f, {ink, 0.7f});
}

void DrawStar(IconCanvas& c) {
    const auto outer = StarPoints({0.5f, 0.54f}, 0.47f, 0.2f);
    c.Polygon(outer, {Shade(kGold, -0.2f), 1});
    const auto inner = StarPoints({0.5f, 0.53f}, 0.39f, 0.165f);
    c.Polygon(inner, {kGold, 1});
    c.Ellipse({0.42f, 0.42f}, 0.07f, 0.035f, -0.6f, {kWhite, 0.45f});
}

// A star waiting to be picked: a gold outline around a pale inside.
void DrawStarEmpty(IconCanvas& c) {
    c.Polygon(StarPoints({0.5f, 0.54f}, 0.47f, 0.2f), {Shade(kGold, -0.15f), 1});
    c.Polygon(StarPoints({0.5f, 0.535f}, 0.36f, 0.15f), {0xfff4d6, 1});
}

void DrawGear(IconCanvas& c) {
    const Paint white{kWhite, 1};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        const float co = std::cos(a), si = std::sin(a);
        const float r0 = 0.2f, r1 = 0.46f, hw = 0.075f;
        // (co, si) points outwards and (-si, co) sideways, so the corners are r0 and r1 along the
        // first and hw to each side along the second. For i = 0 the tooth spans x 0.7 to 0.96 and
        // y 0.425 to 0.575. Its root at 0.2 lies inside the disc of radius 0.34, so no gap opens
        // between them.
        const Point tooth[] = {{0.5f + co * r0 - si * hw, 0.5f + si * r0 + co * hw},
                               {0.5f + co * r1 - si * hw, 0.5f + si * r1 + co * hw},
                               {0.5f + co * r1 + si * hw, 0.5f + si * r1 - co * hw},
                               {0.5f + co * r0 + si * hw, 0.5f + si * r0 - co * hw}};
        c.Polygon(tooth, white);
    }
    c.Circle({0.5f, 0.5f}, 0.34f, white);
    // The hole is cut last, because paint laid over it afterwards would fill it again.
    c.CutCircle({0.5f, 0.5f}, 0.14f);
}

void DrawAvatar(IconCanvas& c) {
    // Head and shoulders; the shoulders run off the bottom edge.
    c.Circle({0.5f, 0.34f}, 0.19f, {kWhite, 1});
    c.Ellipse({0.5f, 0.8f}, 0.32f, 0.19f, 0, {kWhite, 1});
}

void DrawCoin(IconCanvas& c) {
    // The dark disc is centred 0.02 lower than the gold one, so the rim is 0.06 deep at the bottom
    // but 0.02 at the top, like an edge seen from above.
    c.Circle({0.5f, 0.5f}, 0.47f, {Shade(kGold, -0.25f), 1});
    c.Circle({0.5f, 0.48f}, 0.43f, {kGold, 1});
    c.Ring({0.5f, 0.48f}, 0.33f, 0.04f, {Shade(kGold, -0.2f), 1});
    c.Polygon(StarPoints({0.5f, 0.5f}, 0.2f, 0.085f), {Shade(kGold, -0.3f), 1});
}

void DrawClose(IconCanvas& c) {
    const Paint ink{0x6b7385, 1};
    c.Line({0.3f, 0.3f}, {0.7f, 0.7f}, 0.11f, ink);
    c.Line({0.3f, 0.7f}, {0.7f, 0.3f}, 0.11f, ink);
}

// The order here is the order callers of IconRecipes see. The table is static, so the returned
// span and its name pointers stay valid for the whole run.
constexpr IconRecipe kRecipes[] = {
    {"stn", DrawStn},       {"mtsnt", DrawMtsnt},   {"lgth", DrawLgth},           {"gnkm", DrawGnkm},
    {"gnbb", DrawGnbb},     {"slideblocks", DrawSlideblocks}, {"ktiq", DrawKtiq}, {"star", DrawStar},     {"star_empty", DrawStarEmpty},
    {"gear", DrawGear},     {"avatar", DrawAvatar}, {"coin", DrawCoin},           {"close", DrawClose},
};

}  // namespace

std::span<const IconRecipe> IconRecipes() { return kRecipes; }

std::string IconImageName(std::string_view name) { return "icon_" + std::string(name); }

// Names match exactly. The canvas raises a size below 1 to 1, so a known name with size 0 still
// yields one pixel of four bytes, and an empty result means an unknown name.
std::vector<uint8_t> MakeIcon(std::string_view name, int size) {
    for (const IconRecipe& r : kRecipes) {
        if (name != r.name) continue;
        IconCanvas canvas(size);
        r.draw(canvas);
        return canvas.TakePixels();
    }
    return {};
}

uint32_t GameIconColour(std::string_view gameId) {
    for (const GameColour& g : kGameColours)
        if (gameId == g.id) return g.rgb;
    return 0x4f7cff;
}

}  // namespace kiv::content
