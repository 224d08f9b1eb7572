// Numbers as automation text: reading decimal (and &H hexadecimal) text exactly, and writing
// numbers as the decimal text a variant coercion gives. Independent of the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/ComBase.h"

namespace zplat {

// A number read from text, exact: sign * digits * 10^exponent. digits has no leading or trailing
// zero; it is empty for zero (and then negative is false).
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

struct NumberText {
    enum class Form { Decimal, Hexadecimal };
    Form form = Form::Decimal;
    DecimalNumber decimal;       // Form::Decimal
    std::uint64_t hexValue = 0;  // Form::Hexadecimal
    bool hexTooLong = false;     // more than 64 bits of hexadecimal digits
};

// The text without the blanks (space, tab, line ends) around it.
std::u16string_view TrimBlanks(std::u16string_view text);

// Blanks (space, tab, line ends) around; then either an optional sign, digits with an optional
// decimal point and an optional exponent (E or e, optional sign, digits), at least one digit
// before the exponent; or "&H" followed by hexadecimal digits. nullopt for anything else,
// including empty text, thousands separators and currency signs.
std::optional<NumberText> ParseNumberText(std::u16string_view text);

// The nearest integer, halves to even. DISP_E_OVERFLOW when its magnitude needs more than 64 bits.
HRESULT RoundToInteger(const DecimalNumber& number, bool& negative, std::uint64_t& magnitude);

// The nearest double / float; DISP_E_OVERFLOW beyond its range, zero below it.
HRESULT DecimalToDouble(const DecimalNumber& number, double& value);
HRESULT DecimalToFloat(const DecimalNumber& number, float& value);

// Decimal text: integers in full; reals with at most 15 (double) or 7 (float) significant digits,
// in the exponent form ("1E+20", "1E-05") when the exponent is below -4 or reaches that digit
// count, as OLE writes them. A point, never a comma; minus zero is "0".
std::string IntegerText(std::int64_t value);
std::string IntegerText(std::uint64_t value);
std::string RealText(double value);
std::string RealText(float value);

}  // namespace zplat
