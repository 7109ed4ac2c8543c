/*
 * Turns rich text with colour tags into positioned, coloured glyph quads for a box, and remembers
 * recent results. Text goes through one pipeline: tags are split off, UTF-8 is decoded, combining
 * marks are folded into letters, code points become glyphs with kerning, lines are broken in font
 * units, and a best-fit search may shrink the size before quads are placed. LayoutText is the
 * cached way in, and the layout step behind it works in shared scratch buffers, so the font lock
 * must be held for the whole run. The parsing functions reuse the same tag scanner and composer
 * without fonts or the lock.
 */
#include "platform/draw/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/draw/font.h"
#include "platform/draw/font_lock.h"

namespace platform {
namespace {

// ---------------------------------------------------------------- colours and tags

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// Names must be lower case, because the comparison lowers only the text being parsed.
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000},   {"white", 0xffffff},     {"red", 0xff0000},       {"green", 0x008000},
    {"blue", 0x0000ff},    {"yellow", 0xffff00},    {"orange", 0xffa500},    {"purple", 0x800080},
    {"cyan", 0x00ffff},    {"aqua", 0x00ffff},      {"magenta", 0xff00ff},   {"fuchsia", 0xff00ff},
    {"grey", 0x808080},    {"gray", 0x808080},      {"brown", 0xa52a2a},     {"lime", 0x00ff00},
    {"navy", 0x000080},    {"pink", 0xffc0cb},      {"maroon", 0x800000},    {"olive", 0x808000},
    {"teal", 0x008080},    {"silver", 0xc0c0c0},    {"gold", 0xffd700},      {"violet", 0xee82ee},
    {"darkblue", 0x00008b}, {"lightblue", 0xadd8e6}, {"darkgreen", 0x006400}, {"darkred", 0x8b0000},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The prefix must already be lower case and at must not exceed s.size(), or the unsigned
// subtraction would wrap round and let the loop read past the end.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[at + i]) != prefix[i]) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts a colour name, #rrggbb or #rrggbbaa, optionally in quotes. On failure *out keeps its old
// value.
bool ParseColorValue(std::string_view v, Color* out) {
    // Strips one pair of quotes only when both ends match; the size test keeps a lone quote from
    // counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (v.empty()) return false;
    if (v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return false;
        uint32_t value = 0;
        for (char c : v) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            value = value << 4 | static_cast<uint32_t>(d);
        }
        // Eight digits carry alpha in the lowest byte: ff000080 gives rgb 0xff0000 from the shift
        // and alpha 128 / 255, about 0.5.
        if (v.size() == 6) {
            *out = Color::Rgb(value);
        } else {
            *out = Color::Rgb(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
        }
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        const size_t len = std::strlen(named.name);
        // Equal length turns the prefix test into a whole-word match, so "red" does not accept
        // "redder".
        if (len == v.size() && StartsWithNoCase(v, 0, named.name)) {
            *out = Color::Rgb(named.rgb);
            return true;
        }
    }
    return false;
}

// Reads a colour tag at s[at] ('<'); its length goes to *len.
bool MatchOpenTag(std::string_view s, size_t at, Color* color, size_t* len) {
    constexpr std::string_view kOpen = "<color=";
    if (!StartsWithNoCase(s, at, kOpen)) return false;
    const size_t valueStart = at + kOpen.size();
    // Bounds the search for '>' so that a stray "<color=" in long text stays cheap. The closing
    // bracket must be among the 24 characters after '=', which leaves at most 23 for the value.
    const size_t limit = std::min(s.size(), valueStart + 24);
    for (size_t j = valueStart; j < limit; ++j) {
        if (s[j] == '>') {
            if (!ParseColorValue(s.substr(valueStart, j - valueStart), color)) return false;
            *len = j + 1 - at;
            return true;
        }
        // A new tag or a line end inside the value means this is no tag, and the caller keeps the
        // characters as literal text.
        if (s[j] == '<' || s[j] == '\n') return false;
    }
    return false;
}

bool MatchCloseTag(std::string_view s, size_t at) { return StartsWithNoCase(s, at, "</color>"); }
constexpr size_t kCloseLen = 8;

// Walks rich text, handing each piece of literal text with its colour to emit.
template <class Emit>
void ScanRichText(std::string_view s, Color base, Emit&& emit) {
    // Holds the colours to go back to when a tag closes. The first 16 levels need no heap memory.
    std::array<Color, 16> fixedStack;
    std::vector<Color> deepStack;  // only for nesting deeper than the fixed stack
    size_t depth = 0;
    Color current = base;
    size_t textStart = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        Color tagColor;
        size_t len = 0;
        if (MatchOpenTag(s, i, &tagColor, &len)) {
            // Text before the tag still has the old colour, so it must go out before current
            // changes. The test keeps empty pieces from being emitted.
            if (i > textStart) emit(s.substr(textStart, i - textStart), current);
            // The slot is chosen with depth before it grows: the 17th nested tag sees depth 16 and
            // goes to deepStack.
            if (depth < fixedStack.size()) {
                fixedStack[depth] = current;
            } else {
                deepStack.push_back(current);
            }
            ++depth;
            current = tagColor;
            i += len;
            textStart = i;
        } else if (depth > 0 && MatchCloseTag(s, i)) {
            if (i > textStart) emit(s.substr(textStart, i - textStart), current);
            // Depth drops first so that it indexes the slot the matching open tag filled; closing
            // the 17th level gives 16 and so pops deepStack.
            --depth;
            if (depth < fixedStack.size()) {
                current = fixedStack[depth];
            } else {
                current = deepStack.back();
                deepStack.pop_back();
            }
            i += kCloseLen;
            textStart = i;
        } else {
            // An unmatched '<' is ordinary text: textStart stays put, so the character goes out
            // with the piece around it.
            ++i;
        }
    }
    if (s.size() > textStart) emit(s.substr(textStart), current);
}

