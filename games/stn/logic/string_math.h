#pragma once
// Schoolbook arithmetic on non-negative whole numbers written as strings of decimal digits,
// column by column as on paper. No state; every operation is a pure function.
//
// Digit strings run most significant digit first and carry no sign. They may start with
// zeros: Add and Mult keep those zeros in their results, Sub keeps the column count it
// chooses, and the comparisons rank a longer string above a shorter one whatever its
// leading zeros.
//
// An operand holding any character other than 0 to 9 makes a public operation give
// std::nullopt: the operation has no result. An empty operand is not an error.
#include <optional>
#include <string>
#include <string_view>

namespace kiv::stn {

class StringMath {
public:
    StringMath() = delete;

    // numA x numB. Keeps the columns of its factors: 05 x 1234 gives 06170, 0 x 755 gives 000,
    // 7 x 88 gives 616. An empty numA gives 0.
    static std::optional<std::string> Mult(std::string_view numA, std::string_view numB);
    // numA + numB over the columns of the longer operand; the leftmost column is written whole,
    // so 9 + 9 gives 18 and 007 + 5 gives 012. Two empty operands give the empty text.
    static std::optional<std::string> Add(std::string_view numA, std::string_view numB);

private:
    // Length decides first, then the digits from the left: 012 ranks above 99.
    static bool isBigger(std::string_view numA, std::string_view numB);
    static bool isBiggerEqual(std::string_view numA, std::string_view numB);
    // No digit 1 to 9 in numA (the empty string included).
    static bool isZero(std::string_view numA);
    // numA without its leading zeros; "0" when nothing is left.
    static std::string clearZeros(std::string_view numA);

public:
    // numA - numB, with a leading "-" when negative: 55 - 51 gives 04, 5 - 12 gives -07,
    // 5 - 5 gives 0, 100 - 99 gives 001. Operands of different lengths keep the columns of the
    // longer one, which need not be the larger number: 012 - 99 gives -087, 5 - 05 gives 00.
    // Two empty operands give the empty text.
    static std::optional<std::string> Sub(std::string_view numA, std::string_view numB);
    // The whole-number quotient numA / numB, remainder dropped, without leading zeros:
    // 83 / 5 gives 16. The operands are read by their values, leading zeros or not, an empty
    // one as 0. A zero divisor gives 0, but 0 / 0 gives 1.
    static std::optional<std::string> Dev(std::string_view numA, std::string_view numB);

private:
    // The column algorithms on operands already known to hold digits only.
    static std::string addDigits(std::string_view numA, std::string_view numB);
    static std::string subDigits(std::string_view numA, std::string_view numB);
    static std::string multDigits(std::string_view numA, std::string_view numB);
    static std::string devDigits(std::string_view numA, std::string_view numB);

    // Lets the unit tests reach the private comparisons.
    friend struct StringMathTestAccess;
};

}  // namespace kiv::stn
