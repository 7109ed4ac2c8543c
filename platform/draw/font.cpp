/*
 * Loads the regular and bold font files on demand and turns them into glyph tables and texture
 * atlases. GetFontFace loads a face at its first request, and FontFace::Atlas packs one atlas per
 * size step when that step is first asked for. Glyph infos, code points and atlas entries share
 * one index, which ties a looked-up character to its place in the texture. Changing the folder
 * drops both faces and raises the generation number, so pointers obtained earlier must not be kept
 * past it.
 */
#include "platform/draw/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/draw/font_lock.h"
#include "platform/draw/images.h"
#include "platform/draw/stb.h"

namespace platform {
namespace {

// Code points below this are looked up straight in a table, the rest by binary search.
constexpr uint32_t kDirect = 0x200;

std::vector<uint32_t> BuildCodePoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 0x20; c <= 0x7e; ++c) cps.push_back(c);             // ASCII
    for (uint32_t c = 0xa0; c <= 0xff; ++c) cps.push_back(c);             // Latin-1: à á â ã è é ê ì í ò ó ô õ ù ú ý × ÷
    for (uint32_t c : {0x102u, 0x103u, 0x110u, 0x111u, 0x128u, 0x129u,    // Ă ă Đ đ Ĩ ĩ
                       0x168u, 0x169u, 0x1a0u, 0x1a1u, 0x1afu, 0x1b0u})   // Ũ ũ Ơ ơ Ư ư
        cps.push_back(c);
    for (uint32_t c = 0x1ea0; c <= 0x1ef9; ++c) cps.push_back(c);         // ạ ả ấ ... ỹ
    // Combining marks, for text that stays decomposed after composition.
    for (uint32_t c : {0x300u, 0x301u, 0x302u, 0x303u, 0x306u, 0x309u, 0x31bu, 0x323u}) cps.push_back(c);
    // Punctuation and the symbols the games show.
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201cu, 0x201du, 0x2022u, 0x2026u, 0x20acu,
                       0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x21bau, 0x21bbu, 0x2212u, 0x221eu, 0x23f8u,
                       0x25b6u, 0x25c0u, 0x2605u, 0x2606u, 0x2665u, 0x2713u, 0x2714u, 0x2717u, 0x2718u,
                       0xd7u, 0xf7u})
        cps.push_back(c);
    // Find searches by halves and relies on this order. Duplicates do occur: 0xd7 and 0xf7 come
    // both with Latin-1 and with the symbols.
    std::sort(cps.begin(), cps.end());
    cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
    return cps;
}

// Slot 0 is regular and slot 1 bold. The tried flag is separate from the face so that a failed
// load is remembered as well.
struct Faces {
    std::string folder = kDefaultFontFolder;
    std::unique_ptr<FontFace> face[2];
    std::string error[2];
    bool tried[2] = {false, false};
};

Faces& TheFaces() {
    static Faces faces;
    return faces;
}

uint32_t NextPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

