#include "ui/ViewerValueFormat.h"

#include <cstdint>

namespace zarn {
namespace {

// Writes the digits of uValue in base nBase (10 or 16, upper-case) at pchOut; returns their count.
std::size_t WriteDigits(std::uint32_t uValue, std::uint32_t nBase, char* pchOut) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char achReversed[10];  // 4294967295 has ten decimal digits, FFFFFFFF eight hexadecimal ones
    std::size_t nCount = 0;
    do {
        achReversed[nCount++] = kDigits[uValue % nBase];
        uValue /= nBase;
    } while (uValue != 0);
    for (std::size_t i = 0; i < nCount; ++i) pchOut[i] = achReversed[nCount - 1 - i];
    return nCount;
}

}  // namespace

void ValueToBitDigits(DWORD dwValue, char (&achDigits)[32]) {
    for (int i = 31; i >= 0; --i) achDigits[i] = (dwValue >> i) & 1u ? '1' : '0';
}

std::size_t WriteViewerValuePiece(ViewerFormat format, LONG lValue, bool bSeveralValues, char* pchOut) {
    const auto uPattern = static_cast<std::uint32_t>(lValue);
    std::size_t nLength = 0;
    switch (format) {
        case ViewerFormat::None:
            return 0;
        case ViewerFormat::Ascii: {
            // The low 16 bits are the character, as the viewer's system formats "%lc"; a character
            // of code 0 ends the text there, so it adds nothing, not even the space; a code above
            // 255 has no byte and leaves the space alone.
            const std::uint32_t uCode = uPattern & 0xFFFFu;
            if (uCode == 0) return 0;
            if (uCode <= 0xFFu) pchOut[nLength++] = static_cast<char>(static_cast<unsigned char>(uCode));
            break;
        }
        case ViewerFormat::Dec:
            // The magnitude as unsigned, so that the most negative value has one too.
            if (lValue < 0) {
                pchOut[nLength++] = '-';
                nLength += WriteDigits(0u - uPattern, 10, pchOut + nLength);
            } else {
                nLength += WriteDigits(uPattern, 10, pchOut + nLength);
            }
            break;
        case ViewerFormat::Hex:
            // The 32-bit pattern: a negative value shows as its two's complement.
            nLength += WriteDigits(uPattern, 16, pchOut + nLength);
            break;
        case ViewerFormat::Bin: {
            char achDigits[32];
            ValueToBitDigits(uPattern, achDigits);
            for (int i = 7; i >= 0; --i) {
                pchOut[nLength++] = achDigits[i];
                pchOut[nLength++] = ' ';
            }
            if (bSeveralValues) pchOut[nLength++] = '|';
            return nLength;
        }
    }
    pchOut[nLength++] = ' ';
    return nLength;
}

CString ViewerValuePiece(ViewerFormat format, LONG lValue, bool bSeveralValues) {
    char achPiece[kViewerPieceMax];
    return CString(achPiece,
                   static_cast<int>(WriteViewerValuePiece(format, lValue, bSeveralValues, achPiece)));
}

}  // namespace zarn
