/*
 * Pins down the rules of a round from its random draws to the verdict on a reply. Addition, mixed
 * and multiply rounds take integers from a RangeDraw, which the tests script and record, while
 * divide rounds take digit strings from SeededRandom and are checked by replaying the seed. The
 * text and verdict tests build rounds by hand instead, so their expected strings do not depend on
 * any generator. Divide answers stay strings throughout, which is why leading zeros are shown but
 * do not count when a reply is compared.
 */
#include "games/stn/logic/round_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "games/stn/logic/string_math.h"

namespace kiv::stn {
namespace {

// A range draw that records its calls and answers from a script, or with the call's minimum
// once the script runs out.
class ScriptedDraw {
public:
    explicit ScriptedDraw(std::vector<int> answers = {}) : _answers(std::move(answers)) {}

    // The returned function points back to this object, which must outlive it. Copies share the
    // same script position and the same list of calls.
    RangeDraw Draw() {
        return [this](int minInclusive, int maxExclusive) {
            calls.emplace_back(minInclusive, maxExclusive);
            return _next < _answers.size() ? _answers[_next++] : minInclusive;
        };
    }

    std::vector<std::pair<int, int>> calls;

private:
    std::vector<int> _answers;
    size_t _next = 0;
};

// Builds a divide round from its answer and divisor, so the division comes out exactly. Mult keeps
// leading zeros: "05" times "1234" gives "06170". Level is not set, which is enough for texts and
// verdicts.
Round divideRound(std::string answer, std::string divisor) {
    Round round;
    round.mode = GameMode::Divide;
    round.showTime = 0;
    const std::string dividend = *StringMath::Mult(answer, divisor);
    // The product is taken before this line because the two strings are moved away here. The order
    // must match the DIVIDE_ANSWER, DIVIDE_DIVISOR and DIVIDE_DIVIDEND indices.
    round.devideExpressionNumbers = {std::move(answer), std::move(divisor), dividend};
    return round;
}

Round additionRound(GameMode mode, std::vector<int64_t> numbers) {
    Round round;
    round.mode = mode;
    round.showNumbers = std::move(numbers);
    // Adds onto the default result, so this relies on a new Round starting at zero.
    for (const int64_t n : round.showNumbers) round.result += n;
    return round;
}

// Exact values are compared because a seed stands for a whole round: a change to the bits, or to
// the way Next maps them into a range, would give every seed a different round.
TEST(SeededRandom, GivesTheSameDrawsOnEveryPlatform) {
    SeededRandom zero(0);
    EXPECT_EQ(zero.NextBits(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(zero.NextBits(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(zero.NextBits(), 0x06C45D188009454FULL);

    SeededRandom seeded(42);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(seeded.Next(19));
    EXPECT_EQ(draws, (std::vector<int>{9, 15, 4, 13, 15, 3, 9, 16}));
}

TEST(SeededRandom, StaysWithinItsBound) {
    SeededRandom random(3);
    for (const int bound : {2, 3, 19, 1000, 19999, std::numeric_limits<int>::max()}) {
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Next(bound);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, bound);
        }
    }
    // A bound of 1 leaves only 0, and a zero or negative bound also gives 0 instead of failing.
    EXPECT_EQ(random.Next(1), 0);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-5), 0);
}

// The pool has 19 entries, 0 once and 1 to 9 twice each. Of the 76000 digits drawn, about 4000
// should be 0 and about 8000 each of the others, and the tolerance of 0.01 allows 760 either way.
TEST(RandomNumber, DrawsFromThePoolWithZeroAtHalfWeight) {
    SeededRandom random(11);
    std::map<char, int> counts;
    int leadingZeros = 0;
    constexpr int kNumbers = 19000;
    for (int i = 0; i < kNumbers; ++i) {
        const std::string number = randomNumber(4, random);
        ASSERT_EQ(number.size(), 4u);
        // The first digit follows the same weights as the rest, so about 1000 of the 19000 numbers
        // start with 0. Numbers are digit strings of fixed length, and nothing trims them.
        if (number[0] == '0') ++leadingZeros;
        for (const char c : number) ++counts[c];
    }
    ASSERT_EQ(counts.size(), 10u);
    const double total = 4.0 * kNumbers;
    EXPECT_NEAR(counts['0'] / total, 1.0 / 19, 0.01);
    for (char d = '1'; d <= '9'; ++d) EXPECT_NEAR(counts[d] / total, 2.0 / 19, 0.01) << d;
    EXPECT_NEAR(leadingZeros / double(kNumbers), 1.0 / 19, 0.01);
    EXPECT_EQ(randomNumber(0, random), "");
}

TEST(DevideExpressionNumbers, AnswerDivisorAndTheirProduct) {
    // Answer length and divisor length for levels 1 to 3.
    const std::array<std::pair<size_t, size_t>, 3> lengths = {{{2, 4}, {3, 12}, {4, 12}}};
    SeededRandom random(5);
    for (int level = 1; level <= 3; ++level) {
        for (int i = 0; i < 200; ++i) {
            const std::vector<std::string> numbers = DrawDevideExpressionNumbers(level, random);
            ASSERT_EQ(numbers.size(), 3u);
            EXPECT_EQ(numbers[DIVIDE_ANSWER].size(), lengths[size_t(level - 1)].first);
            EXPECT_EQ(numbers[DIVIDE_DIVISOR].size(), lengths[size_t(level - 1)].second);
            EXPECT_EQ(numbers[DIVIDE_DIVIDEND], StringMath::Mult(numbers[DIVIDE_ANSWER], numbers[DIVIDE_DIVISOR]));
        }
    }
}

TEST(DevideExpressionNumbers, DrawsTheDivisorAgainWhenItIsZero) {
    // Seed 49903 draws 0000 as the first divisor of level 1.
    constexpr uint64_t kSeed = 49903;
    // Repeats the draws in the order the game makes them: the two-digit answer, the zero divisor,
    // then its replacement. Only the divisor is drawn again, so the answer from before the zero
    // must survive. If the order or the lengths change, the assertion on "0000" fails first and a
    // new seed is needed.
    SeededRandom probe(kSeed);
    const std::string answer = randomNumber(2, probe);
    ASSERT_EQ(randomNumber(4, probe), "0000");
    const std::string redrawn = randomNumber(4, probe);

    SeededRandom random(kSeed);
    const std::vector<std::string> numbers = DrawDevideExpressionNumbers(1, random);
    EXPECT_EQ(numbers[DIVIDE_ANSWER], answer);
    EXPECT_EQ(numbers[DIVIDE_DIVISOR], redrawn);
    EXPECT_NE(numbers[DIVIDE_DIVISOR], "0000");
}

// Both min and max can be drawn, while the draw function takes an exclusive upper bound.
struct DrawCase {
    GameMode mode;
    int level;
    int count;
    int min;
    int max;
    float showTime;
};

TEST(DrawRound, DrawsEachNumberFromItsRangeInOrder) {
    const std::vector<DrawCase> cases = {
        {GameMode::Add, 1, 10, 10, 99, 1.5f},          {GameMode::Add, 2, 15, 100, 999, 1.0f},
        {GameMode::Add, 3, 20, 100, 999, 0.75f},       {GameMode::AddMinus, 1, 10, -999, 999, 2.0f},
        {GameMode::AddMinus, 2, 20, -999, 999, 1.0f},  {GameMode::AddMinus, 3, 20, -9999, 9999, 1.0f},
        {GameMode::Multiply, 1, 2, 10, 99, 0.0f},      {GameMode::Multiply, 2, 2, 100, 999, 0.0f},
        {GameMode::Multiply, 3, 2, 1000, 9999, 0.0f},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(std::string(GameModeName(c.mode)) + " level " + std::to_string(c.level));
        // Answer with the top of the range, then the bottom, alternately.
        std::vector<int> answers;
        // Reaching both ends shows that neither is clipped, and the alternation makes a change of
        // order visible. Level 1 addition gets 99 and 10 five times each, so its result is 545.
        for (int i = 0; i < c.count; ++i) answers.push_back(i % 2 == 0 ? c.max : c.min);
        ScriptedDraw draw(answers);
        SeededRandom random(1);
        const std::optional<Round> round = DrawRound(c.mode, c.level, draw.Draw(), random);
        ASSERT_TRUE(round);
        // Comparing the whole list also checks that there is exactly one draw per number and none
        // besides. A range of 10 to 99 is asked for as (10, 100).
        const std::vector<std::pair<int, int>> calls(size_t(c.count), {c.min, c.max + 1});
        EXPECT_EQ(draw.calls, calls);
        EXPECT_EQ(round->showNumbers, std::vector<int64_t>(answers.begin(), answers.end()));
        EXPECT_EQ(round->showTime, c.showTime);
        EXPECT_EQ(round->level, c.level);
        EXPECT_TRUE(round->devideExpressionNumbers.empty());
        // A multiply round has two numbers, the top and the bottom of its range, so level 1
        // expects 99 times 10, which is 990.
        int64_t expected = c.mode == GameMode::Multiply ? int64_t(c.max) * c.min : 0;
        if (c.mode != GameMode::Multiply) {
            for (const int a : answers) expected += a;
        }
        EXPECT_EQ(round->result, expected);
    }
}

TEST(DrawRound, DivideTakesItsDigitsFromTheGamesGenerator) {
    ScriptedDraw draw;
    SeededRandom random(77);
    // A second generator with the same seed gives the expected digits. They match only if
    // DrawRound takes nothing else from its generator on the way.
    SeededRandom replay(77);
    const std::optional<Round> round = DrawRound(GameMode::Divide, 2, draw.Draw(), random);
    ASSERT_TRUE(round);
    EXPECT_TRUE(draw.calls.empty());
    EXPECT_TRUE(round->showNumbers.empty());
    EXPECT_EQ(round->result, 0);
    EXPECT_EQ(round->showTime, 0.0f);
    EXPECT_EQ(round->devideExpressionNumbers, DrawDevideExpressionNumbers(2, replay));
}

TEST(DrawRound, KnowsOnlyItsModesAndLevels) {
    ScriptedDraw draw;
    SeededRandom random(1);
    for (const int level : {0, 4, -1}) {
        for (int mode = 0; mode < 4; ++mode) EXPECT_FALSE(DrawRound(GameMode(mode), level, draw.Draw(), random));
    }
    EXPECT_FALSE(DrawRound(GameMode(7), 1, draw.Draw(), random));
    // An unknown mode or level is refused before anything is drawn, so a failed call does not use
    // up draws.
    EXPECT_TRUE(draw.calls.empty());
    EXPECT_EQ(GameModeFromInt(3), GameMode::Divide);
    EXPECT_EQ(GameModeFromInt(4), std::nullopt);
    EXPECT_EQ(GameModeFromInt(-1), std::nullopt);
}

TEST(RoundTexts, ScreenAndEndScreenTexts) {
    // A leading negative number brings its own sign, the others are joined with a plus, and zero
    // is still written out. -5 + 12 + 0 gives 7.
    const Round minus = additionRound(GameMode::AddMinus, {-5, 12, 0});
    EXPECT_EQ(QuestionText(minus), "-5+12+0");
    EXPECT_EQ(AnswerText(minus), "7");
    // Only multiply and divide rounds have an expression; a round that shows its numbers one after
    // another returns an empty text.
    EXPECT_EQ(ExpressionText(minus), "");
    EXPECT_EQ(NumberText(-5), "-5");

    const Round sum = additionRound(GameMode::Add, {12, 45, 30});
    EXPECT_EQ(QuestionText(sum), "12+45+30");

    Round product;
    product.mode = GameMode::Multiply;
    product.showNumbers = {1234, 5678};
    product.result = 1234 * 5678;
    EXPECT_EQ(ExpressionText(product), "1234 x 5678");
    EXPECT_EQ(QuestionText(product), "1234 x 5678");
    EXPECT_EQ(AnswerText(product), "7006652");

    // Dividend and answer keep the zeros they were drawn with, as in "06170" and "05".
    const Round quotient = divideRound("05", "1234");
    EXPECT_EQ(ExpressionText(quotient), "06170 ÷ 1234");
    EXPECT_EQ(QuestionText(quotient), "06170 ÷ 1234");
    EXPECT_EQ(AnswerText(quotient), "05");

    EXPECT_EQ(ProgressText(1, 10), "số : 1/10");
    EXPECT_EQ(ProgressText(10, 10), "số : 10/10");
    EXPECT_EQ(PROMPT_TEXT, "điền đáp án vào ô bên dưới");
}

struct ReplyCase {
    const char* reply;
    bool right;
};

void expectVerdicts(const Round& round, const std::vector<ReplyCase>& cases) {
    for (const ReplyCase& c : cases) {
        EXPECT_EQ(IsRightReply(round, c.reply), c.right) << "reply \"" << c.reply << "\"";
    }
}

TEST(Verdict, AdditionRepliesReadAsSigned64BitIntegers) {
    const Round round = additionRound(GameMode::Add, {20, 25});
    // Blanks around the number, a plus sign and leading zeros are accepted, blanks inside it are
    // not. The long run of zeros before 45 has more digits than any 64-bit number, so overflow has
    // to be judged by value and not by length. The last reply is 45 in non-ASCII digits, which do
    // not count as digits.
    expectVerdicts(round, {
                              {"45", true},    {"0045", true},  {" 45 ", true},  {"\t45\n", true},
                              {"+45", true},   {"00000000000000000000045", true},
                              {"44", false},   {"-45", false},  {"4 5", false},  {"45.0", false},
                              {"-", false},    {"+", false},    {"   ", false},  {"4a5", false},
                              {"+-45", false}, {"99999999999999999999", false}, {"٤٥", false},
                          });
}

TEST(Verdict, NegativeSumsAndTheLimitsOf64Bits) {
    expectVerdicts(additionRound(GameMode::AddMinus, {-5, -12}), {{"-17", true}, {"-017", true}, {"17", false}});
    // Zero may carry either sign, but a sign without digits is no number, not even when the right
    // answer is 0.
    expectVerdicts(additionRound(GameMode::AddMinus, {5, -5}), {{"0", true}, {"-0", true}, {"+0", true}, {"-", false}});

    EXPECT_EQ(ReadReplyNumber("9223372036854775807"), std::numeric_limits<int64_t>::max());
    // The lowest value has no positive counterpart in 64 signed bits, so a reader that first
    // builds the positive number and then negates it would overflow here.
    EXPECT_EQ(ReadReplyNumber("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ReadReplyNumber("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ReadReplyNumber("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(ReadReplyNumber("18446744073709551626"), std::nullopt);  // wraps to 10 in 64 unsigned bits
    EXPECT_EQ(ReadReplyNumber(""), std::nullopt);
}

TEST(Verdict, DivideRepliesCompareByValue) {
    expectVerdicts(divideRound("05", "1234"), {
                                                  {"05", true},  {"5", true},    {"005", true}, {" 5 ", true},
                                                  {"+5", true},  {"50", false},  {"6", false},  {"-5", false},
                                                  {"0", false},  {"5a", false},  {"", false},   {"-", false},
                                              });
    // An answer made of zeros equals zero however many are typed, and with a minus as well.
    expectVerdicts(divideRound("00", "1234"), {{"0", true}, {"00", true}, {"-0", true}, {"1", false}});
    // Longer than 64 bits: compared digit by digit.
    expectVerdicts(divideRound("9876", "123456789012"),
                   {{"9876", true}, {"00000000000000000000009876", true}, {"98760000000000000000000000", false}});
}

TEST(MarkReply, FillsTheEndScreenTexts) {
    const Round quotient = divideRound("05", "1234");
    // The reply is right by value, yet both texts are kept as they were given: "05" for the answer
    // and "5" for the reply.
    const std::optional<Marking> right = MarkReply(quotient, "5");
    ASSERT_TRUE(right);
    EXPECT_TRUE(right->right);
    EXPECT_EQ(right->question, "06170 ÷ 1234");
    EXPECT_EQ(right->answer, "05");
    EXPECT_EQ(right->reply, "5");
    EXPECT_EQ(right->result, "<color=#45a000>CHÍNH XÁC</color>");

    // A reply that cannot be read as a number is marked wrong, not refused, and is shown unchanged
    // with its leading blank.
    const std::optional<Marking> wrong = MarkReply(additionRound(GameMode::AddMinus, {-5, 12, 0}), " 8x");
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->right);
    EXPECT_EQ(wrong->question, "-5+12+0");
    EXPECT_EQ(wrong->answer, "7");
    EXPECT_EQ(wrong->reply, " 8x");
    EXPECT_EQ(wrong->result, "<color=#c42c2c>KHÔNG CHÍNH XÁC</color>");

    // An empty reply gives no marking at all, unlike IsRightReply, which simply calls it wrong.
    EXPECT_FALSE(MarkReply(quotient, ""));
    EXPECT_EQ(RIGHT_REPLY_LOG, "Gửi điểm bảng xếp hạng.");
}

TEST(AnswerField, TakesDigitsAndALeadingMinusInAddMinus) {
    struct FieldCase {
        GameMode mode;
        const char* text;
        bool accepted;
        const char* filtered;
    };
    // A lone minus is accepted in AddMinus because a negative number begins with it, although it
    // is never a right reply. Filtering drops single characters and keeps the rest in order: "4-5"
    // becomes "45", and "--4" becomes "-4" because only a minus at the front may stay.
    const std::vector<FieldCase> cases = {
        {GameMode::Add, "0045", true, "0045"},       {GameMode::Add, "-45", false, "45"},
        {GameMode::Add, "4 5", false, "45"},         {GameMode::Add, "", true, ""},
        {GameMode::AddMinus, "-45", true, "-45"},    {GameMode::AddMinus, "-", true, "-"},
        {GameMode::AddMinus, "4-5", false, "45"},    {GameMode::AddMinus, "--4", false, "-4"},
        {GameMode::AddMinus, "+4", false, "4"},      {GameMode::Multiply, "-12", false, "12"},
        {GameMode::Divide, "05", true, "05"},        {GameMode::Divide, "-5", false, "5"},
        {GameMode::Divide, "1.5", false, "15"},      {GameMode::Divide, "x-9", false, "9"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(GameModeName(c.mode)) + " \"" + c.text + "\"");
        EXPECT_EQ(AcceptsReply(c.mode, c.text), c.accepted);
        EXPECT_EQ(FilterReply(c.mode, c.text), c.filtered);
        // Filtered text must itself be accepted, so a field that replaces its content with the
        // result does not have to filter it again.
        EXPECT_TRUE(AcceptsReply(c.mode, FilterReply(c.mode, c.text)));
    }
}

}  // namespace
}  // namespace kiv::stn
