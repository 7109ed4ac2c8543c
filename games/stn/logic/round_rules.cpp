/*
 * Draws a round for a mode and level, writes its texts and judges the typed reply. DrawRound fills
 * a Round from the level's rule, and the text and marking functions only read it, so nothing is
 * kept here between calls. Divide works on digit strings from the draw to the verdict while the
 * other modes use 64-bit integers, which is why most steps branch on the mode. MarkReply joins the
 * question, the answer and the verdict for the end screen.
 */
#include "games/stn/logic/round_rules.h"

#include <cassert>
#include <limits>

#include "games/stn/logic/string_math.h"

namespace kiv::stn {

namespace {

// Index 0 gives 0, indexes 1 and 2 give 1, and so on up to 17 and 18 for 9. Reordering or resizing
// the pool changes the division questions a seed produces.
constexpr std::string_view DIGIT_POOL = "0112233445566778899";

// Compares with the ASCII range directly, so bytes of UTF-8 text that are negative as char are
// simply not digits.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// White space as a number reader skips it: space, tab, line feed, vertical tab, form feed,
// carriage return.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's characters and must not outlive them.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Every spelling of zero becomes the empty view, so 0 and 00 compare equal and empty() serves as
// the zero test. 05 becomes 5.
std::string_view withoutLeadingZeros(std::string_view digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Replaces {0} and {1} in the pattern.
std::string formatText(std::string_view pattern, std::string_view first, std::string_view second) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 3) == "{0}") {
            out += first;
            // Together with the loop's own step this passes the three characters of the mark.
            // Inserted text is never scanned for marks again.
            i += 2;
        } else if (pattern.substr(i, 3) == "{1}") {
            out += second;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A reply split into its sign and its digits: white space around, an optional sign, then at
// least one digit and nothing else.
struct SignedDigits {
    bool negative = false;
    std::string_view digits;
};

// " -12 " gives negative and 12. "- 5" is refused, because white space is taken off only before
// the sign is read.
std::optional<SignedDigits> splitReply(std::string_view reply) {
    std::string_view text = trimmed(reply);
    SignedDigits out;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        out.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches an empty reply, one of white space only and a lone sign, none of which the digit
    // loop would refuse.
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (!isDigit(c)) return std::nullopt;
    }
    out.digits = text;
    return out;
}

// `round` must be a Divide round with its three strings, and the returned reference lives only as
// long as that round.
const std::string& divideNumber(const Round& round, size_t which) {
    assert(round.mode == GameMode::Divide && round.devideExpressionNumbers.size() == 3);
    return round.devideExpressionNumbers[which];
}

}  // namespace

std::optional<GameMode> GameModeFromInt(int mode) {
    switch (mode) {
        case 0: return GameMode::Add;
        case 1: return GameMode::AddMinus;
        case 2: return GameMode::Multiply;
        case 3: return GameMode::Divide;
        default: return std::nullopt;
    }
}

std::string_view GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Add: return "Add";
        case GameMode::AddMinus: return "AddMinus";
        case GameMode::Multiply: return "Multiply";
        case GameMode::Divide: return "Divide";
    }
    // Reached only by a value outside the four modes, such as one cast from an int.
    return "?";
}