// ---------------------------------------------------------------- UTF-8 and composition

// Decodes one code point at s[*at], advancing *at; malformed bytes give U+FFFD one byte at a time.
uint32_t DecodeUtf8(std::string_view s, size_t* at) {
    const auto b0 = static_cast<unsigned char>(s[*at]);
    if (b0 < 0x80) {
        ++*at;
        return b0;
    }
    int extra = 0;
    // min is the smallest code point that needs this many bytes; it is used below to reject
    // overlong forms.
    uint32_t cp = 0, min = 0;
    if ((b0 & 0xe0) == 0xc0) {
        extra = 1, cp = b0 & 0x1f, min = 0x80;
    } else if ((b0 & 0xf0) == 0xe0) {
        extra = 2, cp = b0 & 0x0f, min = 0x800;
    } else if ((b0 & 0xf8) == 0xf0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++*at;
        return 0xfffd;
    }
    // The bytes left include the lead byte, so they must outnumber the continuation bytes. This
    // check keeps the loop below inside the string.
    if (s.size() - *at <= static_cast<size_t>(extra)) {
        ++*at;
        return 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[*at + static_cast<size_t>(k)]);
        if ((b & 0xc0) != 0x80) {
            // Steps over the lead byte only, because the offending byte may itself start a valid
            // character.
            ++*at;
            return 0xfffd;
        }
        cp = cp << 6 | (b & 0x3f);
    }
    // Rejects overlong forms, values beyond Unicode and UTF-16 surrogates. For example, C0 80
    // decodes to 0, which is below min 0x80.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
        ++*at;
        return 0xfffd;
    }
    *at += static_cast<size_t>(extra) + 1;
    return cp;
}

