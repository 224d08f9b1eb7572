// How the variable viewer writes a variable's values in its Value column: one piece per value,
// in the format the user chose with the radio buttons.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace zarn {

enum class ViewerFormat {
    None,   // no format button is set: every piece is empty
    Ascii,  // "%lc ": the low 16 bits as a wide character; codes 1 to 255 give that byte, others
            // nothing but the space, and 0 gives nothing at all
    Dec,    // "%ld ": signed decimal
    Hex,    // "%lX ": upper-case hexadecimal of the 32-bit pattern
    Bin,    // bits 7 down to 0, each "%c "; then "|" when the variable holds more than one value
};

// Writes, for each bit number i from 31 down to 0, '1' into element i when bit i of the value
// is set and '0' otherwise.
void ValueToBitDigits(DWORD dwValue, char (&achDigits)[32]);

// The piece of one value. bSeveralValues: the variable holds more than one value (its
// m_sValueCount is above 1), which ends every binary piece with a bar.
CString ViewerValuePiece(ViewerFormat format, LONG lValue, bool bSeveralValues);

}  // namespace zarn
