/*
 * Converts UTF-16 text to numbers and numbers to narrow text. A decimal is parsed into a sign, a
 * digit string without outer zeros and a power of ten, so that rounding to an integer or
 * converting to a binary real starts from the exact value written. Hexadecimal text becomes a
 * 64-bit pattern instead. Zero is the empty digit string, which both conversions accept.
 */
#include "platform/com/detail/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zplat {

namespace {

bool IsBlank(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f';
}

bool IsDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

int HexDigit(char16_t ch) {
    if (IsDigit(ch)) return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    return -1;
}

// Exponents this large already put any text's value beyond every type; capping keeps the
// arithmetic below far from overflow.
constexpr std::int64_t kExponentCap = 1'000'000'000;

std::optional<NumberText> ParseHex(std::u16string_view digits) {
    if (digits.empty()) return std::nullopt;
    NumberText result;
    result.form = NumberText::Form::Hexadecimal;
    for (char16_t ch : digits) {
        const int digit = HexDigit(ch);
        if (digit < 0) return std::nullopt;
        // Tested before the shift, which would push the top four bits out. Leading zeros cost
        // nothing: sixteen significant digits fit, a seventeenth sets the flag. The loop goes on,
        // so a bad character later still rejects the text.
        if (result.hexValue > (std::numeric_limits<std::uint64_t>::max() >> 4)) result.hexTooLong = true;
        result.hexValue = (result.hexValue << 4) | static_cast<std::uint64_t>(digit);
    }
    return result;
}

// The digits with the exponent written out, as from_chars reads them.
std::string ScientificText(const DecimalNumber& number) {
    std::string text = number.negative ? "-" : "";
    text += number.digits;
    text += 'e';
    text += IntegerText(number.exponent);
    return text;
}

// The order of magnitude: the value lies in [10^(order-1), 10^order).
std::int64_t Order(const DecimalNumber& number) {
    return static_cast<std::int64_t>(number.digits.size()) + number.exponent;
}

template <class Real>
HRESULT DecimalToReal(const DecimalNumber& number, Real& value) {
    if (number.digits.empty()) {
        value = 0;
        return S_OK;
    }
    const std::string text = ScientificText(number);
    Real result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error == std::errc::result_out_of_range) {
        // from_chars gives the same error for too large and too small. The order tells them apart:
        // 1E400 has order 401 and overflows, 1E-400 has order -399 and becomes 0.
        if (Order(number) > 0) return DISP_E_OVERFLOW;
        value = 0;
        return S_OK;
    }
    if (error != std::errc() || end != text.data() + text.size()) return DISP_E_TYPEMISMATCH;
    if (std::isinf(result)) return DISP_E_OVERFLOW;
    value = result;
    return S_OK;
}

template <class Real>
std::string FormatReal(Real value, int nDigits) {
    // Catches negative zero too, so no "-0" is written.
    if (value == 0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buffer[64];
    // nDigits counts significant digits, and the general format drops trailing zeros. It turns to
    // an exponent when that is below -4 or not less than nDigits.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, nDigits);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    for (char& ch : text) {
        if (ch == 'e') ch = 'E';
    }
    return text;
}

template <class Integer>
std::string FormatInteger(Integer value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<NumberText> ParseNumberText(std::u16string_view text) {
    text = TrimBlanks(text);
    // The prefix must come first, so a signed "-&H1" is no number.
    if (text.size() >= 2 && text[0] == u'&' && (text[1] == u'H' || text[1] == u'h')) {
        return ParseHex(text.substr(2));
    }
    std::size_t i = 0;
    DecimalNumber number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    std::string mantissa;
    std::int64_t nFractionDigits = 0;
    while (i < text.size() && IsDigit(text[i])) mantissa += static_cast<char>(text[i++]);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            mantissa += static_cast<char>(text[i++]);
            ++nFractionDigits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (mantissa.empty()) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        // An exponent mark without digits, as in "1E" or "1E+", rejects the whole text.
        if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
        while (i < text.size() && IsDigit(text[i])) {
            exponent = std::min(exponent * 10 + (text[i++] - u'0'), kExponentCap);
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    // With nothing but zeros, sign and exponent are dropped: "-0E5" gives plain zero.
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) {
        NumberText zero;
        return zero;
    }
    const std::size_t last = mantissa.find_last_not_of('0');
    number.digits = mantissa.substr(first, last - first + 1);
    // Each fraction digit lowers the power of ten and each stripped trailing zero raises it.
    // "12.50E3" has mantissa "1250", leaves digits "125" and gets exponent 3 - 2 + 1 = 2, which is
    // 12500.
    number.exponent = exponent - nFractionDigits + static_cast<std::int64_t>(mantissa.size() - 1 - last);
    NumberText result;
    result.decimal = std::move(number);
    return result;
}

// Rounds half to even. The sign is handed out apart from the magnitude, so -0.4 gives negative
// with magnitude 0; on overflow the magnitude stays 0.
HRESULT RoundToInteger(const DecimalNumber& number, bool& negative, std::uint64_t& magnitude) {
    negative = number.negative;
    magnitude = 0;
    const auto nDigits = static_cast<std::int64_t>(number.digits.size());
    const std::int64_t nIntegerDigits = Order(number);
    // The largest 64-bit value has 20 digits and the first stored digit is not zero, so more
    // cannot fit. This also keeps a huge exponent from driving the loop below.
    if (nIntegerDigits > 20) return DISP_E_OVERFLOW;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (std::int64_t k = 0; k < nIntegerDigits; ++k) {
        // Places beyond the stored digits are zeros that the exponent stands for.
        const unsigned digit = k < nDigits ? static_cast<unsigned>(number.digits[k] - '0') : 0;
        // Rearranged from value * 10 + digit > kMax, which could itself wrap.
        if (value > (kMax - digit) / 10) return DISP_E_OVERFLOW;
        value = value * 10 + digit;
    }
    // The first dropped digit decides; a 5 with nothing after it is a half (no trailing zeros
    // are stored), which goes to the even neighbour.
    if (nIntegerDigits >= 0 && nIntegerDigits < nDigits) {
        const char first = number.digits[nIntegerDigits];
        const bool more = nIntegerDigits + 1 < nDigits;
        // 2.5 stays 2, 3.5 becomes 4 and 2.51 becomes 3. For 0.5 no integer digit was read, so
        // value is 0, which is even, and stays.
        if (first > '5' || (first == '5' && (more || (value & 1) != 0))) {
            if (value == kMax) return DISP_E_OVERFLOW;
            ++value;
        }
    }
    magnitude = value;
    return S_OK;
}

HRESULT DecimalToDouble(const DecimalNumber& number, double& value) {
    return DecimalToReal(number, value);
}

HRESULT DecimalToFloat(const DecimalNumber& number, float& value) {
    return DecimalToReal(number, value);
}

std::string IntegerText(std::int64_t value) {
    return FormatInteger(value);
}

std::string IntegerText(std::uint64_t value) {
    return FormatInteger(value);
}

std::string RealText(double value) {
    // At 15 significant digits binary noise disappears: the sum of 0.1 and 0.2 reads "0.3".
    return FormatReal(value, DBL_DIG);
}

std::string RealText(float value) {
    return FormatReal(value, FLT_DIG + 1);
}

}  // namespace zplat
