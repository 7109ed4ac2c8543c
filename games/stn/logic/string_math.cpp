#include "games/stn/logic/string_math.h"

#include <algorithm>
#include <cassert>

namespace kiv::stn {

namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digit at position i; the caller has checked that the text holds digits only.
int digitAt(std::string_view text, size_t i) { return text[i] - '0'; }

// The digit standing in column `column` counted from the right (0 = units), 0 past the left end.
int digitFromRight(std::string_view text, size_t column) {
    return column < text.size() ? digitAt(text, text.size() - 1 - column) : 0;
}

std::string_view withoutLeadingZeros(std::string_view text) {
    const size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// <0, 0 or >0 as the value of a is below, equal to or above the value of b.
int compareValues(std::string_view a, std::string_view b) {
    a = withoutLeadingZeros(a);
    b = withoutLeadingZeros(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

std::optional<std::string> StringMath::Mult(std::string_view numA, std::string_view numB) {
    if (!allDigits(numA) || !allDigits(numB)) return std::nullopt;
    return multDigits(numA, numB);
}

std::optional<std::string> StringMath::Add(std::string_view numA, std::string_view numB) {
    if (!allDigits(numA) || !allDigits(numB)) return std::nullopt;
    return addDigits(numA, numB);
}

std::optional<std::string> StringMath::Sub(std::string_view numA, std::string_view numB) {
    if (!allDigits(numA) || !allDigits(numB)) return std::nullopt;
    return subDigits(numA, numB);
}

std::optional<std::string> StringMath::Dev(std::string_view numA, std::string_view numB) {
    if (!allDigits(numA) || !allDigits(numB)) return std::nullopt;
    return devDigits(numA, numB);
}

bool StringMath::isBigger(std::string_view numA, std::string_view numB) {
    if (numA.size() != numB.size()) return numA.size() > numB.size();
    for (size_t i = 0; i < numA.size(); ++i) {
        if (numA[i] != numB[i]) return numA[i] > numB[i];
    }
    return false;
}

bool StringMath::isBiggerEqual(std::string_view numA, std::string_view numB) {
    return numA == numB || isBigger(numA, numB);
}

bool StringMath::isZero(std::string_view numA) {
    return numA.find_first_of("123456789") == std::string_view::npos;
}

std::string StringMath::clearZeros(std::string_view numA) {
    const std::string_view rest = withoutLeadingZeros(numA);
    return rest.empty() ? std::string("0") : std::string(rest);
}

std::string StringMath::addDigits(std::string_view numA, std::string_view numB) {
    // On a tie numB is the longer one; the result has its columns.
    const std::string_view longer = numA.size() > numB.size() ? numA : numB;
    const std::string_view shorter = numA.size() > numB.size() ? numB : numA;

    std::string reversed;
    reversed.reserve(longer.size() + 1);
    int carry = 0;
    for (size_t column = 0; column < longer.size(); ++column) {
        int value = digitFromRight(longer, column) + digitFromRight(shorter, column) + carry;
        const bool leftmost = column + 1 == longer.size();
        if (!leftmost) {
            carry = value / 10;
            value %= 10;
        }
        // The leftmost column is written whole: one or two characters.
        reversed.push_back(static_cast<char>('0' + value % 10));
        if (value >= 10) reversed.push_back(static_cast<char>('0' + value / 10));
    }
    return {reversed.rbegin(), reversed.rend()};
}

std::string StringMath::subDigits(std::string_view numA, std::string_view numB) {
    if (numA.empty() && numB.empty()) return {};

    std::string_view larger;
    std::string_view smaller;
    bool negative = false;
    size_t keep = 0;  // how many of the rightmost result digits make the magnitude

    if (numA.size() != numB.size()) {
        const bool aLonger = numA.size() > numB.size();
        larger = aLonger ? numA : numB;
        smaller = aLonger ? numB : numA;
        negative = !aLonger;
        keep = larger.size();
        // A longer operand that starts with zeros can be the smaller number (012 - 99): the
        // operands then change places, keeping the column count of the longer one. Equal
        // values carry no sign (5 - 05 gives 00).
        const int order = compareValues(larger, smaller);
        if (order < 0) {
            std::swap(larger, smaller);
            negative = !negative;
        } else if (order == 0) {
            negative = false;
        }
    } else {
        const size_t n = numA.size();
        size_t p = 0;
        while (p < n && numA[p] == numB[p]) ++p;
        if (p == n) return "0";
        const bool aLarger = numA[p] > numB[p];
        larger = aLarger ? numA : numB;
        smaller = aLarger ? numB : numA;
        negative = !aLarger;
        keep = n - p;
        if (p + 1 == n && n >= 2) keep = 2;
    }

    const size_t columns = std::max(larger.size(), smaller.size());
    std::string reversed;
    reversed.reserve(columns);
    int borrow = 0;
    for (size_t column = 0; column < columns; ++column) {
        int value = digitFromRight(larger, column) - digitFromRight(smaller, column) + borrow;
        if (value < 0) {
            value += 10;
            borrow = -1;
        } else {
            borrow = 0;
        }
        reversed.push_back(static_cast<char>('0' + value));
    }
    assert(borrow == 0);
    assert(keep <= reversed.size());

    // The magnitude is the rightmost `keep` columns, most significant first.
    std::string result = negative ? "-" : "";
    for (size_t column = keep; column-- > 0;) result.push_back(reversed[column]);
    return result;
}

std::string StringMath::multDigits(std::string_view numA, std::string_view numB) {
    std::string total = "0";
    std::string shift;
    for (size_t i = numA.size(); i-- > 0;) {
        const int a = digitAt(numA, i);
        std::string reversedRow;
        reversedRow.reserve(numB.size() + 1);
        int carry = 0;
        for (size_t j = numB.size(); j-- > 0;) {
            int value = a * digitAt(numB, j) + carry;
            if (j != 0) {
                carry = value / 10;
                value %= 10;
            }
            // numB's first column is written whole: one or two characters.
            reversedRow.push_back(static_cast<char>('0' + value % 10));
            if (value >= 10) reversedRow.push_back(static_cast<char>('0' + value / 10));
        }
        std::string row(reversedRow.rbegin(), reversedRow.rend());
        row += shift;
        total = addDigits(total, row);
        shift.push_back('0');
    }
    return total;
}

std::string StringMath::devDigits(std::string_view numA, std::string_view numB) {
    // Long division works on numbers without leading zeros. Taking them off first keeps the
    // length-first comparisons true to the values and makes every spelling of a zero divisor
    // (empty, 00) fall into the zero-divisor cases instead of a count that never ends.
    const std::string dividend = clearZeros(numA);
    const std::string divisor = clearZeros(numB);

    if (isBigger(divisor, dividend)) return "0";
    if (dividend == divisor) return "1";
    if (divisor == "1") return dividend;
    if (divisor == "0") return "0";

    std::string remainder;
    std::string quotient;
    for (const char c : dividend) {
        remainder = clearZeros(remainder + c);
        if (isBigger(remainder, divisor)) {
            std::string multiple = divisor;
            int count = 0;
            while (isBiggerEqual(remainder, multiple)) {
                multiple = addDigits(multiple, divisor);
                ++count;
            }
            assert(count >= 1 && count <= 9);
            const std::string amount = clearZeros(subDigits(multiple, divisor));
            remainder = subDigits(remainder, amount);
            quotient.push_back(static_cast<char>('0' + count));
        } else if (remainder == divisor) {
            remainder.assign(1, '0');
            quotient.push_back('1');
        } else if (!quotient.empty()) {
            quotient.push_back('0');
        }
    }
    assert(!quotient.empty());
    return quotient;
}

}  // namespace kiv::stn