std::optional<NumberRule> NumberRuleFor(GameMode mode, int level) {
    // This bound is what keeps rules[level - 1] inside the three-row tables below.
    if (level < MIN_LEVEL || level > MAX_LEVEL) return std::nullopt;
    switch (mode) {
        case GameMode::Add: {
            // Each row holds count, min, max and seconds per number: level 1 shows 10 numbers from
            // 10 to 99 for 1.5 s each.
            constexpr NumberRule rules[] = {{10, 10, 99, 1.5f}, {15, 100, 999, 1.0f}, {20, 100, 999, 0.75f}};
            return rules[level - 1];
        }
        case GameMode::AddMinus: {
            constexpr NumberRule rules[] = {{10, -999, 999, 2.0f}, {20, -999, 999, 1.0f}, {20, -9999, 9999, 1.0f}};
            return rules[level - 1];
        }
        case GameMode::Multiply: {
            // The count must stay 2, because ExpressionText writes exactly two factors.
            constexpr NumberRule rules[] = {{2, 10, 99, 0.0f}, {2, 100, 999, 0.0f}, {2, 1000, 9999, 0.0f}};
            return rules[level - 1];
        }
        case GameMode::Divide: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DivideRule> DivideRuleFor(int level) {
    if (level < MIN_LEVEL || level > MAX_LEVEL) return std::nullopt;
    // Each row holds the answer length and the divisor length. CheckRound multiplies the two
    // values in 64 bits, so lengths adding up to more than 19 digits could overflow there.
    constexpr DivideRule rules[] = {{2, 4}, {3, 12}, {4, 12}};
    return rules[level - 1];
}

std::string randomNumber(int length, SeededRandom& random) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        out += DIGIT_POOL[static_cast<size_t>(random.Next(static_cast<int>(DIGIT_POOL.size())))];
    }
    return out;
}

std::vector<std::string> DrawDevideExpressionNumbers(int level, SeededRandom& random) {
    const std::optional<DivideRule> rule = DivideRuleFor(level);
    assert(rule);
    // The answer may come out as all zeros; only the divisor is drawn again. Swapping the two
    // draws would change the questions a seed gives.
    std::string answer = randomNumber(rule->answerLength, random);
    // An all-zero divisor would ask for a division by zero, whose answer is no number.
    std::string divisor;
    do {
        divisor = randomNumber(rule->divisorLength, random);
    } while (withoutLeadingZeros(divisor).empty());
    // Mult gives nothing only for text with a non-digit, and randomNumber produces digits alone.
    const std::optional<std::string> dividend = StringMath::Mult(answer, divisor);
    assert(dividend);
    // This order must match DIVIDE_ANSWER, DIVIDE_DIVISOR and DIVIDE_DIVIDEND.
    return {std::move(answer), std::move(divisor), *dividend};
}

std::optional<Round> DrawRound(GameMode mode, int level, const RangeDraw& draw, SeededRandom& random) {
    // With the level and mode checked here, the rule lookups further down always find a rule.
    if (level < MIN_LEVEL || level > MAX_LEVEL || !GameModeFromInt(static_cast<int>(mode))) return std::nullopt;
    Round round;
    round.mode = mode;
    round.level = level;
    if (mode == GameMode::Divide) {
        round.showTime = 0;
        round.devideExpressionNumbers = DrawDevideExpressionNumbers(level, random);
        return round;
    }

    // Divide has already returned, so the lookup can be dereferenced.
    const NumberRule rule = *NumberRuleFor(mode, level);
    const bool multiply = mode == GameMode::Multiply;
    if (multiply) {
        round.showTime = 0;
        round.result = 1;
    }
    for (int i = 0; i < rule.count; ++i) {
        // The draw leaves out its upper end, hence the + 1: draw(10, 100) can give 99.
        const int64_t number = draw(rule.min, rule.max + 1);
        round.showNumbers.push_back(number);
        if (multiply) {
            round.result *= number;
        } else {
            round.result += number;
        }
    }
    if (!multiply) round.showTime = rule.showTime;
    return round;
}

std::string ProgressText(int count, int total) {
    return formatText(PROGRESS_TEXT, std::to_string(count), std::to_string(total));
}

std::string NumberText(int64_t number) { return std::to_string(number); }

