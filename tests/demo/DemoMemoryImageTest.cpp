// The processor's power-on memory read from its text: the records that go into memory, and the
// first one that does not read, named by its line.
#include <gmock/gmock.h>

#include "host/CZARN_DemoMemory.h"
#include "host/ZARN_DemoMemoryImage.h"

namespace {

using ::testing::HasSubstr;

TEST(DemoMemoryImage, RecordsGoToConsecutiveAddresses) {
    CZARN_DemoMemory memory;
    std::string strError;
    ASSERT_TRUE(
        ZARN_DemoReadMemoryImage("// a comment\r\n"
                                 "\r\n"
                                 "2;0;180;176\r\n"
                                 "  2 ; 16 ; \"Li;ve\" ; 7 \n"
                                 "255;65535;9",
                                 memory, strError))
        << strError;
    EXPECT_EQ(memory.Read(2, 0, 3), (std::vector<BYTE>{180, 176, 0}));
    // A text's bytes one per address, ";" inside the quotes included; then the number after it.
    EXPECT_EQ(memory.Read(2, 16, 6), (std::vector<BYTE>{'L', 'i', ';', 'v', 'e', 7}));
    EXPECT_EQ(memory.At(255, 65535), 9);
}

TEST(DemoMemoryImage, TheFirstRecordThatDoesNotReadIsNamed) {
    const struct {
        const char* pszText;
        const char* pszError;
    } cases[] = {
        {"1;0;5\n1;1\n", "line 2: a record is location;address;value..."},
        {"256;0;1", "line 1: the location is not a number from 0 to 255"},
        {"-1;0;1", "line 1: the location is not a number from 0 to 255"},
        {"1;65536;1", "line 1: the address is not a number from 0 to 65535"},
        {"1;0x10;1", "line 1: the address is not a number from 0 to 65535"},
        {"// c\n1;0;1;256", "line 2: value 2 is neither a number from 0 to 255 nor a quoted text"},
        {"1;0;\"open", "line 1: value 1 is neither a number from 0 to 255 nor a quoted text"},
        {"1;0;", "line 1: value 1 is neither a number from 0 to 255 nor a quoted text"},
    };
    for (const auto& c : cases) {
        CZARN_DemoMemory memory;
        std::string strError;
        EXPECT_FALSE(ZARN_DemoReadMemoryImage(c.pszText, memory, strError)) << c.pszText;
        EXPECT_EQ(strError, c.pszError) << c.pszText;
    }
    // What came before the bad record is written.
    CZARN_DemoMemory memory;
    std::string strError;
    EXPECT_FALSE(ZARN_DemoReadMemoryImage("1;0;5\nbad\n", memory, strError));
    EXPECT_EQ(memory.At(1, 0), 5);
}

TEST(DemoMemoryImage, AFileThatCannotBeOpenedIsSaid) {
    CZARN_DemoMemory memory;
    std::string strError;
    EXPECT_FALSE(ZARN_DemoLoadMemoryImage("/nonexistent/memory.csv", memory, strError));
    EXPECT_THAT(strError, HasSubstr("cannot open the memory image /nonexistent/memory.csv"));
}

}  // namespace
