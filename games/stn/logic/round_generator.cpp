/*
 * Draws a round from a seed, writes it out as text and checks it by working its result out again.
 * DescribeRound seeds one generator and hands it to DrawRound both directly and wrapped as a range
 * draw; CheckRound then sends the round to the integer or the division checks by its mode. The
 * checks read the same rule tables as the drawing, so a change to a table moves both, but the
 * division product is recomputed in 64-bit integers instead of digit strings.
 */
#include "games/stn/logic/round_generator.h"

#include <locale>
#include <sstream>

namespace kiv::stn {

namespace {

// An empty string passes here; the length tests that follow in checkDivide turn it away.
bool allDigits(const std::string& text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The value of a digit string of at most 19 digits.
uint64_t valueOf(const std::string& digits) {
    uint64_t value = 0;
    for (const char c : digits) value = value * 10 + static_cast<uint64_t>(c - '0');
    return value;
}

std::string checkNumbers(const Round& round, const NumberRule& rule) {
    if (static_cast<int>(round.showNumbers.size()) != rule.count) return "wrong count of numbers";
    if (!round.devideExpressionNumbers.empty()) return "division numbers outside Divide";
    // Comparing floats exactly works because DrawRound copies this very table value, or sets 0
    // where the table holds 0.
    if (round.showTime != rule.showTime) return "wrong show time";
    const bool multiply = round.mode == GameMode::Multiply;
    // A product has to start from 1, since starting from 0 would keep it at 0.
    int64_t expected = multiply ? 1 : 0;
    for (const int64_t number : round.showNumbers) {
        if (number < rule.min || number > rule.max) return "number " + std::to_string(number) + " out of range";
        expected = multiply ? expected * number : expected + number;
    }
    if (round.result != expected) {
        return std::string(multiply ? "product " : "sum ") + std::to_string(expected) + " but result " +
               std::to_string(round.result);
    }
    return {};
}

std::string checkDivide(const Round& round, const DivideRule& rule) {
    if (!round.showNumbers.empty()) return "shown numbers in Divide";
    if (round.result != 0) return "result not 0 in Divide";
    if (round.showTime != 0) return "wrong show time";
    // The three indexed reads below rely on this size test, and valueOf relies on the digit test
    // after them.
    if (round.devideExpressionNumbers.size() != 3) return "not three division numbers";
    const std::string& answer = round.devideExpressionNumbers[DIVIDE_ANSWER];
    const std::string& divisor = round.devideExpressionNumbers[DIVIDE_DIVISOR];
    const std::string& dividend = round.devideExpressionNumbers[DIVIDE_DIVIDEND];
    if (!allDigits(answer) || !allDigits(divisor) || !allDigits(dividend)) return "a division number holds a non-digit";
    if (static_cast<int>(answer.size()) != rule.answerLength) return "answer of wrong length";
    if (static_cast<int>(divisor.size()) != rule.divisorLength) return "divisor of wrong length";
    const uint64_t divisorValue = valueOf(divisor);
    // Needs its own test: with a zero divisor, a dividend of zeros would still match the product.
    if (divisorValue == 0) return "zero divisor";
    // At most 4 x 12 digits: the product fits in 64 bits.
    const uint64_t product = valueOf(answer) * divisorValue;
    // The dividend keeps the columns of its factors: answer length + divisor length - 1 at least.
    std::string expected = std::to_string(product);
    // For answer 05 and divisor 1234 the product 6170 has four digits and the width is 2 + 4 - 1 =
    // 5, so 06170 is expected.
    const size_t width = answer.size() + divisor.size() - 1;
    if (expected.size() < width) expected.insert(0, width - expected.size(), '0');
    if (dividend != expected) return "dividend " + dividend + " is not answer x divisor (" + expected + ")";
    return {};
}

}  // namespace

// The returned function holds a reference to `random`, so the generator must outlive it. Each call
// advances the caller's generator.
RangeDraw RangeDrawFrom(SeededRandom& random) {
    return [&random](int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return minInclusive + random.Next(maxExclusive - minInclusive);
    };
}

std::string CheckRound(const Round& round) {
    // An enum can carry a value cast from any int, so the mode is checked before a rule is looked
    // up.
    if (!GameModeFromInt(static_cast<int>(round.mode))) return "unknown mode";
    if (round.mode == GameMode::Divide) {
        const std::optional<DivideRule> rule = DivideRuleFor(round.level);
        return rule ? checkDivide(round, *rule) : "unknown level";
    }
    const std::optional<NumberRule> rule = NumberRuleFor(round.mode, round.level);
    return rule ? checkNumbers(round, *rule) : "unknown level";
}

RoundDescription DescribeRound(GameMode mode, int level, uint64_t seed) {
    RoundDescription out;
    std::ostringstream text;
    // The classic locale keeps the output the same under any global locale: no grouping in the
    // seed, and a point in 1.5.
    text.imbue(std::locale::classic());
    text << "stn " << GameModeName(mode) << " level " << level << " seed " << seed << '\n';

    SeededRandom random(seed);
    const std::optional<Round> round = DrawRound(mode, level, RangeDrawFrom(random), random);
    if (!round) {
        // The heading is already in the text, so a failed draw still names its mode, level and
        // seed.
        out.text = text.str();
        out.error = "no round for mode " + std::to_string(static_cast<int>(mode)) + " level " + std::to_string(level);
        return out;
    }

    if (mode == GameMode::Divide) {
        text << "expression: " << ExpressionText(*round) << '\n';
    } else {
        text << "numbers (" << round->showNumbers.size() << "):";
        for (const int64_t number : round->showNumbers) text << ' ' << number;
        text << '\n';
        if (mode == GameMode::Multiply) text << "expression: " << ExpressionText(*round) << '\n';
    }
    text << "question: " << QuestionText(*round) << '\n';
    text << "answer: " << AnswerText(*round) << '\n';
    text << "show time: " << round->showTime << " s\n";
    out.text = text.str();
    // The text is filled in before the check, so a round that fails can still be read.
    out.error = CheckRound(*round);
    return out;
}

}  // namespace kiv::stn
