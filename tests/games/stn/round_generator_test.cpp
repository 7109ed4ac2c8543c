/*
 * Checks that a mode, a level and a seed determine a round completely, and that the round checker
 * accepts drawn rounds and rejects damaged ones. A seed feeds one SeededRandom, which serves
 * DrawRound both through RangeDrawFrom and directly, and DescribeRound turns the outcome into text
 * plus an error. In both DescribeRound and CheckRound an empty string means that no fault was
 * found.
 */
#include "games/stn/logic/round_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kiv::stn {
namespace {

constexpr GameMode kModes[] = {GameMode::Add, GameMode::AddMinus, GameMode::Multiply, GameMode::Divide};

// Covers 4 modes, 3 levels and 300 seeds, 3600 rounds in all. A failure prints the round's text,
// which names the mode, level and seed needed to repeat it.
TEST(DescribeRound, EveryModeAndLevelKeepsItsInvariants) {
    for (const GameMode mode : kModes) {
        for (int level = 1; level <= 3; ++level) {
            for (uint64_t seed = 0; seed < 300; ++seed) {
                const RoundDescription description = DescribeRound(mode, level, seed);
                ASSERT_EQ(description.error, "") << description.text;
            }
        }
    }
}

TEST(DescribeRound, ASeedReplaysItsRound) {
    for (const GameMode mode : kModes) {
        std::set<std::string> texts;
        for (uint64_t seed = 0; seed < 20; ++seed) {
            const std::string text = DescribeRound(mode, 2, seed).text;
            EXPECT_EQ(DescribeRound(mode, 2, seed).text, text);
            texts.insert(text);
        }
        EXPECT_EQ(texts.size(), 20u) << GameModeName(mode);
    }
}

TEST(DescribeRound, TellsWhatWasDrawn) {
    SeededRandom random(9);
    // Draws the same round by hand. The generator is passed twice, as the range draw and as the
    // source of digits, and the texts below match only if DescribeRound starts from the same seed.
    const Round round = *DrawRound(GameMode::Divide, 1, RangeDrawFrom(random), random);
    const RoundDescription description = DescribeRound(GameMode::Divide, 1, 9);
    EXPECT_NE(description.text.find("stn Divide level 1 seed 9\n"), std::string::npos) << description.text;
    EXPECT_NE(description.text.find("expression: " + ExpressionText(round) + "\n"), std::string::npos);
    EXPECT_NE(description.text.find("answer: " + AnswerText(round) + "\n"), std::string::npos);

    const RoundDescription addition = DescribeRound(GameMode::Add, 1, 9);
    EXPECT_NE(addition.text.find("numbers (10):"), std::string::npos) << addition.text;
    EXPECT_NE(addition.text.find("show time: 1.5 s"), std::string::npos) << addition.text;

    // Levels end at 3, so this must come back as an error text.
    const RoundDescription unknown = DescribeRound(GameMode::Add, 4, 9);
    EXPECT_NE(unknown.error, "");
}

TEST(RangeDrawFrom, CoversItsRange) {
    SeededRandom random(4);
    const RangeDraw draw = RangeDrawFrom(random);
    std::set<int> seen;
    // The range holds seven values, -3 to 3. With 2000 draws, missing one of them by chance is
    // practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const int value = draw(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty range yields its lower bound.
    EXPECT_EQ(draw(5, 5), 5);
}

// Rounds broken one way each: the check names the fault.
class CheckRoundTest : public ::testing::Test {
protected:
    // The three rounds come from one generator in turn, so changing the order changes the later
    // rounds too. Checking them here first ensures that a fault found later comes from the damage
    // done to the copy.
    void SetUp() override {
        SeededRandom random(21);
        sum = *DrawRound(GameMode::AddMinus, 3, RangeDrawFrom(random), random);
        product = *DrawRound(GameMode::Multiply, 2, RangeDrawFrom(random), random);
        quotient = *DrawRound(GameMode::Divide, 3, RangeDrawFrom(random), random);
        ASSERT_EQ(CheckRound(sum), "");
        ASSERT_EQ(CheckRound(product), "");
        ASSERT_EQ(CheckRound(quotient), "");
    }
    Round sum;
    Round product;
    Round quotient;
};

TEST_F(CheckRoundTest, NamesTheBrokenInvariant) {
    Round wrongSum = sum;
    wrongSum.result += 1;
    EXPECT_NE(CheckRound(wrongSum).find("sum"), std::string::npos);

    Round outOfRange = sum;
    // Beyond the 9999 limit of this level. The sum no longer fits either, so the test asks for
    // some fault without naming which.
    outOfRange.showNumbers[0] = 10000;
    EXPECT_NE(CheckRound(outOfRange), "");

    Round missing = sum;
    missing.showNumbers.pop_back();
    EXPECT_NE(CheckRound(missing), "");

    Round slow = sum;
    slow.showTime = 3;
    EXPECT_NE(CheckRound(slow), "");

    Round wrongProduct = product;
    // Two factors from 100 to 999 add up to at most 1998 but multiply to at least 10000, so the
    // sum is a wrong product for every draw.
    wrongProduct.result = product.showNumbers[0] + product.showNumbers[1];
    EXPECT_NE(CheckRound(wrongProduct).find("product"), std::string::npos);

    Round wrongDividend = quotient;
    // Replaces the last digit with one that surely differs and keeps the length, so the dividend
    // is wrong in value only.
    wrongDividend.devideExpressionNumbers[DIVIDE_DIVIDEND].back() =
        wrongDividend.devideExpressionNumbers[DIVIDE_DIVIDEND].back() == '9' ? '8' : '9';
    EXPECT_NE(CheckRound(wrongDividend).find("dividend"), std::string::npos);

    Round zeroDivisor = quotient;
    zeroDivisor.devideExpressionNumbers[DIVIDE_DIVISOR] = std::string(12, '0');
    // Zero times any answer is zero, so the dividend still agrees with the divisor and the zero
    // divisor itself has to be reported.
    zeroDivisor.devideExpressionNumbers[DIVIDE_DIVIDEND] = std::string(15, '0');
    EXPECT_NE(CheckRound(zeroDivisor).find("zero divisor"), std::string::npos);

    Round shortAnswer = quotient;
    shortAnswer.devideExpressionNumbers[DIVIDE_ANSWER].pop_back();
    EXPECT_NE(CheckRound(shortAnswer), "");

    Round withNumbers = quotient;
    // A divide round keeps its numbers as digit strings, so showNumbers must stay empty.
    withNumbers.showNumbers = {1};
    EXPECT_NE(CheckRound(withNumbers), "");
}

}  // namespace
}  // namespace kiv::stn
