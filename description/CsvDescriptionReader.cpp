#include "description/CsvDescriptionReader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/KeyHash.h"

namespace zarn {
namespace {

enum class Section { None, Groups, Vars, Other };

// ' ', and '\t' '\n' '\v' '\f' '\r', which lie next to each other.
bool IsCSpace(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// The same inside a line of the text, where a line feed ends the line instead.
bool IsSpaceInLine(char c) {
    return c != '\n' && IsCSpace(c);
}

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each byte of nWord that equals ch. Bits above the first match may be wrong
// (a borrow runs on), so only the lowest set bit is to be read.
inline std::uint64_t BytesEqual(std::uint64_t nWord, unsigned char ch) {
    const std::uint64_t nDiff = nWord ^ (ch * kEachByte);
    return (nDiff - kEachByte) & ~nDiff & kHighBits;
}

// The high bit of each byte that ends a field (";" or a line feed); again only the lowest set
// bit counts.
inline std::uint64_t FieldEnds(std::uint64_t nWord) {
    return BytesEqual(nWord, ';') | BytesEqual(nWord, '\n');
}

// How many of the eight bytes at p are decimal digits before the first that is not (0 to 8).
int LeadingDigitsOfEight(const char* p) {
    std::uint64_t nWord;
    std::memcpy(&nWord, p, 8);
    // Byte by byte without carries between bytes: a byte's high bit tells "at least '0'" and
    // "above '9'" once the byte itself is below 0x80; other bytes are no digits anyway.
    const std::uint64_t nLow = nWord & ~kHighBits;
    const std::uint64_t nAtLeastZero = nLow + (0x80 - '0') * kEachByte;
    const std::uint64_t nAboveNine = nLow + (0x80 - '9' - 1) * kEachByte;
    const std::uint64_t nDigit = nAtLeastZero & ~nAboveNine & ~nWord & kHighBits;
    const std::uint64_t nOther = ~nDigit & kHighBits;
    return nOther == 0 ? 8 : std::countr_zero(nOther) / 8;
}

// The value of the nDigits (1 to 8) digits at p, as three multiplications.
std::int64_t ValueOfLeadingDigits(const char* p, int nDigits) {
    std::uint64_t nWord;
    std::memcpy(&nWord, p, 8);
    // Only the digits stay, moved up to the last places of an eight-digit number led by '0's.
    const int nShift = 8 * (8 - nDigits);
    if (nShift > 0) nWord = (nWord << nShift) | (0x3030303030303030ull >> (64 - nShift));
    nWord = (nWord & 0x0F0F0F0F0F0F0F0Full) * 2561 >> 8;
    nWord = (nWord & 0x00FF00FF00FF00FFull) * 6553601 >> 16;
    return static_cast<std::int64_t>((nWord & 0x0000FFFF0000FFFFull) * 42949672960001ull >> 32);
}

// The number at p as atoi reads it (see ReadCsvNumber); p moves past what was read. No number
// character is a ";" or (read in a line) a line feed, so the read never runs into the next field.
template <bool (*IsSpace)(char)>
LONG ReadNumberAt(const char*& p, const char* pEnd) {
    // The usual field: one to five digits and then the ";" that ends it.
    if (pEnd - p >= 6 && IsDigit(p[0])) {
        LONG lValue = p[0] - '0';
        int nDigits = 1;
        for (; nDigits < 5 && IsDigit(p[nDigits]); ++nDigits) lValue = lValue * 10 + (p[nDigits] - '0');
        if (p[nDigits] == ';') {
            p += nDigits;
            return lValue;
        }
    }
    while (p < pEnd && IsSpace(*p)) ++p;
    bool bNegative = false;
    if (p < pEnd && (*p == '+' || *p == '-')) bNegative = *p++ == '-';
    // Up to eight digits are read at once where the text has eight bytes left; nine digits
    // never leave 32 bits, so only a longer number needs holding at the bound.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<LONG>::max()} + 1;
    std::int64_t nMagnitude = 0;
    if (pEnd - p >= 8) {
        const int nDigits = LeadingDigitsOfEight(p);
        if (nDigits > 0) nMagnitude = ValueOfLeadingDigits(p, nDigits);
        p += nDigits;
        if (nDigits == 8 && p < pEnd && IsDigit(*p)) nMagnitude = nMagnitude * 10 + (*p++ - '0');
    } else {
        const char* const pShortEnd = pEnd - p > 9 ? p + 9 : pEnd;
        for (; p < pShortEnd && IsDigit(*p); ++p) nMagnitude = nMagnitude * 10 + (*p - '0');
    }
    for (; p < pEnd && IsDigit(*p); ++p) {
        nMagnitude = nMagnitude * 10 + (*p - '0');
        if (nMagnitude > kLimit) nMagnitude = kLimit;
    }
    if (bNegative) return static_cast<LONG>(-nMagnitude);  // -2^31 at most
    return nMagnitude >= kLimit ? std::numeric_limits<LONG>::max() : static_cast<LONG>(nMagnitude);
}

// Reads a record's fields off the line that starts at p in one pass, finding the line's end on
// the way: field k ends at the line's k-th ";", the last one may end the line. A record is
// complete when every field but its last ended at a ";".
class FieldCursor {
public:
    FieldCursor(const char* p, const char* pTextEnd) : m_p(p), m_pEnd(pTextEnd) {}

    // The next field as text.
    std::string_view Text() {
        const char* pStart = m_p;
        SkipToFieldEnd();
        const std::string_view field(pStart, static_cast<std::size_t>(m_p - pStart));
        Close();
        return field;
    }
    // The next field as a name: its text up to its first zero byte, if it holds one (which only
    // a fuzzer or a test puts there); the field goes on to its ";" all the same.
    std::string_view Name() {
        const char* pStart = m_p;
        SkipToNameEnd();
        const std::string_view name(pStart, static_cast<std::size_t>(m_p - pStart));
        if (m_p < m_pEnd && *m_p == '\0') SkipToFieldEnd();
        Close();
        return name;
    }
    // The next field as a number; what follows the number in the field is passed over.
    LONG Number() {
        const LONG lValue = ReadNumberAt<IsSpaceInLine>(m_p, m_pEnd);
        SkipToFieldEnd();
        Close();
        return lValue;
    }
    bool EveryFieldClosed() const { return !m_bRanOut; }
    // Where the line ends: its line feed, or the end of the text.
    const char* LineEnd() const {
        if (m_p == m_pEnd || *m_p == '\n') return m_p;
        const void* pFeed = std::memchr(m_p, '\n', static_cast<std::size_t>(m_pEnd - m_p));
        return pFeed != nullptr ? static_cast<const char*>(pFeed) : m_pEnd;
    }

private:
    void SkipToFieldEnd() {
        while (m_p < m_pEnd && *m_p != ';' && *m_p != '\n') ++m_p;
    }
    // To the first ";", line feed or zero byte: eight bytes at a time while the text has them.
    void SkipToNameEnd() {
        for (; m_pEnd - m_p >= 8; m_p += 8) {
            std::uint64_t nWord;
            std::memcpy(&nWord, m_p, 8);
            const std::uint64_t nEnds = FieldEnds(nWord) | BytesEqual(nWord, 0);
            if (nEnds != 0) {
                m_p += std::countr_zero(nEnds) / 8;
                return;
            }
        }
        while (m_p < m_pEnd && *m_p != ';' && *m_p != '\n' && *m_p != '\0') ++m_p;
    }
    void Close() {
        if (m_p < m_pEnd && *m_p == ';') {
            ++m_p;
        } else {
            m_bRanOut = true;  // the line ended: every further field is empty
        }
    }

    const char* m_p;
    const char* m_pEnd;
    bool m_bRanOut = false;
};

Section SectionOf(std::string_view keyword) {
    if (keyword == "GROUPS") return Section::Groups;
    if (keyword == "VARS") return Section::Vars;
    return Section::Other;
}

// Each reads the record on the line at p and gives the line's end.
const char* ReadGroupRecord(const char* p, const char* pTextEnd, CsvDescriptionSink& sink) {
    FieldCursor fields(p, pTextEnd);
    const LONG lIndex = fields.Number();
    const std::string_view name = fields.Text();
    const LONG lStartLocation = fields.Number();
    const LONG lStartAddress = fields.Number();
    const bool bComplete = fields.EveryFieldClosed();  // the size field must at least begin
    const LONG lSize = fields.Number();
    if (bComplete) {
        CsvGroupRecord record{lIndex, CString(name), static_cast<SHORT>(lStartLocation),
                              static_cast<DWORD>(lStartAddress), static_cast<DWORD>(lSize)};
        sink.OnGroupRecord(record);
    }
    return fields.LineEnd();
}

// Where a variable's name is upper-cased: on the stack up to kOnStack bytes, else in a string
// that keeps its room for the rest of the text.
class NameBuffer {
public:
    // Room for nLength bytes, and for eight at least.
    char* RoomFor(std::size_t nLength) {
        if (nLength <= kOnStack) return m_acStack;
        if (m_strLong.size() < nLength) m_strLong.resize(nLength);
        return m_strLong.data();
    }

private:
    static constexpr std::size_t kOnStack = 256;
    char m_acStack[kOnStack];
    std::string m_strLong;
};

// zplat::UpperCaseAndHashKey of a name that lies in the text, which goes on to pTextEnd: the
// part of the name after its last whole word is read as one word too (the bytes behind the name
// are the text's own, masked off where they are not the name's), instead of byte by byte, when
// the text holds a whole word from there. pTo has room for the name.
std::uint64_t UpperCaseAndHashName(const char* pFrom, std::size_t nLength, const char* pTextEnd, char* pTo) {
    const std::size_t nWhole = nLength & ~std::size_t{7};
    if (nWhole == nLength || pTextEnd - (pFrom + nWhole) < 8)
        return zplat::UpperCaseAndHashKey(pFrom, nLength, pTo);
    zplat::keyhash::Mixer mixer;
    for (std::size_t i = 0; i < nWhole; i += 8) {
        const std::uint64_t nWord = zplat::Cp1252UpperWord(zplat::keyhash::Word(pFrom + i));
        std::memcpy(pTo + i, &nWord, 8);
        mixer.Mix(nWord);
    }
    // HashKey mixes the bytes after the last whole word as the low bytes of one more word.
    const std::size_t nLeft = nLength - nWhole;
    const std::uint64_t nWord =
        zplat::Cp1252UpperWord(zplat::keyhash::LowBytes(zplat::keyhash::Word(pFrom + nWhole), nLeft));
    std::memcpy(pTo + nWhole, &nWord, nLeft);
    mixer.Mix(nWord);
    return mixer.Finish(nLength);
}

const char* ReadVariableRecord(const char* p, const char* pTextEnd, NameBuffer& nameBuffer,
                               CsvDescriptionSink& sink) {
    FieldCursor fields(p, pTextEnd);
    const std::string_view name = fields.Name();
    const LONG lSize = fields.Number();
    const LONG lLocation = fields.Number();
    const LONG lAddress = fields.Number();
    const LONG lGroupIndex = fields.Number();
    const bool bComplete = fields.EveryFieldClosed();  // the position field must at least begin
    const LONG lPosition = fields.Number();
    if (bComplete) {
        char* pUpper = nameBuffer.RoomFor(name.size());
        const std::uint64_t nHash = UpperCaseAndHashName(name.data(), name.size(), pTextEnd, pUpper);
        const CsvVariableRecord record{std::string_view(pUpper, name.size()),
                                       nHash,
                                       static_cast<SHORT>(lSize),
                                       static_cast<SHORT>(lLocation),
                                       static_cast<DWORD>(static_cast<WORD>(lAddress)),
                                       lGroupIndex,
                                       lPosition};
        sink.OnVariableRecord(record);
    }
    return fields.LineEnd();
}

const char* FindLineEnd(const char* p, const char* pTextEnd) {
    const void* pFeed = p < pTextEnd ? std::memchr(p, '\n', static_cast<std::size_t>(pTextEnd - p)) : nullptr;
    return pFeed != nullptr ? static_cast<const char*>(pFeed) : pTextEnd;
}

}  // namespace

LONG ReadCsvNumber(std::string_view field) {
    const char* p = field.data();
    return ReadNumberAt<IsCSpace>(p, p + field.size());
}

void ReadCsvDescription(std::string_view text, CsvDescriptionSink& sink) {
    Section section = Section::None;
    NameBuffer nameBuffer;
    const char* p = text.data();
    const char* const pEnd = p + text.size();
    // An empty text is one empty line; a line feed at the very end adds no further line.
    do {
        const bool bEmpty = p == pEnd || *p == '\n';
        const bool bComment = !bEmpty && *p == '/' && pEnd - p > 1 && p[1] == '/';
        const bool bHeader = !bEmpty && *p == ':';
        const char* pLineEnd = nullptr;
        if (bEmpty || bComment || bHeader || (section != Section::Groups && section != Section::Vars)) {
            pLineEnd = FindLineEnd(p, pEnd);
            if (bHeader) {
                const std::string_view line(p, static_cast<std::size_t>(pLineEnd - p));
                const std::size_t nSemi = line.find(';');
                if (nSemi != std::string_view::npos) section = SectionOf(line.substr(1, nSemi - 1));
            }
        } else if (section == Section::Groups) {
            pLineEnd = ReadGroupRecord(p, pEnd, sink);
        } else {
            pLineEnd = ReadVariableRecord(p, pEnd, nameBuffer, sink);
        }
        if (pLineEnd == pEnd) break;
        p = pLineEnd + 1;
    } while (p < pEnd);
}

void ReadCsvDescriptionBytes(const std::uint8_t* pData, std::size_t nSize, CsvDescriptionSink& sink) {
    if (pData == nullptr) nSize = 0;
    const char* pText = reinterpret_cast<const char*>(pData);
    const void* pZero = nSize > 0 ? std::memchr(pText, '\0', nSize) : nullptr;
    if (pZero != nullptr) nSize = static_cast<std::size_t>(static_cast<const char*>(pZero) - pText);
    ReadCsvDescription(std::string_view(nSize > 0 ? pText : "", nSize), sink);
}

}  // namespace zarn
