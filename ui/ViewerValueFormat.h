// How the variable viewer writes a variable's values in its Value column: one piece per value,
// in the format the user chose with the radio buttons.
#pragma once

#include <cstddef>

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

// The longest piece: the binary one, eight digits with their spaces and the bar.
inline constexpr std::size_t kViewerPieceMax = 17;

// Writes, for each bit number i from 31 down to 0, '1' into element i when bit i of the value
// is set and '0' otherwise.
void ValueToBitDigits(DWORD dwValue, char (&achDigits)[32]);

// Writes the piece of one value at pchOut, which has room for kViewerPieceMax characters, with
// no zero byte after it; returns its length. The text is the one the format's printf directive
// above gives, written directly: the viewer writes one piece per value at every refresh.
// bSeveralValues: the variable holds more than one value (its m_sValueCount is above 1), which
// ends every binary piece with a bar.
std::size_t WriteViewerValuePiece(ViewerFormat format, LONG lValue, bool bSeveralValues, char* pchOut);

// The same piece as a CString.
CString ViewerValuePiece(ViewerFormat format, LONG lValue, bool bSeveralValues);

}  // namespace zarn
