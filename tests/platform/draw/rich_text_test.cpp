/*
 * Covers the text stages that come before glyph placement: splitting colour-tagged text into runs,
 * and folding combining marks into precomposed letters. Both are driven by tables of input and
 * expected output. Further cases cover colour names, deep nesting and random bytes, and hold the
 * parser and the plain-text function to the same view of what counts as a tag.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/text.h"

namespace platform {
namespace {

// Differs from the named colours used here, so a run that falls back to the base colour can be
// told from a tagged one.
const Color kBase{0.1f, 0.2f, 0.3f, 1};
const Color kRed = Color::Rgb(0xff0000);
const Color kBlue = Color::Rgb(0x0000ff);

// An empty run list means that the input leaves no visible text.
struct RichCase {
    const char* name;
    std::string rich;
    std::vector<TextRun> runs;
};

// GoogleTest finds this overload by the argument's type, so it has to live in the same namespace
// as the struct; failures then show the case name instead of raw bytes.
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, ParsesIntoRuns) {
    const RichCase& c = GetParam();
    const std::vector<TextRun> runs = ParseRichText(c.rich, kBase);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.rich;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.rich << " run " << i;
        EXPECT_EQ(runs[i].color, c.runs[i].color) << c.rich << " run " << i;
    }
    // Joining the runs must give the plain text, otherwise the two functions disagree about which
    // tags to strip.
    std::string joined;
    for (const TextRun& r : runs) joined += r.text;
    EXPECT_EQ(PlainText(c.rich), joined);
}

// A valid opening tag is removed and pushes its colour, and a close pops it. Anything else stays
// as literal text: an unknown name, five hex digits, a tag split by a newline, or a close with
// nothing open. Adjacent runs of equal colour merge, so red "a" followed by #FF0000 "b" is the
// single run "ab". Eight hex digits carry alpha last: 80 is 128 / 255. The lambda turns each case
// name into part of the test name, so names must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichText,
    ::testing::Values(
        RichCase{"plain", "Chữ Việt", {{"Chữ Việt", kBase}}},
        RichCase{"empty", "", {}},
        RichCase{"hex", "<color=#ff0000>Đỏ</color> rồi", {{"Đỏ", kRed}, {" rồi", kBase}}},
        RichCase{"hexAlpha", "<color=#0000ff80>x</color>", {{"x", Color::Rgb(0x0000ff, 128 / 255.0f)}}},
        RichCase{"name", "a<color=blue>b</color>c", {{"a", kBase}, {"b", kBlue}, {"c", kBase}}},
        RichCase{"upperCase", "<COLOR=Red>x</Color>", {{"x", kRed}}},
        RichCase{"quoted", "<color=\"red\">x</color>", {{"x", kRed}}},
        RichCase{"nested", "<color=red>a<color=blue>b</color>c</color>d",
                 {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kBase}}},
        RichCase{"sameColourMerges", "<color=red>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        RichCase{"unclosed", "<color=red>còn mở", {{"còn mở", kRed}}},
        RichCase{"emptyTag", "<color=red></color>", {}},
        RichCase{"newlines", "một\n<color=red>hai</color>\nba", {{"một\n", kBase}, {"hai", kRed}, {"\nba", kBase}}},
        RichCase{"unknownName", "<color=nosuch>x</color>", {{"<color=nosuch>x</color>", kBase}}},
        RichCase{"shortHex", "<color=#12345>x", {{"<color=#12345>x", kBase}}},
        RichCase{"badHex", "<color=#12345g>x", {{"<color=#12345g>x", kBase}}},
        RichCase{"emptyValue", "<color=>x", {{"<color=>x", kBase}}},
        RichCase{"strayClose", "</color>x", {{"</color>x", kBase}}},
        RichCase{"extraClose", "<color=red>a</color></color>", {{"a", kRed}, {"</color>", kBase}}},
        RichCase{"truncated", "ab<color=red", {{"ab<color=red", kBase}}},
        RichCase{"lessThan", "3 < 5 và 7 > 2 <b>", {{"3 < 5 và 7 > 2 <b>", kBase}}},
        RichCase{"tagAcrossLine", "<color=re\nd>x", {{"<color=re\nd>x", kBase}}},
        RichCase{"lonelyBracket", "<", {{"<", kBase}}}),
    [](const ::testing::TestParamInfo<RichCase>& info) { return std::string(info.param.name); });

TEST(RichTextNames, CommonNamesAreKnown) {
    for (const char* name : {"red", "green", "blue", "yellow", "white", "black", "orange", "purple", "grey", "gray", "cyan",
                             "magenta", "pink", "brown"}) {
        const std::string rich = std::string("<color=") + name + ">x</color>";
        const auto runs = ParseRichText(rich, kBase);
        ASSERT_EQ(runs.size(), 1u) << name;
        // An unknown name would also yield one run, holding the whole tag as text, so the run
        // count alone proves nothing.
        EXPECT_EQ(runs[0].text, "x") << name;
    }
    EXPECT_EQ(ParseRichText("<color=white>x</color>", kBase)[0].color, Color::Rgb(0xffffff));
    EXPECT_EQ(ParseRichText("<color=orange>x</color>", kBase)[0].color, Color::Rgb(0xffa500));
}

TEST(RichTextNesting, DeepNestingRestoresEveryLevel) {
    // Deeper than any fixed-size stack: every close must restore the colour of its own level.
    std::string rich;
    constexpr int kDepth = 40;
    // Even levels are blue and odd ones red, so neighbouring runs never share a colour and cannot
    // merge. With a number after each opening tag and a letter after each close, 40 levels give 80
    // runs.
    for (int i = 0; i < kDepth; ++i) rich += (i % 2 ? "<color=red>" : "<color=blue>") + std::to_string(i);
    for (int i = kDepth - 1; i >= 0; --i) rich += "</color>" + std::string(1, static_cast<char>('a' + i % 26));
    const auto runs = ParseRichText(rich, kBase);
    ASSERT_EQ(runs.size(), static_cast<size_t>(2 * kDepth));
    for (int i = 0; i < kDepth; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].color, i % 2 ? kRed : kBlue) << i;
    // After closing level i the colour is that of level i - 1 (the base colour after the outermost).
    for (int i = kDepth - 1; i >= 0; --i) {
        const Color expected = i == 0 ? kBase : ((i - 1) % 2 ? kRed : kBlue);
        // The closing runs come in reverse: level 39 is at index 40 and level 0 at index 79.
        EXPECT_EQ(runs[static_cast<size_t>(kDepth + (kDepth - 1 - i))].color, expected) << i;
    }
}

TEST(RichTextRobustness, ArbitraryBytesNeverBreakTheParser) {
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // Mostly characters that occur in tags. The bytes of "á" are picked one at a time, so broken
    // UTF-8 turns up as well.
    const std::string alphabet = "<>/=#colrabeg0123456789fF\n \xc3\xa1\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        const int len = static_cast<int>(rng() % 40);
        for (int i = 0; i < len; ++i) s += alphabet[rng() % alphabet.size()];
        // Random picks hardly ever spell a whole tag, so about a quarter of the rounds get one
        // inserted. The + 1 lets it land at the very end too.
        if (rng() % 4 == 0) s.insert(rng() % (s.size() + 1), "<color=red>");
        const auto runs = ParseRichText(s, kBase);
        std::string joined;
        for (const auto& r : runs) {
            EXPECT_FALSE(r.text.empty());
            joined += r.text;
        }
        EXPECT_EQ(PlainText(s), joined);
        // Parsing may only drop bytes, never add them.
        EXPECT_LE(joined.size(), s.size());
        // Laying out the same bytes must not fail either.
        TextStyle style;
        style.size = 20;
        const TextLayout layout = LayoutText(s, style, 120, 60);
        EXPECT_GE(layout.lines, 0);
    }
}

struct ComposeCase {
    std::string decomposed, composed;
};

void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.composed; }

class Compose : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(Compose, FoldsMarksIntoPrecomposedLetters) {
    EXPECT_EQ(ComposeText(GetParam().decomposed), GetParam().composed);
}

// Marks are written as UTF-8 bytes: cc 81 is U+0301, the acute. Canonical order sorts marks by
// combining class, so a dot below moves ahead of a circumflex and both spellings of "ệ" meet.
// Circumflex and acute share a class, so their order is kept and matters. In the case that starts
// with a mark, the literal is split before "a" because a hex escape would otherwise swallow that
// letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Vietnamese, Compose,
    ::testing::Values(
        ComposeCase{"a\xcc\x81", "á"},                    // a + acute
        ComposeCase{"a\xcc\x82\xcc\x81", "ấ"},            // a + circumflex + acute
        ComposeCase{"a\xcc\x81\xcc\x82", "á\xcc\x82"},    // same class: order kept, so only the acute joins
        ComposeCase{"e\xcc\xa3\xcc\x82", "ệ"},            // dot below first (canonical order)
        ComposeCase{"e\xcc\x82\xcc\xa3", "ệ"},            // dot below after circumflex: reordered
        ComposeCase{"o\xcc\x9b\xcc\x80", "ờ"},            // horn + grave
        ComposeCase{"\xc6\xb0\xcc\x89", "ử"},             // ư + hook above
        ComposeCase{"A\xcc\x86\xcc\x83", "Ẵ"},            // A + breve + tilde
        ComposeCase{"Y\xcc\x80", "Ỳ"},
        ComposeCase{"i\xcd\x81", "í"},                    // the Vietnamese acute tone form U+0341
        ComposeCase{"Vie\xcc\xa3\xcc\x82t Nam", "Việt Nam"},
        ComposeCase{"x\xcc\x81", "x\xcc\x81"},            // no precomposed letter: left alone
        ComposeCase{"\xcc\x81" "a", "\xcc\x81" "a"},      // a mark with no letter before it
        ComposeCase{"đã", "đã"}));

}  // namespace
}  // namespace platform
