/*
 * Builds the quoted text one byte at a time. Quotes, backslashes, line ends and tabs get their
 * short escapes first; other bytes are looked up in a table of 256 UTF-16 characters. The
 * character found decides between a hex escape and UTF-8. The table is built on the first lookup
 * and shared by later calls.
 */
#include "tools/oleview/DisplayText.h"

#include <array>
#include <cstdio>

#include "platform/com/AutomationText.h"

namespace zarn_oleview {
namespace {

// Each byte's character, from the platform's own conversion, so the two never disagree.
const std::array<char16_t, 256>& CodePageCharacters() {
    static const std::array<char16_t, 256> kCharacters = [] {
        std::array<char16_t, 256> characters{};
        // Element 0 keeps its zero, which QuotedText takes for a control character, so a NUL
        // inside the text reads \x00.
        for (unsigned n = 1; n < characters.size(); ++n) {
            const char ch = static_cast<char>(n);
            BSTR bstr = zplat::BstrFromAnsi(&ch, 1);
            characters[n] = bstr != nullptr && SysStringLen(bstr) == 1 ? bstr[0] : u'?';
            SysFreeString(bstr);
        }
        return characters;
    }();
    return kCharacters;
}

void AppendUtf8(std::string& strOut, char16_t ch) {
    if (ch < 0x80) {
        strOut += static_cast<char>(ch);
    } else if (ch < 0x800) {
        // Two bytes: 0xE9 gives C3 A9.
        strOut += static_cast<char>(0xC0 | ch >> 6);
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    } else {  // the code page has no character beyond the first plane
        // Three bytes: the euro sign, U+20AC, gives E2 82 AC.
        strOut += static_cast<char>(0xE0 | ch >> 12);
        strOut += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

void AppendEscape(std::string& strOut, unsigned char byte) {
    char szEscape[8];
    std::snprintf(szEscape, sizeof(szEscape), "\\x%02X", byte);
    strOut += szEscape;
}

}  // namespace

std::string QuotedText(std::string_view text, bool bWindows1252) {
    std::string strOut = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                strOut += "\\\"";
                // Continues the loop over the text, not just the switch, so the lookup below is
                // skipped.
                continue;
            case '\\':
                strOut += "\\\\";
                continue;
            case '\n':
                strOut += "\\n";
                continue;
            case '\r':
                strOut += "\\r";
                continue;
            case '\t':
                strOut += "\\t";
                continue;
            default:
                break;
        }
        // The zero stands for "no known character" and forces the escape below, which prints the
        // byte itself and not this zero.
        const char16_t character = bWindows1252 || byte < 0x80 ? CodePageCharacters()[byte] : u'\0';
        // Control characters: C0, DEL, and C1, where the undefined bytes land.
        if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
            AppendEscape(strOut, byte);
        } else {
            AppendUtf8(strOut, character);
        }
    }
    strOut += '"';
    return strOut;
}

std::string QuotedText(const char* psz, bool bWindows1252) {
    return psz != nullptr ? QuotedText(std::string_view(psz), bWindows1252) : "(none)";
}

}  // namespace zarn_oleview
