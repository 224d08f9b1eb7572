/*
 * Reads a decimal number by trimming blanks, taking one sign, gathering the magnitude and checking
 * the range last. The order of the checks decides which fault is reported when several apply.
 */
#include "platform/dialogs/detail/WholeNumberText.h"

namespace zplat {
namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

// Above every range a member can have, and low enough that one more digit cannot overflow;
// digits past it only need to be digits.
constexpr unsigned long long kMagnitudeCap = 1000000000000000000ULL;

}  // namespace

WholeNumberFault ReadWholeNumber(std::string_view text, bool bAllowMinus, long long llMin, long long llMax,
                                 long long& rValue) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool bNegative = false;
    bool bMinus = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        bNegative = text.front() == '-';
        bMinus = bNegative;
        text.remove_prefix(1);
    }
    if (text.empty()) return WholeNumberFault::NotAWholeNumber;
    unsigned long long magnitude = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return WholeNumberFault::NotAWholeNumber;
        // The largest magnitude still extended is 999999999999999999; a further 9 makes
        // 9999999999999999999, which is below 2^64.
        if (magnitude < kMagnitudeCap) magnitude = magnitude * 10 + static_cast<unsigned>(ch - '0');
    }
    // Tested after the digits, so without bAllowMinus "-x" is NotAWholeNumber while "-5" and even
    // "-0" are MinusSign.
    if (bMinus && !bAllowMinus) return WholeNumberFault::MinusSign;
    if (magnitude >= kMagnitudeCap) return WholeNumberFault::OutOfRange;
    // The magnitude is below the cap here, so neither the cast nor the negation can overflow.
    const long long value =
        bNegative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (value < llMin || value > llMax) return WholeNumberFault::OutOfRange;
    rValue = value;
    return WholeNumberFault::None;
}

}  // namespace zplat
