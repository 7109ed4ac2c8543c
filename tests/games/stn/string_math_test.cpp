/*
 * Checks the digit-string arithmetic of StringMath in two ways: tables of hand-picked operands
 * with the exact text each operation must return, and random operands compared with GMP. Text
 * matters as much as value, because Add, Mult and Sub can keep leading zeros, so "012" and "12"
 * are different results. The table tests run through expectCases. The random ones draw operands
 * from OperandSource and build the wanted text in the expected... functions, which take the value
 * from GMP and apply each operation's column rule to it. An operand with a non-digit must give no
 * result at all.
 */
#include "games/stn/logic/string_math.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/stn/logic/seeded_random.h"

namespace kiv::stn {

// Reaches the private comparisons of StringMath.
struct StringMathTestAccess {
    static bool isBigger(std::string_view a, std::string_view b) { return StringMath::isBigger(a, b); }
    static bool isBiggerEqual(std::string_view a, std::string_view b) { return StringMath::isBiggerEqual(a, b); }
    static bool isZero(std::string_view a) { return StringMath::isZero(a); }
    static std::string clearZeros(std::string_view a) { return StringMath::clearZeros(a); }
};

namespace {

using Op = std::function<std::optional<std::string>(std::string_view, std::string_view)>;

struct OpCase {
    const char* name;
    Op op;
    const char* a;
    const char* b;
    const char* expected;
};

const Op kAdd = StringMath::Add;
const Op kMult = StringMath::Mult;
const Op kSub = StringMath::Sub;
const Op kDev = StringMath::Dev;

// The ASSERT guards the dereference below it. It returns from this helper only, so a missing
// result skips the remaining rows of the table while the calling test carries on.
void expectCases(const std::vector<OpCase>& cases) {
    for (const OpCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(\"" + c.a + "\", \"" + c.b + "\")");
        const std::optional<std::string> got = c.op(c.a, c.b);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
}

// The result is as wide as the longer operand and grows by a digit only on a final carry: "007" +
// "5" stays at three columns as "012", while "05" + "95" becomes "100". Two empty operands give
// the empty text, not "0".
TEST(StringMath, AddKeepsTheColumnsOfTheLongerOperand) {
    expectCases({
        {"Add", kAdd, "9", "9", "18"},
        {"Add", kAdd, "007", "5", "012"},
        {"Add", kAdd, "", "", ""},
        {"Add", kAdd, "99", "1", "100"},
        {"Add", kAdd, "5", "", "5"},
        {"Add", kAdd, "", "05", "05"},
        {"Add", kAdd, "05", "95", "100"},
        {"Add", kAdd, "000", "00", "000"},
    });
}

// The width is the sum of both lengths less one, plus a digit if the top column carries. "05" x
// "1234" has 2 + 4 - 1 = 5 columns, hence "06170"; "7" x "88" has two and carries into a third for
// "616".
TEST(StringMath, MultKeepsLeadingZerosOfItsFactors) {
    expectCases({
        {"Mult", kMult, "7", "88", "616"},
        {"Mult", kMult, "05", "1234", "06170"},
        {"Mult", kMult, "0", "755", "000"},
        {"Mult", kMult, "5", "0123", "0615"},
        {"Mult", kMult, "52", "34", "1768"},
        {"Mult", kMult, "9", "9", "81"},
        {"Mult", kMult, "", "755", "0"},
        {"Mult", kMult, "99", "99", "9801"},
    });
}

// Operands of equal length lose their common prefix first: "5234" - "5144" drops the 5 and keeps
// three columns, giving "090". If just the last digit differs, two columns remain, so "55" - "51"
// is "04". With unequal lengths the longer one sets the width, as in "-07" for 5 - 12.
TEST(StringMath, SubChoosesItsColumnsAndSign) {
    expectCases({
        {"Sub", kSub, "5", "5", "0"},
        {"Sub", kSub, "55", "51", "04"},
        {"Sub", kSub, "5", "12", "-07"},
        {"Sub", kSub, "12", "15", "-03"},
        {"Sub", kSub, "100", "99", "001"},
        {"Sub", kSub, "5234", "5144", "090"},
        {"Sub", kSub, "5234", "5134", "100"},
        {"Sub", kSub, "9", "3", "6"},
        {"Sub", kSub, "3", "9", "-6"},
        {"Sub", kSub, "", "", ""},
        {"Sub", kSub, "", "5", "-5"},
        {"Sub", kSub, "0120", "0099", "021"},
    });
}

// A longer operand that starts with zeros may be the smaller number; the column count stays
// that of the longer operand and equal values carry no sign.
TEST(StringMath, SubRanksALongerOperandWithLeadingZerosByItsValue) {
    expectCases({
        {"Sub", kSub, "012", "99", "-087"},  // column subtraction alone gives 913
        {"Sub", kSub, "99", "012", "087"},
        {"Sub", kSub, "00", "5", "-05"},     // column subtraction alone gives 95
        {"Sub", kSub, "05", "5", "00"},
        {"Sub", kSub, "5", "05", "00"},      // not -00
        {"Sub", kSub, "", "0", "0"},         // not -0
        {"Sub", kSub, "0", "", "0"},
    });
}

// Zero over zero is "1" and any other number over zero is "0"; neither is reported as a missing
// result. Other quotients are rounded down and carry no leading zeros.
TEST(StringMath, DevFollowsItsZeroDivisorRules) {
    expectCases({
        {"Dev", kDev, "0", "0", "1"},
        {"Dev", kDev, "5", "0", "0"},
        {"Dev", kDev, "3", "5", "0"},
        {"Dev", kDev, "1234", "1", "1234"},
        {"Dev", kDev, "16", "16", "1"},
        {"Dev", kDev, "83", "5", "16"},
        {"Dev", kDev, "12", "5", "2"},
        {"Dev", kDev, "100", "7", "14"},
        {"Dev", kDev, "1000000", "1000", "1000"},
        {"Dev", kDev, "99999", "3", "33333"},
    });
}

// Leading zeros and empty operands: the long division runs on the values.
TEST(StringMath, DevReadsOperandsWithLeadingZerosByTheirValue) {
    expectCases({
        {"Dev", kDev, "5", "01", "5"},      // the length-first comparison alone gives 0
        {"Dev", kDev, "05", "7", "0"},      // the long division alone gives the empty text
        {"Dev", kDev, "0123", "3", "41"},
        {"Dev", kDev, "", "", "1"},         // 0 / 0
        {"Dev", kDev, "00", "0", "1"},
        {"Dev", kDev, "5", "", "0"},        // an empty or zero divisor used to count forever
        {"Dev", kDev, "500", "00", "0"},
        {"Dev", kDev, "", "7", "0"},
    });
}

TEST(StringMath, Comparisons) {
    using A = StringMathTestAccess;
    // Length is compared before digits, so "012" outranks "99" although 12 is less than 99. The
    // ranking matches the values only once leading zeros are gone.
    EXPECT_TRUE(A::isBigger("012", "99"));
    EXPECT_FALSE(A::isBigger("99", "012"));
    EXPECT_FALSE(A::isBigger("5", "5"));
    EXPECT_FALSE(A::isBigger("", ""));
    EXPECT_TRUE(A::isBigger("123", "122"));
    EXPECT_FALSE(A::isBigger("122", "123"));
    EXPECT_TRUE(A::isBiggerEqual("5", "5"));
    EXPECT_TRUE(A::isBiggerEqual("", ""));
    EXPECT_TRUE(A::isBiggerEqual("6", "5"));
    EXPECT_FALSE(A::isBiggerEqual("4", "5"));
}

// Empty text counts as zero, and clearing zeros keeps one digit, so "" and "000" both come back as
// "0".
TEST(StringMath, ZerosAndTheirRemoval) {
    using A = StringMathTestAccess;
    EXPECT_TRUE(A::isZero("000"));
    EXPECT_TRUE(A::isZero(""));
    EXPECT_FALSE(A::isZero("090"));
    EXPECT_FALSE(A::isZero("1"));
    EXPECT_EQ(A::clearZeros(""), "0");
    EXPECT_EQ(A::clearZeros("000"), "0");
    EXPECT_EQ(A::clearZeros("0120"), "120");
    EXPECT_EQ(A::clearZeros("7"), "7");
}

TEST(StringMath, ANonDigitOperandGivesNoResult) {
    // Several pairs could be settled without reading the bad operand, such as "9" over the longer
    // "x5" or an empty text with "z". Both operands therefore have to be checked before any
    // shortcut. Signs, spaces, points and digits of other scripts are refused too.
    const std::vector<std::pair<const char*, const char*>> operands = {
        {"1a", "2"}, {"2", "1a"}, {"-5", "3"}, {"5", " 3"}, {"+3", "12"}, {"1.5", "2"}, {"x", "1"},
        {"12", "x"}, {"9", "x5"}, {"", "z"}, {"z", ""}, {"٣", "1"},
    };
    const std::vector<std::pair<const char*, Op>> ops = {{"Add", kAdd}, {"Mult", kMult}, {"Sub", kSub}, {"Dev", kDev}};
    for (const auto& [name, op] : ops) {
        for (const auto& [a, b] : operands) {
            SCOPED_TRACE(std::string(name) + "(\"" + a + "\", \"" + b + "\")");
            EXPECT_EQ(op(a, b), std::nullopt);
        }
    }
}

// ---- GMP as the oracle, on random digit strings ----

mpz_class valueOf(const std::string& text) {
    // GMP rejects an empty string, so it is read as 0 here. The explicit base 10 matters as well:
    // with the default base, a leading zero would make "012" octal.
    if (text.empty()) return 0;
    return mpz_class(text, 10);
}

// The width is a minimum: 5 at width 3 gives "005", and a longer number is never cut. Pass a
// non-negative value, or the zeros would land before the minus sign.
std::string padded(const mpz_class& value, size_t width) {
    std::string digits = value.get_str(10);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// The exact texts the operations promise.
std::string expectedAdd(const std::string& a, const std::string& b) {
    // Without this line two empty operands would come out as "0", the text GMP gives for zero.
    if (a.empty() && b.empty()) return "";
    return padded(valueOf(a) + valueOf(b), std::max(a.size(), b.size()));
}

std::string expectedMult(const std::string& a, const std::string& b) {
    // The rule is not symmetric: an empty first factor gives a single "0", while an empty second
    // one still leaves columns, so "123" x "" is expected as "00".
    if (a.empty()) return "0";
    const size_t width = a.size() + b.size() > 1 ? a.size() + b.size() - 1 : 1;
    return padded(valueOf(a) * valueOf(b), width);
}

std::string expectedSub(const std::string& a, const std::string& b) {
    if (a.empty() && b.empty()) return "";
    size_t columns = std::max(a.size(), b.size());
    if (a.size() == b.size()) {
        size_t p = 0;
        while (p < a.size() && a[p] == b[p]) ++p;
        // Identical operands give one "0" whatever their length; equal values of different lengths
        // keep their columns, as "5" - "05" gives "00".
        if (p == a.size()) return "0";
        columns = a.size() - p;
        // A single remaining column is widened to two, except for one-digit operands: "12" - "15"
        // gives "-03", but "3" - "9" gives "-6".
        if (p + 1 == a.size() && a.size() >= 2) columns = 2;
    }
    const mpz_class difference = valueOf(a) - valueOf(b);
    const mpz_class magnitude = abs(difference);
    return (difference < 0 ? "-" : "") + padded(magnitude, columns);
}

std::string expectedDev(const std::string& a, const std::string& b) {
    const mpz_class dividend = valueOf(a);
    const mpz_class divisor = valueOf(b);
    // This must come before the division, since GMP raises an error on a zero divisor.
    if (divisor == 0) return dividend == 0 ? "1" : "0";
    const mpz_class quotient = dividend / divisor;  // both non-negative: truncation is floor
    return quotient.get_str(10);
}

// KIV_FUZZ_ITERATIONS sets how many random cases each oracle test runs (a short run by
// default); KIV_FUZZ_SEED picks another seed for the random operands.
long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing text, zero and negative numbers all fall back to the default, so "600x" is ignored
    // rather than read as 600.
    return (end != nullptr && *end == '\0' && value > 0) ? value : fallback;
}

// Random operands: mostly short, some up to 200 digits; leading zeros, all-zero strings,
// equal operands and same-length operands that share a prefix.
class OperandSource {
public:
    explicit OperandSource(uint64_t seed) : _random(seed) {}

    std::string Digits() {
        const int shape = _random.Next(10);
        // Lengths run to 3, 30 or 200 digits depending on the shape, and each range includes 0, so
        // empty operands turn up too.
        const int length = shape < 3 ? _random.Next(4) : shape < 7 ? _random.Next(31) : _random.Next(201);
        std::string out;
        for (int i = 0; i < length; ++i) out += static_cast<char>('0' + _random.Next(10));
        const int flavour = _random.Next(20);
        if (flavour == 0) {
            out.assign(out.size(), '0');
        } else if (flavour < 5 && !out.empty()) {
            // Overwrites one to three leading digits without changing the length: with two zeros
            // "4827" becomes "0027". The cap by size keeps the count within a short string.
            const int zeros = 1 + _random.Next(static_cast<int>(std::min<size_t>(out.size(), 3)));
            out.replace(0, static_cast<size_t>(zeros), static_cast<size_t>(zeros), '0');
        }
        return out;
    }

    // A second operand shaped after the first.
    std::string Partner(const std::string& first) {
        const int relation = _random.Next(10);
        if (relation == 0) return first;
        if ((relation == 1 || relation == 2) && !first.empty()) {
            std::string out = first;
            // Relation 1 redraws the last digit, which reaches the two-column case of expectedSub;
            // relation 2 redraws one at any position. The new digit may equal the old one, leaving
            // the operands the same.
            const size_t at = relation == 1 ? out.size() - 1 : static_cast<size_t>(_random.Next(static_cast<int>(out.size())));
            out[at] = static_cast<char>('0' + _random.Next(10));
            return out;
        }
        return Digits();
    }

    // A non-zero digit string without leading zeros, of 1 to `maxLength` digits.
    std::string Plain(int maxLength) {
        // Starting from 1 to 9 lets DevUndoesMult divide by the result and also compare a quotient
        // with it as text.
        std::string out(1, static_cast<char>('1' + _random.Next(9)));
        const int length = 1 + _random.Next(maxLength);
        while (static_cast<int>(out.size()) < length) out += static_cast<char>('0' + _random.Next(10));
        return out;
    }

    SeededRandom& Random() { return _random; }

private:
    SeededRandom _random;
};

struct Checked {
    const char* name;
    Op op;
    std::function<std::string(const std::string&, const std::string&)> expected;
};

TEST(StringMathOracle, RandomOperandsGiveTheValueAndTextOfGmp) {
    const long iterations = envNumber("KIV_FUZZ_ITERATIONS", 600);
    const uint64_t seed = static_cast<uint64_t>(envNumber("KIV_FUZZ_SEED", 20240611));
    OperandSource source(seed);
    const std::vector<Checked> checks = {
        {"Add", kAdd, expectedAdd}, {"Mult", kMult, expectedMult}, {"Sub", kSub, expectedSub}, {"Dev", kDev, expectedDev}};

    int failures = 0;
    // The limit is tested once per case, and a case can add up to four failures, so a run may
    // report slightly more than ten.
    for (long i = 0; i < iterations && failures < 10; ++i) {
        std::string a = source.Digits();
        std::string b = source.Partner(a);
        if (source.Random().Next(2) == 0) std::swap(a, b);
        for (const Checked& check : checks) {
            const std::optional<std::string> got = check.op(a, b);
            const std::string want = check.expected(a, b);
            // The order protects the later terms: a missing result is caught before it is
            // dereferenced, and a wrong text before valueOf, which throws on non-digits.
            if (!got || *got != want || valueOf(*got) != valueOf(want)) {
                ++failures;
                // The seed and case number let a failure be replayed through KIV_FUZZ_SEED, given
                // enough iterations to reach that case.
                ADD_FAILURE() << check.name << "(\"" << a << "\", \"" << b << "\") gave \"" << got.value_or("<none>")
                              << "\", expected \"" << want << "\" (seed " << seed << ", case " << i << ")";
            }
        }
    }
}

// The game's use: a quotient that is exact, with a divisor much shorter than the dividend,
// and division by its own factors.
TEST(StringMathOracle, DevUndoesMult) {
    const long iterations = envNumber("KIV_FUZZ_ITERATIONS", 400);
    // The seed is fixed, so KIV_FUZZ_SEED has no effect on this test; only the iteration count can
    // be changed.
    OperandSource source(7);
    for (long i = 0; i < iterations; ++i) {
        const std::string answer = source.Plain(40);
        const std::string divisor = source.Plain(source.Random().Next(3) == 0 ? 40 : 12);
        const std::optional<std::string> dividend = StringMath::Mult(answer, divisor);
        ASSERT_TRUE(dividend);
        ASSERT_EQ(StringMath::Dev(*dividend, divisor), answer) << *dividend << " / " << divisor;
        ASSERT_EQ(StringMath::Dev(*dividend, answer), divisor) << *dividend << " / " << answer;
        // Adds the largest remainder that must not change the quotient: for 6 x 7 = 42, adding 6
        // gives 48, and 48 / 7 is still 6.
        const std::optional<std::string> more = StringMath::Add(*dividend, StringMath::Sub(divisor, "1").value());
        ASSERT_TRUE(more);
        ASSERT_EQ(StringMath::Dev(*more, divisor), answer) << *more << " / " << divisor;
    }
}

}  // namespace
}  // namespace kiv::stn
