// The viewer's value pieces in its four formats.
#include <gtest/gtest.h>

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
