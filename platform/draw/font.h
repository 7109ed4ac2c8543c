#pragma once
// The two bundled faces (regular and bold), their metrics and their glyph atlases.
// Atlases are built on demand per (size step, face) and live in the image registry as
// RGBA pictures: white, with the glyph coverage in alpha.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/draw/draw_list.h"

namespace platform {

// Where the font files are read from; the default is the Debian font package's folder.
// Changing it drops the loaded faces (they are read again on next use).
void SetFontFolder(std::string folder);
std::string FontFolder();
inline constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kRegularFontFile = "DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "DejaVuSans-Bold.ttf";

// The atlas size steps; a text size is drawn from the smallest step at least as big
// (the largest step for bigger text) with its quads scaled. The largest atlas is 2048 x 1024;
// a step of 128 would take 2048 x 2048 (16 MB), so bigger text is magnified from 96.
inline constexpr float kFontSizeSteps[] = {16, 24, 32, 48, 64, 96};
float FontSizeStep(float size);

// The code points every atlas holds (sorted, unique), before dropping those a face lacks.
std::span<const uint32_t> AtlasCodePoints();

// One glyph the face can draw, in font units.
struct GlyphInfo {
    int glyph = 0;        // glyph index in the face
    int advance = 0;      // horizontal advance
    uint16_t slot = 0;    // index into the atlas's packed glyphs
};

struct PackedGlyph {
    float x0, y0, x1, y1;   // quad relative to the pen on the baseline, in step pixels
    float u0, v0, u1, v1;
};

struct FontAtlas {
    ImageId image = 0;
    float step = 0;
    int width = 0, height = 0;
    std::vector<PackedGlyph> glyphs;  // by slot
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Loads a face from a file; null with a reason when it cannot be read or parsed.
    static std::unique_ptr<FontFace> Load(const std::string& path, std::string tag, std::string* error);

    // The glyph for a code point, or null when the atlas does not hold it.
    const GlyphInfo* Find(uint32_t cp) const;
    // Kerning between two glyph indices, in font units.
    int Kerning(int glyph1, int glyph2) const;
    // The atlas for a size step, built on first use.
    const FontAtlas& Atlas(float step);

    int unitsPerEm() const { return unitsPerEm_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }   // negative
    int lineGap() const { return lineGap_; }
    size_t atlasCount() const { return atlases_.size(); }

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string tag_;
    int unitsPerEm_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::vector<uint32_t> codePoints_;        // the atlas set this face can draw, sorted
    std::vector<GlyphInfo> infos_;            // parallel to codePoints_
    std::vector<int16_t> direct_;             // code point < kDirect -> index into infos_, -1 none
    std::vector<std::unique_ptr<FontAtlas>> atlases_;
};

// The shared faces, loaded on first use; null (with the reason in *error) when a file is missing.
// FontFace and GetFontFace belong to the text module, which calls them under its lock;
// everything else goes through LayoutText.
FontFace* GetFontFace(bool bold, std::string* error = nullptr);

}  // namespace platform