// Base letter + combining mark -> precomposed letter, for every letter the atlases hold.
struct Composition {
    uint32_t base, mark, composed;
};
// Must stay sorted by base, then mark, because Compose does a binary search. Letters with two
// marks are reached in two steps, so composed letters appear again as bases. A mark used here also
// needs a class in MarkClass, or ComposeMarks will not collect it.
constexpr Composition kCompositions[] = {
    {0x0041, 0x0300, 0x00C0}, {0x0041, 0x0301, 0x00C1}, {0x0041, 0x0302, 0x00C2}, {0x0041, 0x0303, 0x00C3},
    {0x0041, 0x0306, 0x0102}, {0x0041, 0x0308, 0x00C4}, {0x0041, 0x0309, 0x1EA2}, {0x0041, 0x030A, 0x00C5},
    {0x0041, 0x0323, 0x1EA0}, {0x0043, 0x0327, 0x00C7}, {0x0045, 0x0300, 0x00C8}, {0x0045, 0x0301, 0x00C9},
    {0x0045, 0x0302, 0x00CA}, {0x0045, 0x0303, 0x1EBC}, {0x0045, 0x0308, 0x00CB}, {0x0045, 0x0309, 0x1EBA},
    {0x0045, 0x0323, 0x1EB8}, {0x0049, 0x0300, 0x00CC}, {0x0049, 0x0301, 0x00CD}, {0x0049, 0x0302, 0x00CE},
    {0x0049, 0x0303, 0x0128}, {0x0049, 0x0308, 0x00CF}, {0x0049, 0x0309, 0x1EC8}, {0x0049, 0x0323, 0x1ECA},
    {0x004E, 0x0303, 0x00D1}, {0x004F, 0x0300, 0x00D2}, {0x004F, 0x0301, 0x00D3}, {0x004F, 0x0302, 0x00D4},
    {0x004F, 0x0303, 0x00D5}, {0x004F, 0x0308, 0x00D6}, {0x004F, 0x0309, 0x1ECE}, {0x004F, 0x031B, 0x01A0},
    {0x004F, 0x0323, 0x1ECC}, {0x0055, 0x0300, 0x00D9}, {0x0055, 0x0301, 0x00DA}, {0x0055, 0x0302, 0x00DB},
    {0x0055, 0x0303, 0x0168}, {0x0055, 0x0308, 0x00DC}, {0x0055, 0x0309, 0x1EE6}, {0x0055, 0x031B, 0x01AF},
    {0x0055, 0x0323, 0x1EE4}, {0x0059, 0x0300, 0x1EF2}, {0x0059, 0x0301, 0x00DD}, {0x0059, 0x0303, 0x1EF8},
    {0x0059, 0x0309, 0x1EF6}, {0x0059, 0x0323, 0x1EF4}, {0x0061, 0x0300, 0x00E0}, {0x0061, 0x0301, 0x00E1},
    {0x0061, 0x0302, 0x00E2}, {0x0061, 0x0303, 0x00E3}, {0x0061, 0x0306, 0x0103}, {0x0061, 0x0308, 0x00E4},
    {0x0061, 0x0309, 0x1EA3}, {0x0061, 0x030A, 0x00E5}, {0x0061, 0x0323, 0x1EA1}, {0x0063, 0x0327, 0x00E7},
    {0x0065, 0x0300, 0x00E8}, {0x0065, 0x0301, 0x00E9}, {0x0065, 0x0302, 0x00EA}, {0x0065, 0x0303, 0x1EBD},
    {0x0065, 0x0308, 0x00EB}, {0x0065, 0x0309, 0x1EBB}, {0x0065, 0x0323, 0x1EB9}, {0x0069, 0x0300, 0x00EC},
    {0x0069, 0x0301, 0x00ED}, {0x0069, 0x0302, 0x00EE}, {0x0069, 0x0303, 0x0129}, {0x0069, 0x0308, 0x00EF},
    {0x0069, 0x0309, 0x1EC9}, {0x0069, 0x0323, 0x1ECB}, {0x006E, 0x0303, 0x00F1}, {0x006F, 0x0300, 0x00F2},
    {0x006F, 0x0301, 0x00F3}, {0x006F, 0x0302, 0x00F4}, {0x006F, 0x0303, 0x00F5}, {0x006F, 0x0308, 0x00F6},
    {0x006F, 0x0309, 0x1ECF}, {0x006F, 0x031B, 0x01A1}, {0x006F, 0x0323, 0x1ECD}, {0x0075, 0x0300, 0x00F9},
    {0x0075, 0x0301, 0x00FA}, {0x0075, 0x0302, 0x00FB}, {0x0075, 0x0303, 0x0169}, {0x0075, 0x0308, 0x00FC},
    {0x0075, 0x0309, 0x1EE7}, {0x0075, 0x031B, 0x01B0}, {0x0075, 0x0323, 0x1EE5}, {0x0079, 0x0300, 0x1EF3},
    {0x0079, 0x0301, 0x00FD}, {0x0079, 0x0303, 0x1EF9}, {0x0079, 0x0308, 0x00FF}, {0x0079, 0x0309, 0x1EF7},
    {0x0079, 0x0323, 0x1EF5}, {0x00C2, 0x0300, 0x1EA6}, {0x00C2, 0x0301, 0x1EA4}, {0x00C2, 0x0303, 0x1EAA},
    {0x00C2, 0x0309, 0x1EA8}, {0x00CA, 0x0300, 0x1EC0}, {0x00CA, 0x0301, 0x1EBE}, {0x00CA, 0x0303, 0x1EC4},
    {0x00CA, 0x0309, 0x1EC2}, {0x00D4, 0x0300, 0x1ED2}, {0x00D4, 0x0301, 0x1ED0}, {0x00D4, 0x0303, 0x1ED6},
    {0x00D4, 0x0309, 0x1ED4}, {0x00E2, 0x0300, 0x1EA7}, {0x00E2, 0x0301, 0x1EA5}, {0x00E2, 0x0303, 0x1EAB},
    {0x00E2, 0x0309, 0x1EA9}, {0x00EA, 0x0300, 0x1EC1}, {0x00EA, 0x0301, 0x1EBF}, {0x00EA, 0x0303, 0x1EC5},
    {0x00EA, 0x0309, 0x1EC3}, {0x00F4, 0x0300, 0x1ED3}, {0x00F4, 0x0301, 0x1ED1}, {0x00F4, 0x0303, 0x1ED7},
    {0x00F4, 0x0309, 0x1ED5}, {0x0102, 0x0300, 0x1EB0}, {0x0102, 0x0301, 0x1EAE}, {0x0102, 0x0303, 0x1EB4},
    {0x0102, 0x0309, 0x1EB2}, {0x0103, 0x0300, 0x1EB1}, {0x0103, 0x0301, 0x1EAF}, {0x0103, 0x0303, 0x1EB5},
    {0x0103, 0x0309, 0x1EB3}, {0x01A0, 0x0300, 0x1EDC}, {0x01A0, 0x0301, 0x1EDA}, {0x01A0, 0x0303, 0x1EE0},
    {0x01A0, 0x0309, 0x1EDE}, {0x01A0, 0x0323, 0x1EE2}, {0x01A1, 0x0300, 0x1EDD}, {0x01A1, 0x0301, 0x1EDB},
    {0x01A1, 0x0303, 0x1EE1}, {0x01A1, 0x0309, 0x1EDF}, {0x01A1, 0x0323, 0x1EE3}, {0x01AF, 0x0300, 0x1EEA},
    {0x01AF, 0x0301, 0x1EE8}, {0x01AF, 0x0303, 0x1EEE}, {0x01AF, 0x0309, 0x1EEC}, {0x01AF, 0x0323, 0x1EF0},
    {0x01B0, 0x0300, 0x1EEB}, {0x01B0, 0x0301, 0x1EE9}, {0x01B0, 0x0303, 0x1EEF}, {0x01B0, 0x0309, 0x1EED},
    {0x01B0, 0x0323, 0x1EF1}, {0x1EA0, 0x0302, 0x1EAC}, {0x1EA0, 0x0306, 0x1EB6}, {0x1EA1, 0x0302, 0x1EAD},
    {0x1EA1, 0x0306, 0x1EB7}, {0x1EB8, 0x0302, 0x1EC6}, {0x1EB9, 0x0302, 0x1EC7}, {0x1ECC, 0x0302, 0x1ED8},
    {0x1ECD, 0x0302, 0x1ED9},
};

