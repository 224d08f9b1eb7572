// The CSV description reader on its own: lines, sections, fields and numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "description/CsvDescriptionReader.h"
#include "platform/core/KeyHash.h"
#include "tests/support/ExampleDescription.h"

namespace zarn::test {
namespace {

// A record as text, so a whole reading compares in one expectation.
struct Recorder final : CsvDescriptionSink {
    // Numbers are printed in the width and sign of their record field, so the text also shows the
    // conversion: a size of -3 in the file, held in a DWORD, prints as 4294967293.
    void OnGroupRecord(const CsvGroupRecord& r) override {
        records.push_back("G " + std::to_string(r.lIndex) + " [" + r.strName.GetString() + "] " +
                          std::to_string(r.sStartLocation) + " " + std::to_string(r.dwStartAddress) + " " +
                          std::to_string(r.dwSize));
    }
    // The name's hash is left out here, so hand-written expectations stay readable;
    // HashingRecorder adds it for the random comparison.
    void OnVariableRecord(const CsvVariableRecord& r) override {
        records.push_back("V [" + std::string(r.strName) + "] " + std::to_string(r.sSize) + " " +
                          std::to_string(r.sLocation) + " " + std::to_string(r.dwAddress) + " " +
                          std::to_string(r.lGroupIndex) + " " + std::to_string(r.lPosition));
    }
    std::vector<std::string> records;
};

// Each call uses a new Recorder, so what comes back belongs to this text alone.
std::vector<std::string> Read(std::string_view text) {
    Recorder recorder;
    ReadCsvDescription(text, recorder);
    return recorder.records;
}

// Groups and variables share one list, so the order in which the sink is called is checked as
// well. Variable names arrive in upper case, while group names keep their case, as VUMeters does.
TEST(CsvDescriptionReader, ReadsTheProcessorMapExampleLineByLine) {
    EXPECT_EQ(Read(kExampleDescription), (std::vector<std::string>{
                                             "G 0 [VUMeters] 1 256 4",
                                             "G 1 [Preset] 2 0 3",
                                             "V [LEFT] 2 1 256 0 0",
                                             "V [RIGHT] 2 1 258 0 1",
                                             "V [NUMBER] 1 2 0 1 0",
                                             "V [LABEL] 2 2 1 1 1",
                                         }));
}

// The text is a std::string rather than a C string so that a case can hold a zero byte. Such a
// case must give its length, or the literal would end at that byte.
struct ReaderCase {
    const char* pszName;
    std::string text;
    std::vector<std::string> expected;
};

// Cases print by name (the default would dump the struct's bytes, padding included).
void PrintTo(const ReaderCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class CsvDescriptionReaderCases : public ::testing::TestWithParam<ReaderCase> {};

// The whole list is compared, so an extra record fails a case just as a missing or wrong one does.
TEST_P(CsvDescriptionReaderCases, ReadsAsExpected) {
    EXPECT_EQ(Read(GetParam().text), GetParam().expected);
}

// Expected numbers show two steps in order: hold the value within 32 bits, then narrow it to the
// field. An address of 4294967295 is first held at 2147483647 and stays so in the DWORD, while -2
// becomes 4294967294. In 16 bits, 65541 leaves 5 as an address and 98304 leaves -32768 as a
// location. The case name becomes part of the test's name, so it must be unique and made of
// letters and digits.
const ReaderCase kCases[] = {
    {"LastLineWithoutLineFeed", ":VARS;\nA;1;0;0;0;0", {"V [A] 1 0 0 0 0"}},
    {"FinalLineFeedAddsNoLine", ":VARS;\nA;1;0;0;0;0\n", {"V [A] 1 0 0 0 0"}},
    {"EmptyText", "", {}},
    {"CrLfLinesReadCorrectly",
     ":GROUPS;\r\n0;G;1;2;3\r\n:VARS;\r\nA;1;2;3;0;0\r\n",
     {"G 0 [G] 1 2 3", "V [A] 1 2 3 0 0"}},
    {"CarriageReturnLandsInTheLastField", ":GROUPS;\n0;G;1;2;3\r\n", {"G 0 [G] 1 2 3"}},
    {"LineOfOnlyCarriageReturnIsIgnored", ":VARS;\n\r\nA;1;0;0;0;0\n", {"V [A] 1 0 0 0 0"}},
    {"CarriageReturnAloneDoesNotEndALine", ":VARS;\rA;1;0;0;0;0\n", {}},
    {"CommentMustStartInFirstColumn", ":VARS;\n  //x;1;2;3;4;5\n  // short\n", {"V [  //X] 1 2 3 4 5"}},
    {"CommentInFirstColumnIgnored", ":VARS;\n//x;1;2;3;4;5\n", {}},
    {"HeaderWithoutSemicolonKeepsTheSection", ":GROUPS;\n:VARS\n0;G;1;2;3\n", {"G 0 [G] 1 2 3"}},
    {"TextAfterHeaderSemicolonIgnored", ":VARS;comment;more\nA;1;0;0;0;0\n", {"V [A] 1 0 0 0 0"}},
    {"EmptyKeywordIsUnknown", ":VARS;\n:;\nA;1;0;0;0;0\n", {}},
    {"WrongCaseKeywordIsUnknown", ":vars;\nA;1;0;0;0;0\n", {}},
    {"KeywordWithBlankIsUnknown", ":VARS ;\nA;1;0;0;0;0\n", {}},
    {"DataBeforeAnyHeaderIgnored", "A;1;0;0;0;0\n0;G;1;2;3\n", {}},
    {"FourGroupFieldsIgnored", ":GROUPS;\n0;VUMeters;1;256\n", {}},
    {"FifthGroupFieldMayBeEmpty", ":GROUPS;\n0;VUMeters;1;256;\n", {"G 0 [VUMeters] 1 256 0"}},
    {"TextAfterLastFieldIgnored", ":GROUPS;\n0;G;1;2;3;extra;more\n", {"G 0 [G] 1 2 3"}},
    {"FiveVariableFieldsIgnored", ":VARS;\nA;1;0;0;0\n", {}},
    {"SecondGroupsSectionSwitchesBack",
     ":GROUPS;\n0;A;0;0;0\n:VARS;\nX;1;0;0;0;0\n:GROUPS;\n1;B;0;0;0\n",
     {"G 0 [A] 0 0 0", "V [X] 1 0 0 0 0", "G 1 [B] 0 0 0"}},
    {"GroupNameKeptAsWritten", ":GROUPS;\n0; vumeters ;0;0;0\n", {"G 0 [ vumeters ] 0 0 0"}},
    {"EmptyVariableName", ":VARS;\n;1;0;0;0;0\n", {"V [] 1 0 0 0 0"}},
    {"VariableNameUpperCasedByCodePage", ":VARS;\nn\xE9gatif 1;1;0;0;0;0\n", {"V [N\xC9GATIF 1] 1 0 0 0 0"}},
    {"NumbersAsAtoiReadsThem", ":GROUPS;\n0x20;A;12abc; 7;\t-3\n", {"G 0 [A] 12 7 4294967293"}},
    {"EmptyNumberFieldsReadAsZero", ":GROUPS;\n;A;;;\n", {"G 0 [A] 0 0 0"}},
    {"SignsAndBlanks", ":VARS;\nA;+5;  -2;\v9;-0;+-1\n", {"V [A] 5 -2 9 0 0"}},
    {"VariableAddressKeepsLow16BitsUnsigned",
     ":VARS;\nA;1;0;65541;0;0\nB;1;0;-1;0;0\n",
     {"V [A] 1 0 5 0 0", "V [B] 1 0 65535 0 0"}},
    {"VariableLocationAndSizeKeepLow16BitsSigned",
     ":VARS;\nA;65535;65535;0;0;0\nB;32768;98304;0;0;0\n",
     {"V [A] -1 -1 0 0 0", "V [B] -32768 -32768 0 0 0"}},
    {"GroupLocationLow16BitsAddressAndSizeAll32Bits",
     ":GROUPS;\n7;G;65537;-2;-1\n7;H;-1;4294967295;65536\n",
     {"G 7 [G] 1 4294967294 4294967295", "G 7 [H] -1 2147483647 65536"}},
    {"NumbersBeyond32BitsHeldAtTheBounds",
     ":VARS;\nA;1;0;0;99999999999;-99999999999\n",
     {"V [A] 1 0 0 2147483647 -2147483648"}},
    {"ExactBoundsRead", ":VARS;\nA;1;0;0;2147483647;-2147483648\n", {"V [A] 1 0 0 2147483647 -2147483648"}},
    {"NegativeIndicesHandedOnUnchanged",
     ":GROUPS;\n-4;G;0;0;0\n:VARS;\nA;1;0;0;-1;-2\n",
     {"G -4 [G] 0 0 0", "V [A] 1 0 0 -1 -2"}},
    // A record's fields and its line's end are found in one pass: nothing may run into the next line.
    {"BlanksAtTheLineEndDoNotReachTheNextLine",
     ":VARS;\nA;1;0;0;0; \t\n7;1;0;0;0;0\n:GROUPS;\n1;G;0;0;\n9;H;0;0;0\n",
     {"V [A] 1 0 0 0 0", "V [7] 1 0 0 0 0", "G 1 [G] 0 0 0", "G 9 [H] 0 0 0"}},
    {"IncompleteRecordLeavesTheNextLineWhole",
     ":VARS;\nA;1;2\nB;1;0;0;0;3\n:GROUPS;\n0;G\n1;H;0;0;0\n",
     {"V [B] 1 0 0 0 3", "G 1 [H] 0 0 0"}},
    {"TextAfterTheLastVariableFieldPassedOver",
     ":VARS;\nA;1;0;0;0;4;x;y\nB;1;0;0;0;5\n",
     {"V [A] 1 0 0 0 4", "V [B] 1 0 0 0 5"}},
    {"LastGroupLineWithoutLineFeed", ":GROUPS;\n0;G;1;2;3", {"G 0 [G] 1 2 3"}},
    {"ZeroByteEndsTheNameButNotTheRecord", std::string(":VARS;\nA\0B;1;0;0;0;6\n", 21), {"V [A] 1 0 0 0 6"}},
};

// Without this function the cases would be numbered; with it a failing case can be picked by name
// in a test filter.
INSTANTIATE_TEST_SUITE_P(Lines, CsvDescriptionReaderCases, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

TEST(CsvDescriptionReader, RawBytesEndAtTheFirstZeroByte) {
    // The length of 32 is given because the literal has a zero byte at offset 19, where
    // construction from a plain C string would stop. The complete record B after it shows that
    // reading really ends there.
    const std::string text(":VARS;\nA;1;0;0;0;0\n\0B;1;0;0;0;0\n", 32);
    Recorder recorder;
    ReadCsvDescriptionBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), recorder);
    EXPECT_EQ(recorder.records, std::vector<std::string>{"V [A] 1 0 0 0 0"});
    ReadCsvDescriptionBytes(nullptr, 10, recorder);  // nothing to read, nothing read
    // The recorder still holds the one record of the first call, so a size of 1 means that the
    // null pointer added nothing, although a length of 10 came with it.
    EXPECT_EQ(recorder.records.size(), 1u);
}

// The section a header opens lasts only for its own call. The second text would give a record if
// VARS were still in force from the first.
TEST(CsvDescriptionReader, ALaterCallStartsWithoutASection) {
    EXPECT_EQ(Read(":VARS;\n").size(), 0u);
    EXPECT_TRUE(Read("A;1;0;0;0;0\n").empty());
}

TEST(CsvDescriptionReader, ManyLinesAreReadInOnePass) {
    // Linear in the text: a quadratic reader would not finish this in the suite's time.
    std::string text = ":VARS;\n";
    constexpr int kLines = 200000;
    // A line is ten fixed characters, up to six digits and a line feed, so this comes close to the
    // full size. It only saves regrowing; the string may still grow past it.
    text.reserve(static_cast<std::size_t>(kLines) * 16);
    for (int i = 0; i < kLines; ++i) text += "V;1;0;0;0;" + std::to_string(i) + "\n";
    // Counts instead of building strings, so that little besides the reader's own work takes time
    // over the 200000 records.
    struct Counter final : CsvDescriptionSink {
        void OnGroupRecord(const CsvGroupRecord&) override {}
        void OnVariableRecord(const CsvVariableRecord& r) override { lLast = r.lPosition, ++nCount; }
        int nCount = 0;
        // Starts at -1 because 0 is a real position, that of the first line.
        LONG lLast = -1;
    } counter;
    ReadCsvDescription(text, counter);
    EXPECT_EQ(counter.nCount, kLines);
    EXPECT_EQ(counter.lLast, kLines - 1);
}

// Numbers are read several digits at a time where the field leaves room for it: every length of
// digits, with what may lead and follow them, must read as strtol reads it, held at 32 bits.
TEST(CsvDescriptionReader, NumbersReadAsStrtolHeldAt32Bits) {
    // Reads in 64 bits first and then clamps, so the result does not depend on the width of long.
    // Text with more digits than 64 bits can hold is already held at the 64-bit bound by strtoll,
    // and the clamp brings that down to the 32-bit one.
    auto expected = [](const std::string& field) {
        const long long llValue = std::strtoll(field.c_str(), nullptr, 10);
        return static_cast<LONG>(std::clamp<long long>(llValue, std::numeric_limits<LONG>::min(),
                                                       std::numeric_limits<LONG>::max()));
    };
    // The first nine digits, 987654321, still fit in 32 bits, and ten no longer do. From nineteen
    // digits on, even 64 bits are too few, so the loop crosses both bounds. The string must stay
    // at least as long as the largest nDigits.
    const std::string digits = "98765432109876543210123";
    for (const char* pszLead : {"", "-", "+", " \t", "  -", "x"}) {
        for (std::size_t nDigits = 0; nDigits <= 22; ++nDigits) {
            for (const char* pszTail :
                 {"", ";", "a;0;0;0;0;0", "\r", "99:", "\xB5\xB9\xB0\xB1\xB2\xB3\xB4\xB6", "\xE9;"}) {
                // The tail stays in the field, so ReadCsvNumber has to find the end of the number
                // itself. The tail 99: lengthens the number by two digits before a character that
                // follows 9 in ASCII, and the bytes above 0x7F must end it like any other
                // non-digit. The lead x makes the value 0 whatever follows.
                const std::string field = pszLead + digits.substr(0, nDigits) + pszTail;
                EXPECT_EQ(ReadCsvNumber(field), expected(field)) << "[" << field << "]";
            }
        }
    }
    // Seventeen digits, yet a small value: leading zeros must not count as overflow. The next two
    // lines are one step outside the upper and the lower bound.
    EXPECT_EQ(ReadCsvNumber("00000000000000042;"), 42);
    EXPECT_EQ(ReadCsvNumber("2147483648"), std::numeric_limits<LONG>::max());
    EXPECT_EQ(ReadCsvNumber("-2147483649;;;;;;;;"), std::numeric_limits<LONG>::min());
}

// The reader against a reference that reads the text the plain way (split into lines, then into
// fields at every ";", numbers by strtoll, names through CString), on random texts made to hit
// the reader's fast paths and their edges: fields across eight-byte words and at the very end of
// the text, zero bytes, long names, signs, blanks and long numbers, incomplete records.
struct ReferenceReader {
    // Going through c_str() ends the number at a zero byte, which RandomField may put into a
    // number field too.
    static LONG Number(const std::string& field) {
        const long long llValue = std::strtoll(field.c_str(), nullptr, 10);
        return static_cast<LONG>(std::clamp<long long>(llValue, std::numeric_limits<LONG>::min(),
                                                       std::numeric_limits<LONG>::max()));
    }
    static std::vector<std::string> Read(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t nStart = 0;
        for (;;) {
            const std::size_t nFeed = text.find('\n', nStart);
            lines.push_back(
                text.substr(nStart, nFeed == std::string::npos ? std::string::npos : nFeed - nStart));
            // A line feed at the very end closes the last line and opens no further one. Empty
            // text gives one empty line, which the loop below skips.
            if (nFeed == std::string::npos || nFeed + 1 == text.size()) break;
            nStart = nFeed + 1;
        }
        std::vector<std::string> records;
        std::string strSection;
        for (const std::string& line : lines) {
            if (line.empty() || line.rfind("//", 0) == 0) continue;
            if (line[0] == ':') {
                // The section is what stands between the colon and the first semicolon:
                // ":GROUPS;;" gives GROUPS, and ":;" gives an empty name that matches neither
                // section, so the data after it is dropped. A header without a semicolon leaves
                // the section as it was.
                if (line.find(';') != std::string::npos) strSection = line.substr(1, line.find(';') - 1);
                continue;
            }
            std::vector<std::string> fields;
            std::size_t nField = 0;
            for (;;) {
                const std::size_t nSemi = line.find(';', nField);
                // A semicolon at the end of a line still yields a last, empty field, so "0;G;1;2;"
                // has five fields and counts as a complete group. A carriage return stays in the
                // last field, where the number reading stops at it.
                fields.push_back(
                    line.substr(nField, nSemi == std::string::npos ? std::string::npos : nSemi - nField));
                if (nSemi == std::string::npos) break;
                nField = nSemi + 1;
            }
            if (strSection == "GROUPS" && fields.size() >= 5) {
                records.push_back("G " + std::to_string(Number(fields[0])) + " [" +
                                  CString(fields[1].c_str()).GetString() + "] " +
                                  std::to_string(static_cast<SHORT>(Number(fields[2]))) + " " +
                                  std::to_string(static_cast<DWORD>(Number(fields[3]))) + " " +
                                  std::to_string(static_cast<DWORD>(Number(fields[4]))));
            } else if (strSection == "VARS" && fields.size() >= 6) {
                // Built from c_str(), so a zero byte ends the name while the fields after it still
                // count. Upper-casing must come before the hash below, which is taken over the
                // final name.
                CString strName(fields[0].c_str());
                strName.MakeUpper();
                records.push_back("V [" + std::string(strName.View()) + "] " +
                                  std::to_string(static_cast<SHORT>(Number(fields[1]))) + " " +
                                  std::to_string(static_cast<SHORT>(Number(fields[2]))) + " " +
                                  std::to_string(static_cast<DWORD>(static_cast<WORD>(Number(fields[3])))) +
                                  " " + std::to_string(Number(fields[4])) + " " +
                                  std::to_string(Number(fields[5])) + " #" +
                                  std::to_string(zplat::HashKey(strName.View())));
            }
        }
        return records;
    }
};

// The reader's records in the reference's form, the name's hash included.
struct HashingRecorder final : CsvDescriptionSink {
    void OnGroupRecord(const CsvGroupRecord& r) override { plain.OnGroupRecord(r); }
    void OnVariableRecord(const CsvVariableRecord& r) override {
        // The plain recorder must run first, since the hash is appended to the record it has just
        // added.
        plain.OnVariableRecord(r);
        plain.records.back() += " #" + std::to_string(r.nNameHash);
    }
    Recorder plain;
};

std::string RandomField(std::mt19937& random, bool bName) {
    // Neither a semicolon nor a line feed is among these bytes, so a field cannot split itself and
    // the caller alone decides the fields and lines. With the slash and the colon, a data line may
    // still turn out to be a comment or a header.
    static const char kBytes[] = "abcxyzABCXYZ_0123456789+- \t\r\v\xE9\xFF\xB5/:";
    std::string field;
    const unsigned nKind = random() % 8;
    // One field in eight is empty, half have up to 11 characters, a quarter up to 39, and one in
    // eight has 200 to 599.
    const std::size_t nLength = nKind == 0  ? 0
                                : nKind < 5 ? random() % 12
                                : nKind < 7 ? random() % 40
                                            : 200 + random() % 400;
    if (!bName && nKind < 6) {  // mostly a number, with what may lead and follow it
        if (random() % 3 == 0) field += " \t"[random() % 2];
        if (random() % 3 == 0) field += "+-"[random() % 2];
        for (std::size_t i = 0; i < nLength; ++i) field += static_cast<char>('0' + random() % 10);
        if (random() % 5 == 0) field += "x\r "[random() % 3];
        return field;
    }
    // The array's size less one leaves out the literal's closing zero byte; zero bytes come only
    // from the insertion below.
    for (std::size_t i = 0; i < nLength; ++i) field += kBytes[random() % (sizeof kBytes - 1)];
    if (random() % 40 == 0) field.insert(field.size() / 2, 1, '\0');
    return field;
}

TEST(CsvDescriptionReader, AgreesWithAPlainReferenceReaderOnRandomTexts) {
    // The seed is fixed and the draws use plain remainders rather than library distributions, so a
    // failing text comes up again on the next run.
    std::mt19937 random(20240611);
    const char* const kHeaders[] = {":GROUPS;", ":VARS;", ":VARS", ":OTHER;", ":;", ":VARS;x", ":GROUPS;;"};
    for (int nText = 0; nText < 600; ++nText) {
        std::string text;
        const int nLines = static_cast<int>(random() % 40);
        for (int nLine = 0; nLine < nLines; ++nLine) {
            const unsigned nKind = random() % 12;
            if (nKind == 0) {
                text += kHeaders[random() % std::size(kHeaders)];
            } else if (nKind == 1) {
                text += random() % 2 ? "// a comment;1;2;3;4;5" : "";
            } else {
                // Gives 3 to 8 fields, around the 5 a group needs and the 6 a variable needs, so
                // records fall short, fit exactly or have fields to spare.
                const int nFields = 3 + static_cast<int>(random() % 6);  // incomplete records too
                for (int nField = 0; nField < nFields; ++nField) {
                    if (nField > 0) text += ';';
                    // The first field is a variable's name or a group's index, and the second a
                    // variable's size or a group's name. The section is not tracked here, so the
                    // second is a name half the time.
                    text += RandomField(random, nField == 0 || (nField == 1 && random() % 2 == 0));
                }
            }
            if (nLine + 1 < nLines || random() % 2 == 0) text += '\n';
        }
        HashingRecorder recorder;
        ReadCsvDescription(text, recorder);
        // Stops at the first text that differs and prints it whole, since later texts would mostly
        // repeat the same failure.
        ASSERT_EQ(recorder.plain.records, ReferenceReader::Read(text)) << "text " << nText << ":\n" << text;
    }
}

}  // namespace
}  // namespace zarn::test