std::string ExpressionText(const Round& round) {
    switch (round.mode) {
        case GameMode::Multiply:
            assert(round.showNumbers.size() == 2);
            return formatText(MULTIPLY_EXPRESSION_TEXT, NumberText(round.showNumbers[0]),
                              NumberText(round.showNumbers[1]));
        case GameMode::Divide:
            // Only the dividend and divisor are shown; the answer string stays out of the
            // expression.
            return formatText(DIVIDE_EXPRESSION_TEXT, divideNumber(round, DIVIDE_DIVIDEND),
                              divideNumber(round, DIVIDE_DIVISOR));
        case GameMode::Add:
        case GameMode::AddMinus: break;
    }
    return {};
}

std::string QuestionText(const Round& round) {
    if (round.mode == GameMode::Multiply || round.mode == GameMode::Divide) return ExpressionText(round);
    std::string out;
    for (size_t i = 0; i < round.showNumbers.size(); ++i) {
        const int64_t number = round.showNumbers[i];
        // A negative number brings its own sign, so only later numbers from 0 up need a plus: 12
        // then 0 gives 12+0.
        if (i > 0 && number >= 0) out += '+';
        out += NumberText(number);
    }
    return out;
}

std::string AnswerText(const Round& round) {
    // The drawn string is returned with its leading zeros, such as 05.
    if (round.mode == GameMode::Divide) return divideNumber(round, DIVIDE_ANSWER);
    return NumberText(round.result);
}

std::optional<int64_t> ReadReplyNumber(std::string_view reply) {
    const std::optional<SignedDigits> parts = splitReply(reply);
    if (!parts) return std::nullopt;
    // The magnitude may reach 2^63 for a negative number.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (parts->negative ? 1 : 0);
    uint64_t magnitude = 0;
    for (const char c : parts->digits) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying so that the magnitude cannot pass the limit. For a positive
        // reply at 922337203685477580, a next digit 7 lands exactly on the limit, while 8 is
        // refused.
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!parts->negative) return static_cast<int64_t>(magnitude);
    // Handles -0 apart, since magnitude - 1 would wrap around for zero.
    if (magnitude == 0) return 0;
    // -(magnitude - 1) - 1 stays within range for magnitude 2^63.
    return -static_cast<int64_t>(magnitude - 1) - 1;
}

bool IsRightReply(const Round& round, std::string_view reply) {
    if (round.mode == GameMode::Divide) {
        const std::optional<SignedDigits> parts = splitReply(reply);
        if (!parts) return false;
        const std::string_view value = withoutLeadingZeros(parts->digits);
        // A minus sign is wrong except before zero: -0 goes on to the comparison and is right when
        // the answer is 00.
        if (parts->negative && !value.empty()) return false;
        return value == withoutLeadingZeros(divideNumber(round, DIVIDE_ANSWER));
    }
    const std::optional<int64_t> number = ReadReplyNumber(reply);
    return number && *number == round.result;
}

std::string_view ResultText(bool right) { return right ? CORRECT_TEXT : INCORRECT_TEXT; }

std::optional<Marking> MarkReply(const Round& round, std::string_view reply) {
    // Only a reply with no characters leaves the round open; a single space is marked, and marked
    // wrong.
    if (reply.empty()) return std::nullopt;
    Marking marking;
    marking.question = QuestionText(round);
    marking.answer = AnswerText(round);
    marking.reply = std::string(reply);
    marking.right = IsRightReply(round, reply);
    marking.result = std::string(ResultText(marking.right));
    return marking;
}

// Judges text still being typed, so an empty field and, in AddMinus, a lone minus are accepted
// although neither reads as a number.
bool AcceptsReply(GameMode mode, std::string_view text) {
    if (mode == GameMode::AddMinus && !text.empty() && text.front() == '-') text.remove_prefix(1);
    for (const char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

std::string FilterReply(GameMode mode, std::string_view typed) {
    std::string out;
    for (const char c : typed) {
        // The minus is kept only while nothing has been kept before it: a-1-2 becomes -12 in
        // AddMinus and 12 in the other modes.
        if (isDigit(c) || (c == '-' && mode == GameMode::AddMinus && out.empty())) out += c;
    }
    return out;
}

}  // namespace kiv::stn