// Canonical combining class of the marks composition knows; 0 for anything else.
int MarkClass(uint32_t cp) {
    switch (cp) {
        case 0x300: case 0x301: case 0x302: case 0x303: case 0x306:
        case 0x308: case 0x309: case 0x30a: return 230;
        case 0x31b: return 216;
        case 0x323: return 220;
        case 0x327: return 202;
        default: return 0;
    }
}

// Returns 0 when the pair has no precomposed letter.
uint32_t Compose(uint32_t base, uint32_t mark) {
    const Composition key{base, mark, 0};
    auto it = std::lower_bound(std::begin(kCompositions), std::end(kCompositions), key, [](const Composition& a, const Composition& b) {
        return a.base != b.base ? a.base < b.base : a.mark < b.mark;
    });
    if (it != std::end(kCompositions) && it->base == base && it->mark == mark) return it->composed;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- public parsing

std::vector<TextRun> ParseRichText(std::string_view rich, Color base) {
    std::vector<TextRun> runs;
    ScanRichText(rich, base, [&](std::string_view text, Color color) {
        // Neighbouring pieces of equal colour are joined, so a tag that repeats the current colour
        // does not split a run.
        if (!runs.empty() && runs.back().color == color) {
            runs.back().text.append(text);
        } else {
            runs.push_back({std::string(text), color});
        }
    });
    return runs;
}

std::string PlainText(std::string_view rich) {
    std::string plain;
    plain.reserve(rich.size());
    // The colour is ignored, so any base will do. Text that only resembles a tag is kept.
    ScanRichText(rich, Color{}, [&](std::string_view text, Color) { plain.append(text); });
    return plain;
}

namespace {

// One code point with an index into the layout's colour list; ComposeText, which has no colours,
// uses 0 throughout.
struct Entry {
    uint32_t cp;
    uint16_t color;
};

// Folds base letters and the combining marks after them into precomposed letters, in place.
void ComposeMarks(std::vector<Entry>& text) {
    size_t in = 0, out = 0;
    const size_t n = text.size();
    while (in < n) {
        // Whatever comes first acts as the starter, even a mark at the beginning of the text.
        Entry starter = text[in++];
        uint32_t marks[8];
        uint16_t markColors[8];
        size_t count = 0;
        // At most 8 marks are gathered for one letter. A ninth becomes the next starter, so the
        // fixed arrays cannot overflow.
        while (in < n && count < 8) {
            uint32_t m = text[in].cp;
            if (m == 0x340) m = 0x300;  // the Vietnamese tone forms of grave and acute
            if (m == 0x341) m = 0x301;
            if (MarkClass(m) == 0) break;
            markColors[count] = text[in].color;
            marks[count++] = m;
            ++in;
        }
        if (count == 0) {
            text[out++] = starter;
            continue;
        }
        // Canonical order, then each mark joins the letter unless an earlier leftover blocks it.
        for (size_t a = 1; a < count; ++a)
            for (size_t b = a; b > 0 && MarkClass(marks[b - 1]) > MarkClass(marks[b]); --b) {
                // Colours move along with their marks. Marks of equal class never swap, since
                // their order carries meaning.
                std::swap(marks[b - 1], marks[b]);
                std::swap(markColors[b - 1], markColors[b]);
            }
        size_t left = 0;
        // A leftover mark blocks later ones of the same class. For e, U+0302, U+0323 the sort puts
        // U+0323 (220) before U+0302 (230); then 0x65 becomes 0x1EB9 and finally 0x1EC7, with
        // nothing left over.
        int blockedClass = -1;
        for (size_t k = 0; k < count; ++k) {
            const int cls = MarkClass(marks[k]);
            const uint32_t c = cls > blockedClass ? Compose(starter.cp, marks[k]) : 0;
            if (c != 0) {
                // The merged letter keeps the starter's colour, so a mark inside a different
                // colour tag takes the colour of its letter.
                starter.cp = c;
            } else {
                // Leftovers are packed to the front of the same arrays; left never passes k, so no
                // unread mark is overwritten.
                marks[left] = marks[k];
                markColors[left++] = markColors[k];
                blockedClass = cls;
            }
        }
        // Writing in place works because each round writes no more entries than it has read, so
        // out never overtakes in.
        text[out++] = starter;
        for (size_t k = 0; k < left; ++k) text[out++] = {marks[k], markColors[k]};
    }
    text.resize(out);
}

// Expects a valid code point up to 0x10FFFF, as DecodeUtf8 and the composition table supply.
// U+1EC7 becomes E1 BB 87.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        s.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        s.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// ---------------------------------------------------------------- layout

enum class CharKind : uint8_t { Glyph, Space, Newline };

struct Char {
    const GlyphInfo* glyph;  // null for a newline
    int advance;             // font units, kerning with the next character included
    int width;               // font units, without kerning (the extent when the line ends here)
    uint16_t color;
    CharKind kind;
};

struct Line {
    uint32_t begin, end;  // characters [begin, end), trailing spaces dropped
    int width;            // font units
};

// Scratch buffers reused by every layout (guarded by the font lock).
struct Scratch {
    std::vector<Entry> entries;
    std::vector<Color> colors;
    std::vector<Char> chars;
    std::vector<Line> lines;
};

// One instance serves the whole process and keeps its capacity between layouts. Its contents last
// only until the next layout overwrites them.
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

bool IsSpace(const Char& c) { return c.kind == CharKind::Space; }

// Width of characters [b, e) in font units, trailing spaces dropped; e is updated to match.
int LineWidth(const std::vector<Char>& chars, uint32_t b, uint32_t* e) {
    while (*e > b && IsSpace(chars[*e - 1])) --*e;
    int w = 0;
    // The last character counts without kerning, since the neighbour it was kerned against is not
    // on this line.
    for (uint32_t i = b; i < *e; ++i) w += (i + 1 < *e) ? chars[i].advance : chars[i].width;
    return w;
}

// Breaks the characters into lines no wider than limit font units (limit <= 0: no wrapping).
void BreakLines(const std::vector<Char>& chars, double limit, std::vector<Line>& lines) {
    lines.clear();
    const auto n = static_cast<uint32_t>(chars.size());
    if (n == 0) return;
    // Takes e by value, so trimming trailing spaces changes the stored line but not the caller's
    // position.
    auto finish = [&](uint32_t b, uint32_t e) {
        const int w = LineWidth(chars, b, &e);
        lines.push_back({b, e, w});
    };
    uint32_t lineStart = 0;
    int64_t x = 0;          // width of [lineStart, i), kerning included
    int64_t lastBreak = -1; // the last space after a glyph on this line
    bool hasGlyph = false;
    for (uint32_t i = 0; i < n; ++i) {
        const Char& c = chars[i];
        if (c.kind == CharKind::Newline) {
            finish(lineStart, i);
            lineStart = i + 1;
            x = 0;
            lastBreak = -1;
            hasGlyph = false;
            continue;
        }
        if (c.kind == CharKind::Space) {
            // Spaces before the first glyph are no break point, as breaking there would leave an
            // empty line.
            if (hasGlyph) lastBreak = i;
            // A space never starts a new line by itself; it may hang past the limit and is trimmed
            // when the line ends.
            x += c.advance;
            continue;
        }
        // The test i > lineStart leaves at least one character on each wrapped line, so a box
        // narrower than a glyph cannot loop forever. With characters 2 units wide and limit 10,
        // "aaa bbb" overflows at the second b (10 + 2), ends a line at the space and goes on with
        // x = 2. It is a loop because the part carried over plus this glyph may still be too wide.
        while (limit > 0 && i > lineStart && static_cast<double>(x + c.width) > limit) {
            if (lastBreak >= static_cast<int64_t>(lineStart)) {
                finish(lineStart, static_cast<uint32_t>(lastBreak));
                lineStart = static_cast<uint32_t>(lastBreak) + 1;
                while (lineStart < i && IsSpace(chars[lineStart])) ++lineStart;
            } else {
                finish(lineStart, i);  // one word wider than the box: break inside it
                lineStart = i;
            }
            // The part carried over holds no space, so there is no break point until another one
            // is met.
            lastBreak = -1;
            x = 0;
            for (uint32_t k = lineStart; k < i; ++k) x += chars[k].advance;
        }
        x += c.advance;
        hasGlyph = true;
    }
    // Runs even when nothing follows the last newline, so "a\n" gives two lines, the second empty
    // but counted in the height.
    finish(lineStart, n);
}

struct Metrics {
    double scale;        // pixels per font unit
    double ascent;       // pixels
    double lineHeight;   // pixels: ascent - descent
    double lineAdvance;  // pixels between baselines
};

Metrics MetricsFor(const FontFace& face, float size, float lineSpacing) {
    Metrics m;
    m.scale = static_cast<double>(size) / face.unitsPerEm();
    m.ascent = face.ascent() * m.scale;
    m.lineHeight = (face.ascent() - face.descent()) * m.scale;
    // lineSpacing stretches only the distance between baselines; the height of a single line does
    // not depend on it.
    m.lineAdvance = (face.ascent() - face.descent() + face.lineGap()) * m.scale * lineSpacing;
    return m;
}

// The last line adds no gap below it: height 20 and advance 24 give 20 + 2 * 24 = 68 for three
// lines.
double BlockHeight(const Metrics& m, size_t lines) {
    return lines == 0 ? 0.0 : m.lineHeight + m.lineAdvance * static_cast<double>(lines - 1);
}

int MaxWidth(const std::vector<Line>& lines) {
    int w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

// Lays the characters out at one size; true when the lines fit the box.
bool Fits(const FontFace& face, const std::vector<Char>& chars, const TextStyle& style, float size, float w, float h,
          std::vector<Line>& lines) {
    const Metrics m = MetricsFor(face, size, style.lineSpacing);
    // The box width is turned into font units: at size 20 with 1000 units per em the scale is
    // 0.02, so 100 pixels allow 5000 units. The lines are left filled in whatever the result, and
    // Layout relies on that.
    BreakLines(chars, style.wrap && w > 0 ? w / m.scale : 0.0, lines);
    // Tolerates rounding, so text that exactly fills the box is not rejected.
    constexpr double kSlack = 0.01;
    // A width or height of zero or less sets no bound in that direction. Wrapped text can still
    // fail here when one glyph is wider than the box.
    if (w > 0 && MaxWidth(lines) * m.scale > w + kSlack) return false;
    if (h > 0 && BlockHeight(m, lines.size()) > h + kSlack) return false;
    return true;
}

TextLayout Layout(std::string_view rich, const TextStyle& style, float w, float h) {
    TextLayout out;
    out.usedSize = style.size;
    // Bad sizes give an empty layout, and NaN or infinity never reaches the line breaking or the
    // size search.
    if (!std::isfinite(style.size) || !std::isfinite(w) || !std::isfinite(h) || style.size <= 0) return out;
    Scratch& s = TheScratch();

    // Rich text -> code points with a colour index each.
    s.entries.clear();
    s.colors.clear();
    ScanRichText(rich, style.color, [&](std::string_view text, Color color) {
        if (s.colors.empty() || !(s.colors.back() == color)) s.colors.push_back(color);
        // The index is capped to fit 16 bits rather than wrapping round to the first colours.
        const auto index = static_cast<uint16_t>(std::min<size_t>(s.colors.size() - 1, 0xffff));
        size_t at = 0;
        while (at < text.size()) s.entries.push_back({DecodeUtf8(text, &at), index});
    });
    // Runs over the whole text after the tags are gone, so a mark can join its letter across a tag
    // boundary.
    ComposeMarks(s.entries);

    std::string error;
    FontFace* face = GetFontFace(style.bold, &error);
    if (!face) {
        // Without a font there are no quads, but the printable characters are still counted as
        // missing.
        for (const Entry& e : s.entries)
            if (e.cp >= 0x20 && e.cp != 0x7f) ++out.missingGlyphs;
        return out;
    }

    // Code points -> glyphs; what the face lacks is drawn as '?'.
    const GlyphInfo* question = face->Find('?');
    const GlyphInfo* space = face->Find(' ');
    s.chars.clear();
    for (const Entry& e : s.entries) {
        uint32_t cp = e.cp;
        // Must come before the control character test below, which would drop the newline.
        if (cp == '\n') {
            s.chars.push_back({nullptr, 0, 0, e.color, CharKind::Newline});
            continue;
        }
        if (cp == '\t') cp = ' ';
        // Drops control characters, the soft hyphen, the zero width space and the byte order mark
        // without counting them as missing.
        if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == 0xad || cp == 0x200b || cp == 0xfeff) continue;
        const GlyphInfo* g = face->Find(cp);
        if (!g) {
            ++out.missingGlyphs;
            g = question;
        }
        // When the face lacks '?' too, the character is counted as missing but takes no room.
        if (!g) continue;
        const CharKind kind = (g == space) ? CharKind::Space : CharKind::Glyph;
        s.chars.push_back({g, g->advance, g->advance, e.color, kind});
    }
    // Kerning between neighbours on a line (marks sit on their letter and take none).
    for (size_t i = 0; i + 1 < s.chars.size(); ++i) {
        Char& a = s.chars[i];
        const Char& b = s.chars[i + 1];
        if (a.kind != CharKind::Glyph || b.kind != CharKind::Glyph || a.glyph->advance == 0 || b.glyph->advance == 0) continue;
        // Only advance changes; width stays unkerned for the case where the line ends at this
        // character.
        a.advance += face->Kerning(a.glyph->glyph, b.glyph->glyph);
    }

    // Best fit: the largest size in [minSize, size] whose lines fit the box.
    float size = std::max(style.size, 0.5f);
    // The first call also breaks the lines at full size; when it succeeds, those lines are used as
    // they are.
    if (!Fits(*face, s.chars, style, size, w, h, s.lines) && style.bestFit && style.minSize < size) {
        float lo = std::max(style.minSize, 0.5f), hi = size;
        if (Fits(*face, s.chars, style, lo, w, h, s.lines)) {
            // Throughout the search lo fits and hi does not. Going from 10 to 40, the gap of 30 is
            // halved ten times to about 0.03, below the 0.05 limit.
            for (int iter = 0; iter < 14 && hi - lo > 0.05f; ++iter) {
                const float mid = (lo + hi) * 0.5f;
                (Fits(*face, s.chars, style, mid, w, h, s.lines) ? lo : hi) = mid;
            }
        }
        // Either the largest size found to fit, or the minimum size even though the text overflows
        // there.
        size = lo;
        // The last size tried may have been a failed one, so the lines are broken again for the
        // chosen size.
        Fits(*face, s.chars, style, size, w, h, s.lines);
    }
    out.usedSize = size;

    const Metrics m = MetricsFor(*face, size, style.lineSpacing);
    const float step = FontSizeStep(size);
    const FontAtlas& atlas = face->Atlas(step);
    out.atlas = atlas.image;
    out.lines = static_cast<int>(s.lines.size());
    out.width = static_cast<float>(MaxWidth(s.lines) * m.scale);
    out.height = static_cast<float>(BlockHeight(m, s.lines.size()));

    double top = 0;
    // A block taller than the box gets a negative top and sticks out equally at both ends. With h
    // = 0 it is centred on y = 0.
    if (style.v == VAlign::Middle) top = (h - out.height) * 0.5;
    if (style.v == VAlign::Bottom) top = h - out.height;
    // Glyph boxes are measured at the atlas step, so they are scaled from that step to the size in
    // use.
    const float k = size / step;
    size_t quadCount = 0;
    for (const Line& line : s.lines)
        for (uint32_t i = line.begin; i < line.end; ++i) quadCount += s.chars[i].kind == CharKind::Glyph;
    out.quads.reserve(quadCount);
    for (size_t li = 0; li < s.lines.size(); ++li) {
        const Line& line = s.lines[li];
        const double lineWidth = line.width * m.scale;
        double left = 0;
        if (style.h == HAlign::Centre) left = (w - lineWidth) * 0.5;
        if (style.h == HAlign::Right) left = w - lineWidth;
        // Rounded to a whole pixel so the glyphs of a line share one baseline; horizontal
        // positions stay fractional.
        const auto baseline = static_cast<float>(std::round(top + m.ascent + m.lineAdvance * static_cast<double>(li)));
        // The pen adds up whole font units and is scaled only at each glyph, so rounding errors do
        // not build up along the line.
        int64_t pen = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const Char& c = s.chars[i];
            const PackedGlyph& p = atlas.glyphs[c.glyph ? c.glyph->slot : 0];
            // Spaces and glyphs with an empty box give no quad, but the pen still moves on below.
            if (c.kind == CharKind::Glyph && p.x1 > p.x0) {
                const auto x = static_cast<float>(left + static_cast<double>(pen) * m.scale);
                out.quads.push_back({x + p.x0 * k, baseline + p.y0 * k, x + p.x1 * k, baseline + p.y1 * k, p.u0, p.v0, p.u1,
                                     p.v1, s.colors[c.color]});
            }
            pen += c.advance;
        }
    }
    return out;
}

// ---------------------------------------------------------------- the layout cache

struct CacheEntry {
    uint64_t hash = 0;
    // Tick of the last hit or fill; 0 marks the entry as unused.
    uint64_t lastUse = 0;
    // An entry made under another font generation no longer matches and is laid out again.
    uint64_t fontGeneration = 0;
    std::string text;
    TextStyle style;
    float w = 0, h = 0;
    TextLayout layout;
};

constexpr size_t kCacheSize = 64;

struct Cache {
    std::array<CacheEntry, kCacheSize> entries;
    uint64_t tick = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

uint64_t HashKey(std::string_view text, const TextStyle& st, float w, float h) {
    uint64_t x = 1469598103934665603ull;
    auto bytes = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) x = (x ^ b[i]) * 1099511628211ull;
    };
    bytes(text.data(), text.size());
    // Fields are copied into plain arrays so that padding bytes inside the style never enter the
    // hash.
    const float floats[] = {st.size, st.color.r, st.color.g, st.color.b, st.color.a, st.minSize, st.lineSpacing, w, h};
    bytes(floats, sizeof floats);
    const uint8_t flags[] = {static_cast<uint8_t>(st.bold), static_cast<uint8_t>(st.h), static_cast<uint8_t>(st.v),
                             static_cast<uint8_t>(st.wrap), static_cast<uint8_t>(st.bestFit)};
    bytes(flags, sizeof flags);
    return x;
}

}  // namespace

