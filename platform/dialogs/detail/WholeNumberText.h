// Reading a whole decimal number from a field's text, as dialog data exchange takes it.
#pragma once

#include <string_view>

namespace zplat {

enum class WholeNumberFault {
    None,
    NotAWholeNumber,  // empty, or anything but blanks, one sign and digits
    MinusSign,        // a minus sign where none is allowed
    OutOfRange,
};

// Blanks (space, tab, CR, LF, VT, FF) around the number, an optional '+' (or '-' when bAllowMinus),
// then at least one digit 0-9. rValue is set only when the answer is None.
WholeNumberFault ReadWholeNumber(std::string_view text, bool bAllowMinus, long long llMin, long long llMax,
                                 long long& rValue);

}  // namespace zplat
