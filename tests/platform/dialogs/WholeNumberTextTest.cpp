// Reading whole decimal numbers as dialog data exchange takes them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/dialogs/detail/WholeNumberText.h"

namespace zplat::test {
namespace {

// A table of texts runs through ReadWholeNumber with the bounds of a 32-bit integer, and each
// row's fault and value are checked. The rows pin down what may surround the digits, that a
// forbidden minus has a fault of its own even for -0, and that the limits themselves still lie
// inside the range.
TEST(WholeNumberText, TakesBlanksASignAndDigitsOnly) {
    struct Case {
        std::string text;
        bool bAllowMinus;
        WholeNumberFault fault;
        // Matters only in rows without a fault; the 0 in the others is a filler.
        long long llValue;
    };
    const std::vector<Case> cases = {
        {"0", true, WholeNumberFault::None, 0},
        {" \t\r\n12\v\f ", true, WholeNumberFault::None, 12},
        {"-12", true, WholeNumberFault::None, -12},
        {"+12", false, WholeNumberFault::None, 12},
        {"-12", false, WholeNumberFault::MinusSign, 0},
        {"-0", false, WholeNumberFault::MinusSign, 0},
        {"", true, WholeNumberFault::NotAWholeNumber, 0},
        {"+", true, WholeNumberFault::NotAWholeNumber, 0},
        {"- 1", true, WholeNumberFault::NotAWholeNumber, 0},
        {"1-", true, WholeNumberFault::NotAWholeNumber, 0},
        {"1e3", true, WholeNumberFault::NotAWholeNumber, 0},
        {"\xB9", true, WholeNumberFault::NotAWholeNumber, 0},  // superscript one is no digit
        {std::string("1\0"
                     "2",
                     3),
         true, WholeNumberFault::NotAWholeNumber, 0},
        {"2147483647", true, WholeNumberFault::None, INT32_MAX},
        {"2147483648", true, WholeNumberFault::OutOfRange, 0},
        {"-2147483648", true, WholeNumberFault::None, INT32_MIN},
        {"-2147483649", true, WholeNumberFault::OutOfRange, 0},
        {"00000000000000000000000000000000000042", true, WholeNumberFault::None, 42},
        {"18446744073709551617", true, WholeNumberFault::OutOfRange, 0},  // 2^64 + 1 does not wrap to 1
        {"9223372036854775808", true, WholeNumberFault::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        // The expectations below carry no message of their own, so the trace tells which text
        // failed.
        SCOPED_TRACE("\"" + c.text + "\"");
        // No row expects -99, so finding it afterwards shows that a refused text left the output
        // untouched.
        long long llValue = -99;
        EXPECT_EQ(ReadWholeNumber(c.text, c.bAllowMinus, INT32_MIN, INT32_MAX, llValue), c.fault);
        EXPECT_EQ(llValue, c.fault == WholeNumberFault::None ? c.llValue : -99);
    }
}

}  // namespace
}  // namespace zplat::test