// Does not interpret colour tags, and malformed bytes come out as encoded U+FFFD.
std::string ComposeText(std::string_view utf8) {
    std::vector<Entry> entries;
    entries.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) entries.push_back({DecodeUtf8(utf8, &at), 0});
    ComposeMarks(entries);
    std::string out;
    out.reserve(utf8.size());
    for (const Entry& e : entries) AppendUtf8(out, e.cp);
    return out;
}

TextLayout LayoutText(std::string_view rich, const TextStyle& style, float w, float h) {
    // Guards the cache, the scratch buffers and the fonts together; Layout relies on it being held
    // here.
    std::lock_guard lock(FontLock());
    Cache& cache = TheCache();
    const uint64_t hash = HashKey(rich, style, w, h);
    const uint64_t generation = FontGeneration();
    CacheEntry* oldest = &cache.entries[0];
    for (CacheEntry& e : cache.entries) {
        // The text comes last because it is the costliest comparison. A NaN width or height never
        // equals itself, so such a call always misses.
        if (e.lastUse != 0 && e.hash == hash && e.fontGeneration == generation && e.w == w && e.h == h && e.style == style &&
            e.text == rich) {
            e.lastUse = ++cache.tick;
            return e.layout;
        }
        // Finds the least recently used entry. Unused ones have lastUse 0, so they are filled
        // before any live entry is replaced.
        if (e.lastUse < oldest->lastUse) oldest = &e;
    }
    TextLayout layout = Layout(rich, style, w, h);
    oldest->hash = hash;
    oldest->lastUse = ++cache.tick;
    oldest->fontGeneration = generation;
    oldest->text.assign(rich);
    oldest->style = style;
    oldest->w = w;
    oldest->h = h;
    // The cache keeps its own copy, so the caller may change the returned layout freely.
    oldest->layout = layout;
    return layout;
}

// Asks for the atlas step that Layout would pick for this size, ahead of the first draw. A face
// that cannot be loaded is silently skipped.
void PrepareText(float size, bool bold) {
    std::lock_guard lock(FontLock());
    if (FontFace* face = GetFontFace(bold)) face->Atlas(FontSizeStep(size));
}

void ClearTextCache() {
    std::lock_guard lock(FontLock());
    // Entries are only marked unused; their text and quads keep their memory until they are
    // overwritten.
    for (CacheEntry& e : TheCache().entries) e.lastUse = 0;
}

bool FontsAvailable(std::string* error) {
    std::lock_guard lock(FontLock());
    // Both weights must load. When the regular one fails, bold is not tried, so the error concerns
    // the first failure.
    return GetFontFace(false, error) != nullptr && GetFontFace(true, error) != nullptr;
}

}  // namespace platform