struct FontFace::Impl {
    // The stb font info keeps a pointer into these bytes, so they must live as long as it does and
    // must not be reallocated.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

std::mutex& FontLock() {
    static std::mutex mutex;
    return mutex;
}

uint64_t& FontGeneration() {
    static uint64_t generation = 1;
    return generation;
}

std::span<const uint32_t> AtlasCodePoints() {
    static const std::vector<uint32_t> cps = BuildCodePoints();
    return cps;
}

// Picks the first step that is not below the size, so glyphs are not enlarged until the size
// passes the last step, which then serves for everything bigger.
float FontSizeStep(float size) {
    for (float step : kFontSizeSteps)
        if (size <= step) return step;
    return kFontSizeSteps[std::size(kFontSizeSteps) - 1];
}

void SetFontFolder(std::string folder) {
    std::lock_guard lock(FontLock());
    Faces& f = TheFaces();
    // Setting the same folder again keeps the loaded faces and their atlases.
    if (f.folder == folder) return;
    f.folder = std::move(folder);
    for (int i = 0; i < 2; ++i) {
        f.face[i].reset();
        f.error[i].clear();
        f.tried[i] = false;
    }
    // Lets code that remembers the number notice that results from the earlier faces are stale.
    ++FontGeneration();
}

std::string FontFolder() {
    std::lock_guard lock(FontLock());
    return TheFaces().folder;
}

// Takes no lock itself, unlike SetFontFolder and FontFolder. The pointer it returns dies when
// SetFontFolder changes the folder.
FontFace* GetFontFace(bool bold, std::string* error) {
    Faces& f = TheFaces();
    const int i = bold ? 1 : 0;
    if (!f.tried[i]) {
        // Set before loading, so a missing file is opened and reported once and later calls return
        // null with the stored error until the folder changes.
        f.tried[i] = true;
        std::string path = f.folder;
        if (!path.empty() && path.back() != '/') path += '/';
        path += bold ? kBoldFontFile : kRegularFontFile;
        f.face[i] = FontFace::Load(path, bold ? "bold" : "regular", &f.error[i]);
        if (!f.face[i]) std::fprintf(stderr, "text: %s\n", f.error[i].c_str());
    }
    if (!f.face[i] && error) *error = f.error[i];
    return f.face[i].get();
}

// Defined here because destroying the Impl pointer needs the complete type.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, std::string tag, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = "cannot use font " + path + ": " + why;
        return nullptr;
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail("the file cannot be opened");
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        data.insert(data.end(), buffer, buffer + n);
        if (n < sizeof buffer) break;
    }
    std::fclose(file);
    if (data.size() < 64) return fail("the file is too short");
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0) return fail("not a TrueType font");

    std::unique_ptr<FontFace> face(new FontFace());
    face->impl_ = std::make_unique<Impl>();
    // The bytes move to their final owner before stbtt_InitFont, which stores their address.
    face->impl_->data = std::move(data);
    stbtt_fontinfo& info = face->impl_->info;
    if (!stbtt_InitFont(&info, face->impl_->data.data(), offset)) return fail("the font tables cannot be read");
    face->tag_ = std::move(tag);
    stbtt_GetFontVMetrics(&info, &face->ascent_, &face->descent_, &face->lineGap_);
    // The scale for an em of one pixel is 1 / units per em, so its inverse gives the units back,
    // such as 2048; rounding removes the float error.
    face->unitsPerEm_ = static_cast<int>(std::lround(1.0 / stbtt_ScaleForMappingEmToPixels(&info, 1.0f)));
    if (face->unitsPerEm_ <= 0 || face->ascent_ <= face->descent_) return fail("the font metrics are unusable");

    face->direct_.assign(kDirect, -1);
    for (uint32_t cp : AtlasCodePoints()) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Glyph 0 means the font lacks the character. It gets no entry, and Find returns null for
        // it.
        if (glyph == 0) continue;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
        // Stores the index the next push_back will fill, so it must come before that line.
        if (cp < kDirect) face->direct_[cp] = static_cast<int16_t>(face->infos_.size());
        // The third value is the entry's own position, which is also its position in every atlas
        // of this face.
        face->infos_.push_back({glyph, advance, static_cast<uint16_t>(face->infos_.size())});
        face->codePoints_.push_back(cp);
    }
    return face;
}

// Returns null for characters outside the atlas set as well as for those the font lacks.
const GlyphInfo* FontFace::Find(uint32_t cp) const {
    if (cp < kDirect) {
        const int16_t i = direct_[cp];
        return i < 0 ? nullptr : &infos_[static_cast<size_t>(i)];
    }
    auto it = std::lower_bound(codePoints_.begin(), codePoints_.end(), cp);
    if (it == codePoints_.end() || *it != cp) return nullptr;
    return &infos_[static_cast<size_t>(it - codePoints_.begin())];
}

