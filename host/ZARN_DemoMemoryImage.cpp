/*
 * Parses a text of semicolon-separated records and writes their bytes into the simulated memory.
 * The text is taken line by line, each line is split into fields, and the fields are checked and
 * gathered before one write per record. A record is therefore written whole or not at all, while
 * the records before a bad one stay written. Each level adds its part to the error: the reason,
 * the line number, then the file's path.
 */
#include "host/ZARN_DemoMemoryImage.h"

#include <charconv>
#include <vector>

#include "host/CZARN_DemoMemory.h"
#include "host/ZARN_DemoInputFile.h"

namespace {

// The carriage return counts as a blank, which is how "\r\n" line ends are accepted.
std::string_view Trimmed(std::string_view str) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (!str.empty() && blank(str.front())) str.remove_prefix(1);
    while (!str.empty() && blank(str.back())) str.remove_suffix(1);
    return str;
}

// The number must fill the field: "12x" is refused for what follows it, "+5" because from_chars
// takes no plus sign, and "-1" by the range. On a false return rnValue may already have been
// changed.
bool ReadWhole(std::string_view strField, long nMax, long& rnValue) {
    if (strField.empty()) return false;
    const char* pEnd = strField.data() + strField.size();
    const auto result = std::from_chars(strField.data(), pEnd, rnValue);
    return result.ec == std::errc() && result.ptr == pEnd && rnValue >= 0 && rnValue <= nMax;
}

// Splits at ";" outside double quotes.
std::vector<std::string_view> Fields(std::string_view strLine) {
    std::vector<std::string_view> fields;
    bool bQuoted = false;
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < strLine.size(); ++i) {
        // An unclosed quote makes the rest of the line one field, as no later semicolon splits it.
        if (strLine[i] == '"') bQuoted = !bQuoted;
        if (strLine[i] == ';' && !bQuoted) {
            fields.push_back(Trimmed(strLine.substr(nStart, i - nStart)));
            nStart = i + 1;
        }
    }
    // The last piece is added even when empty, so a record ending in ";" has an empty last value
    // and is refused.
    fields.push_back(Trimmed(strLine.substr(nStart)));
    return fields;
}

// The record's bytes, or the reason it does not read.
bool ReadRecord(std::string_view strLine, CZARN_DemoMemory& memory, std::string& strReason) {
    const std::vector<std::string_view> fields = Fields(strLine);
    long nLocation = 0;
    long nAddress = 0;
    if (fields.size() < 3) {
        strReason = "a record is location;address;value...";
        return false;
    }
    if (!ReadWhole(fields[0], CZARN_DemoMemory::kLocations - 1, nLocation)) {
        strReason = "the location is not a number from 0 to 255";
        return false;
    }
    if (!ReadWhole(fields[1], CZARN_DemoMemory::kAddresses - 1, nAddress)) {
        strReason = "the address is not a number from 0 to 65535";
        return false;
    }
    // Values are collected first so that a bad one late in the record leaves the memory as it was.
    // The record 5;100;"AB";7 collects 65, 66 and 7, for addresses 100 to 102.
    std::vector<BYTE> bytes;
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::string_view strField = fields[i];
        // The length test keeps a lone quote from serving as both ends. An empty text "" is
        // accepted and adds no bytes.
        if (strField.size() >= 2 && strField.front() == '"' && strField.back() == '"') {
            bytes.insert(bytes.end(), strField.begin() + 1, strField.end() - 1);
            continue;
        }
        long nValue = 0;
        if (!ReadWhole(strField, 255, nValue)) {
            // Values are counted from 1 for the user: the first one is field 2.
            strReason =
                "value " + std::to_string(i - 1) + " is neither a number from 0 to 255 nor a quoted text";
            return false;
        }
        bytes.push_back(static_cast<BYTE>(nValue));
    }
    memory.Write(static_cast<int>(nLocation), static_cast<int>(nAddress), bytes.data(),
                 static_cast<int>(bytes.size()));
    return true;
}

}  // namespace

bool ZARN_DemoReadMemoryImage(std::string_view strText, CZARN_DemoMemory& memory, std::string& strError) {
    int nLine = 0;
    while (!strText.empty()) {
        // Blank and comment lines are counted too, so the number agrees with what an editor shows.
        ++nLine;
        const std::size_t nEnd = strText.find('\n');
        std::string_view strLine = Trimmed(strText.substr(0, nEnd));
        // Steps past the line feed as well; a last line without one uses up all that is left,
        // which ends the loop.
        strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);
        if (strLine.empty() || strLine.starts_with("//")) continue;
        std::string strReason;
        if (!ReadRecord(strLine, memory, strReason)) {
            strError = "line " + std::to_string(nLine) + ": " + strReason;
            return false;
        }
    }
    return true;
}

// Both steps leave their reason in a string, but the reader's already names the file, so only the
// parser's gets the path put before it.
bool ZARN_DemoLoadMemoryImage(const std::string& strPath, CZARN_DemoMemory& memory, std::string& strError) {
    std::string strText;
    if (!ZARN_DemoReadInputFile(strPath, "memory image", strText, strError)) return false;
    std::string strReason;
    if (!ZARN_DemoReadMemoryImage(strText, memory, strReason)) {
        strError = "the memory image " + strPath + ", " + strReason;
        return false;
    }
    return true;
}
