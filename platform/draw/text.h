#pragma once
// Rich text parsing and text layout over the bundled fonts.
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/draw_list.h"

namespace platform {

enum class HAlign : uint8_t { Left, Centre, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 48;         // pixel height of the font (em size)
    bool bold = false;
    Color color{0, 0, 0, 1}; // colour of text outside any colour tag
    HAlign h = HAlign::Centre;
    VAlign v = VAlign::Middle;
    bool wrap = true;        // wrap words at the box's width
    bool bestFit = false;    // shrink (never grow) the size until the text fits the box
    float minSize = 12;      // smallest size best fit may choose
    float lineSpacing = 1.0f;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One run of text in one colour, as parsed from rich text.
struct TextRun {
    std::string text;  // UTF-8, may hold '\n'
    Color color;
};

// Parses <color=#rrggbb>, <color=#rrggbbaa> and <color=name> ... </color>, nested.
// A malformed or unknown tag is kept as literal text.
std::vector<TextRun> ParseRichText(std::string_view rich, Color base);

// The text without its tags.
std::string PlainText(std::string_view rich);

struct TextLayout {
    ImageId atlas = 0;                // the font atlas the quads sample
    std::vector<GlyphQuad> quads;     // relative to the box's top-left corner
    float usedSize = 0;               // the size after best fit
    float width = 0, height = 0;      // extent of the laid-out lines
    int lines = 0;
    int missingGlyphs = 0;            // code points the font could not draw
};

// Lays rich text out in a box of w x h pixels. Quads are relative to the box's top-left
// corner; a box side of 0 or less leaves that direction unbounded (no wrapping, no fitting).
// Results are kept in a small cache keyed by (text, style, w, h).
TextLayout LayoutText(std::string_view rich, const TextStyle& style, float w, float h);

// Folds a letter followed by combining marks into the precomposed letter where one exists
// (the Vietnamese letters and the Latin-1 ones), so "a" U+0302 U+0301 becomes "ấ".
// LayoutText does this itself; text fields may use it on typed input.
std::string ComposeText(std::string_view utf8);

// Builds the atlas a size will draw from ahead of time (a large one takes some milliseconds),
// so the first frame that shows the text does not pay for it.
void PrepareText(float size, bool bold);

// Forgets every cached layout.
void ClearTextCache();

// True when both faces load; otherwise *error says which file is missing.
bool FontsAvailable(std::string* error = nullptr);

}  // namespace platform