// The result is in unscaled font units, like the advances read in Load.
int FontFace::Kerning(int glyph1, int glyph2) const { return stbtt_GetGlyphKernAdvance(&impl_->info, glyph1, glyph2); }

// Looks for an atlas with exactly this step and builds one if there is none. Atlases are held by
// pointer, so a returned reference survives the building of others.
const FontAtlas& FontFace::Atlas(float step) {
    for (const auto& atlas : atlases_)
        if (atlas->step == step) return *atlas;

    const stbtt_fontinfo& info = impl_->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, step);
    constexpr int kPadding = 1;
    // Estimate the area from the glyph boxes, then grow until everything packs.
    double area = 0;
    uint32_t widest = 1, tallest = 1;
    for (const GlyphInfo& g : infos_) {
        int x0, y0, x1, y1;
        // A glyph without a box, such as a space, adds nothing to the estimate but still gets an
        // entry when packing.
        if (!stbtt_GetGlyphBox(&info, g.glyph, &x0, &y0, &x1, &y1)) continue;
        const auto w = static_cast<uint32_t>(std::ceil((x1 - x0) * scale)) + 2 + kPadding;
        const auto h = static_cast<uint32_t>(std::ceil((y1 - y0) * scale)) + 2 + kPadding;
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
        area += static_cast<double>(w) * h;
    }
    uint32_t width = NextPow2(std::max<uint32_t>(64, widest));
    // Allows a tenth for packing loss and doubles the smaller side: an area of 7000 needs 7700, so
    // 64 x 64 (4096) grows to 128 x 64 (8192).
    uint32_t height = NextPow2(std::max<uint32_t>(64, tallest));
    while (static_cast<double>(width) * height < area * 1.1) (width <= height ? width : height) <<= 1;

    std::vector<int> cps(codePoints_.begin(), codePoints_.end());
    std::vector<stbtt_packedchar> packed(cps.size());
    std::vector<unsigned char> coverage;
    for (;;) {
        // Each attempt starts from a blank buffer of the current size, since a failed one may have
        // drawn some glyphs already.
        coverage.assign(static_cast<size_t>(width) * height, 0);
        stbtt_pack_context pc;
        bool ok = stbtt_PackBegin(&pc, coverage.data(), static_cast<int>(width), static_cast<int>(height), 0, kPadding,
                                  nullptr) != 0;
        if (ok) {
            stbtt_PackSetOversampling(&pc, 1, 1);
            stbtt_pack_range range{};
            // STBTT_POINT_SIZE makes stb map the em to this size, which matches the scale used for
            // the estimate.
            range.font_size = STBTT_POINT_SIZE(step);
            range.array_of_unicode_codepoints = cps.data();
            range.num_chars = static_cast<int>(cps.size());
            range.chardata_for_range = packed.data();
            ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, &range, 1) != 0;
            stbtt_PackEnd(&pc);
        }
        // Growth ends once everything fits or the width reaches 4096; the last attempt is used
        // either way.
        if (ok || width >= 4096) break;
        (width <= height ? width : height) <<= 1;
    }

    auto atlas = std::make_unique<FontAtlas>();
    atlas->step = step;
    atlas->width = static_cast<int>(width);
    atlas->height = static_cast<int>(height);
    atlas->glyphs.resize(packed.size());
    const float iw = 1.0f / static_cast<float>(width), ih = 1.0f / static_cast<float>(height);
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // The first four values are pixel offsets from the pen position, the last four texture
        // fractions: x0 of 32 in a width of 256 becomes 0.125.
        atlas->glyphs[i] = {p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * iw, p.y0 * ih, p.x1 * iw, p.y1 * ih};
    }
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // White with the coverage as alpha lets a quad's colour tint the glyph.
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    char name[64];
    std::snprintf(name, sizeof name, "font/%s/%d", tag_.c_str(), static_cast<int>(step));
    atlas->image = AddImage(name, atlas->width, atlas->height, std::move(rgba));
    atlases_.push_back(std::move(atlas));
    return *atlases_.back();
}

}  // namespace platform
