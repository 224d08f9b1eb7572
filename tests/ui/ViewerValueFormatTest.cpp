// The viewer's value pieces in its four formats, and their direct writing against printf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <limits>
#include <string>

#include "ui/ViewerValueFormat.h"

namespace zarn {
namespace {

TEST(ViewerValuePiece, WritesEachFormatAsTheViewerShowsIt) {
    struct Case {
        ViewerFormat format;
        LONG lValue;
        bool bSeveral;
        std::string strExpected;
    };
    const Case cases[] = {
        {ViewerFormat::Dec, 5, true, "5 "},
        {ViewerFormat::Dec, 300, true, "300 "},
        {ViewerFormat::Dec, -1, false, "-1 "},
        {ViewerFormat::Dec, -2147483647 - 1, false, "-2147483648 "},
        {ViewerFormat::Hex, 5, true, "5 "},
        {ViewerFormat::Hex, 300, true, "12C "},
        {ViewerFormat::Hex, -1, false, "FFFFFFFF "},
        {ViewerFormat::Hex, 0, false, "0 "},
        {ViewerFormat::Bin, 5, false, "0 0 0 0 0 1 0 1 "},
        {ViewerFormat::Bin, 5, true, "0 0 0 0 0 1 0 1 |"},
        {ViewerFormat::Bin, 300, true, "0 0 1 0 1 1 0 0 |"},  // only the low eight bits
        {ViewerFormat::Bin, 256, false, "0 0 0 0 0 0 0 0 "},
        {ViewerFormat::Bin, -1, false, "1 1 1 1 1 1 1 1 "},
        {ViewerFormat::Ascii, 65, false, "A "},
        {ViewerFormat::Ascii, 0xE9, false, "\xE9 "},  // codes 1 to 255 give their byte
        {ViewerFormat::Ascii, 1, false, "\x01 "},
        {ViewerFormat::Ascii, 0, false, ""},        // low 16 bits 0: nothing, not even the space
        {ViewerFormat::Ascii, 0x10000, false, ""},  // its low 16 bits are 0 too
        {ViewerFormat::Ascii, 256, false, " "},     // no byte for the code: only the space
        {ViewerFormat::Ascii, -1, false, " "},
        {ViewerFormat::Ascii, 0x10041, false, "A "},  // only the low 16 bits count
        {ViewerFormat::None, 5, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ViewerValuePiece(c.format, c.lValue, c.bSeveral).View()), c.strExpected)
            << static_cast<int>(c.format) << " " << c.lValue;
}

// The piece as the format's printf directive writes it: the C library's for the numbers, the
// system's own formatter for the wide character, whose bytes do not depend on the locale.
std::string DirectivePiece(ViewerFormat format, LONG lValue, bool bSeveral) {
    char achText[64] = {};
    switch (format) {
        case ViewerFormat::None:
            return {};
        case ViewerFormat::Ascii: {
            CString strPiece;
            strPiece.Format("%lc ", static_cast<wint_t>(lValue));
            return std::string(strPiece.View());
        }
        case ViewerFormat::Dec:
            std::snprintf(achText, sizeof achText, "%ld ", static_cast<long>(lValue));
            return achText;
        case ViewerFormat::Hex:
            std::snprintf(achText, sizeof achText, "%lX ",
                          static_cast<unsigned long>(static_cast<DWORD>(lValue)));
            return achText;
        case ViewerFormat::Bin: {
            std::string strPiece;
            for (int i = 7; i >= 0; --i) {
                std::snprintf(achText, sizeof achText, "%c ",
                              (static_cast<DWORD>(lValue) >> i) & 1u ? '1' : '0');
                strPiece += achText;
            }
            if (bSeveral) strPiece += '|';
            return strPiece;
        }
    }
    return {};
}

TEST(WriteViewerValuePiece, WritesWhatThePrintfDirectiveWrites) {
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    const LONG values[] = {
        0,          1,          -1,         9,    10,       -10,     99,       100,
        255,        256,        -255,       -256, 0xFFFF,   0x10000, 0x10041,  0x7FFF,
        -32768,     1000000,    -999999,    kMax, kMax - 1, kMin,    kMin + 1, static_cast<LONG>(0x89ABCDEFu),
        0x0FEDCBA9, 1234567890, -1234567890};
    const ViewerFormat formats[] = {ViewerFormat::None, ViewerFormat::Ascii, ViewerFormat::Dec,
                                    ViewerFormat::Hex, ViewerFormat::Bin};
    for (ViewerFormat format : formats)
        for (LONG lValue : values)
            for (bool bSeveral : {false, true}) {
                // Bytes after the piece show a write beyond its length.
                char achPiece[kViewerPieceMax + 4];
                std::fill(std::begin(achPiece), std::end(achPiece), '#');
                const std::size_t nLength = WriteViewerValuePiece(format, lValue, bSeveral, achPiece);
                ASSERT_LE(nLength, kViewerPieceMax);
                EXPECT_EQ(std::string(achPiece, nLength), DirectivePiece(format, lValue, bSeveral))
                    << static_cast<int>(format) << " " << lValue << " " << bSeveral;
                EXPECT_EQ(achPiece[nLength], '#');
            }
}

TEST(ValueToBitDigits, PutsBitIAtElementI) {
    char achDigits[32];
    ValueToBitDigits(0x80000005u, achDigits);
    EXPECT_EQ(achDigits[0], '1');
    EXPECT_EQ(achDigits[1], '0');
    EXPECT_EQ(achDigits[2], '1');
    EXPECT_EQ(achDigits[31], '1');
    for (int i = 3; i < 31; ++i) EXPECT_EQ(achDigits[i], '0') << i;
}

}  // namespace
}  // namespace zarn
