#include "ui/ViewerValueFormat.h"

#include <cwchar>

namespace zarn {

void ValueToBitDigits(DWORD dwValue, char (&achDigits)[32]) {
    for (int i = 31; i >= 0; --i) achDigits[i] = (dwValue >> i) & 1u ? '1' : '0';
}

CString ViewerValuePiece(ViewerFormat format, LONG lValue, bool bSeveralValues) {
    CString strPiece;
    switch (format) {
        case ViewerFormat::None:
            break;
        case ViewerFormat::Ascii:
            // The formatter takes the low 16 bits as the character, as the viewer's system did;
            // a character of code 0 ends the text there, so it adds nothing, not even the space.
            strPiece.Format("%lc ", static_cast<wint_t>(lValue));
            break;
        case ViewerFormat::Dec:
            strPiece.Format("%ld ", static_cast<long>(lValue));
            break;
        case ViewerFormat::Hex:
            // The 32-bit pattern: a negative value shows as its two's complement.
            strPiece.Format("%lX ", static_cast<unsigned long>(static_cast<DWORD>(lValue)));
            break;
        case ViewerFormat::Bin: {
            char achDigits[32];
            ValueToBitDigits(static_cast<DWORD>(lValue), achDigits);
            for (int i = 7; i >= 0; --i) {
                CString strDigit;
                strDigit.Format("%c ", achDigits[i]);
                strPiece += strDigit;
            }
            if (bSeveralValues) strPiece += '|';
            break;
        }
    }
    return strPiece;
}

}  // namespace zarn
