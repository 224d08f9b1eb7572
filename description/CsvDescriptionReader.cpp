#include "description/CsvDescriptionReader.h"

#include <cstring>
#include <limits>

namespace zarn {
namespace {

enum class Section { None, Groups, Vars, Other };

constexpr std::size_t kGroupFields = 5;
constexpr std::size_t kVariableFields = 6;
constexpr std::size_t kMaxFields = kVariableFields;

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Cuts the record's fields off the line as if one ";" had been appended to it: field k ends at
// the k-th ";". False when the line runs out of ";" before the last field is complete.
bool CutFields(std::string_view line, std::size_t nFields, std::string_view (&fields)[kMaxFields]) {
    // Fields are short: a plain scan beats a library search per field.
    const char* const pBegin = line.data();
    const char* const pEnd = pBegin + line.size();
    const char* pStart = pBegin;
    std::size_t k = 0;
    for (const char* p = pBegin; p < pEnd && k < nFields; ++p) {
        if (*p != ';') continue;
        fields[k++] = std::string_view(pStart, static_cast<std::size_t>(p - pStart));
        pStart = p + 1;
    }
    if (k == nFields) return true;
    if (k + 1 < nFields) return false;  // the appended ";" only ends the last field
    fields[k] = std::string_view(pStart, static_cast<std::size_t>(pEnd - pStart));
    return true;
}

Section SectionOf(std::string_view keyword) {
    if (keyword == "GROUPS") return Section::Groups;
    if (keyword == "VARS") return Section::Vars;
    return Section::Other;
}

void ReadGroupRecord(std::string_view line, CsvDescriptionSink& sink) {
    std::string_view f[kMaxFields];
    if (!CutFields(line, kGroupFields, f)) return;
    CsvGroupRecord record{ReadCsvNumber(f[0]), CString(f[1]), static_cast<SHORT>(ReadCsvNumber(f[2])),
                          static_cast<DWORD>(ReadCsvNumber(f[3])), static_cast<DWORD>(ReadCsvNumber(f[4]))};
    sink.OnGroupRecord(record);
}

void ReadVariableRecord(std::string_view line, CsvDescriptionSink& sink) {
    std::string_view f[kMaxFields];
    if (!CutFields(line, kVariableFields, f)) return;
    CsvVariableRecord record{CString(f[0]),
                             static_cast<SHORT>(ReadCsvNumber(f[1])),
                             static_cast<SHORT>(ReadCsvNumber(f[2])),
                             static_cast<DWORD>(static_cast<WORD>(ReadCsvNumber(f[3]))),
                             ReadCsvNumber(f[4]),
                             ReadCsvNumber(f[5])};
    record.strName.MakeUpper();
    sink.OnVariableRecord(record);
}

}  // namespace

LONG ReadCsvNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && IsCSpace(field[i])) ++i;
    bool bNegative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) bNegative = field[i++] == '-';
    // Accumulate as a magnitude and stop growing once past the 32-bit range.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<LONG>::max()} + 1;
    std::int64_t nMagnitude = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        nMagnitude = nMagnitude * 10 + (field[i] - '0');
        if (nMagnitude > kLimit) nMagnitude = kLimit;
    }
    if (bNegative) return static_cast<LONG>(-nMagnitude);  // -2^31 at most
    return nMagnitude >= kLimit ? std::numeric_limits<LONG>::max() : static_cast<LONG>(nMagnitude);
}

void ReadCsvDescription(std::string_view text, CsvDescriptionSink& sink) {
    Section section = Section::None;
    std::size_t nStart = 0;
    // An empty text is one empty line; a line feed at the very end adds no further line.
    do {
        const void* pFeed =
            nStart < text.size() ? std::memchr(text.data() + nStart, '\n', text.size() - nStart) : nullptr;
        const std::size_t nEnd = pFeed != nullptr
                                     ? static_cast<std::size_t>(static_cast<const char*>(pFeed) - text.data())
                                     : text.size();
        const std::string_view line = text.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;

        if (line.empty() || line.starts_with("//")) continue;
        if (line.front() == ':') {
            const std::size_t nSemi = line.find(';');
            if (nSemi != std::string_view::npos) section = SectionOf(line.substr(1, nSemi - 1));
            continue;
        }
        if (section == Section::Groups)
            ReadGroupRecord(line, sink);
        else if (section == Section::Vars)
            ReadVariableRecord(line, sink);
    } while (nStart < text.size());
}

void ReadCsvDescriptionBytes(const std::uint8_t* pData, std::size_t nSize, CsvDescriptionSink& sink) {
    if (pData == nullptr) nSize = 0;
    const char* pText = reinterpret_cast<const char*>(pData);
    const void* pZero = nSize > 0 ? std::memchr(pText, '\0', nSize) : nullptr;
    if (pZero != nullptr) nSize = static_cast<std::size_t>(static_cast<const char*>(pZero) - pText);
    ReadCsvDescription(std::string_view(nSize > 0 ? pText : "", nSize), sink);
}

}  // namespace zarn
