/*
 * Implements a string of Windows-1252 bytes over one std::string, m_text. The constructors and
 * mutators cut their input at the first zero byte or refuse a zero character, so the stored length
 * and the length a C reader sees agree. C string arguments pass through ViewOf, which turns null
 * into empty text, and caller indexes and counts are bounds-checked or clamped before they reach
 * m_text. Searches report positions as int, with -1 for no match.
 */
#include "platform/core/CString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/Cp1252.h"
#include "platform/core/KeyHash.h"
#include "platform/core/detail/PrintfFormat.h"

namespace {

// Building a string_view from a null pointer is undefined, so null becomes an empty view here. The
// view borrows the caller's bytes and must not outlive them.
std::string_view ViewOf(const char* psz) {
    return psz != nullptr ? std::string_view(psz) : std::string_view();
}

// The part of text before its first zero byte.
std::string_view UpToZero(std::string_view text) {
    // Names and fields are short: looking at their bytes beats a library search.
    constexpr std::size_t kShort = 32;
    if (text.size() <= kShort) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\0') return text.substr(0, i);
        return text;
    }
    return text.substr(0, text.find('\0'));
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Clamps a caller's index into 0..length.
std::size_t Clamp(int nIndex, std::size_t length) {
    // Negatives are caught before the cast, since -1 as a size_t is huge and would clamp to length
    // instead of 0.
    if (nIndex <= 0) return 0;
    return std::min(static_cast<std::size_t>(nIndex), length);
}

}  // namespace

CString::CString(const char* psz) : m_text(ViewOf(psz)) {}

CString::CString(const char* pch, int nLength) {
    if (pch == nullptr || nLength <= 0) return;
    // The search covers at most nLength bytes and stops at the first zero, so the buffer needs no
    // terminator.
    const auto* zero = static_cast<const char*>(std::memchr(pch, 0, static_cast<std::size_t>(nLength)));
    m_text.assign(pch,
                  zero != nullptr ? static_cast<std::size_t>(zero - pch) : static_cast<std::size_t>(nLength));
}

CString::CString(char ch, int nRepeat) {
    if (ch != '\0' && nRepeat > 0) m_text.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString::CString(std::string_view text) : m_text(UpToZero(text)) {}

CString& CString::operator=(const char* psz) {
    m_text.assign(ViewOf(psz));
    return *this;
}

CString& CString::operator=(char ch) {
    if (ch == '\0') {
        m_text.clear();
    } else {
        m_text.assign(1, ch);
    }
    return *this;
}

char CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength()) return '\0';
    return m_text[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
    // A zero stored mid-text would make GetLength disagree with what GetString's readers see.
    if (nIndex < 0 || nIndex >= GetLength() || ch == '\0') return;
    m_text[static_cast<std::size_t>(nIndex)] = ch;
}

CString& CString::MakeUpper() {
    // Names are mostly ASCII: eight bytes at a time fold as one word.
    char* p = m_text.data();
    std::size_t n = m_text.size();
    // A 19-byte text takes two passes here and leaves three bytes for the loop below. The memcpy
    // calls avoid an unaligned or aliased word access.
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t nWord;
        std::memcpy(&nWord, p, 8);
        nWord = zplat::Cp1252UpperWord(nWord);
        std::memcpy(p, &nWord, 8);
    }
    for (; n > 0; ++p, --n) *p = static_cast<char>(zplat::Cp1252Upper(static_cast<unsigned char>(*p)));
    return *this;
}

CString& CString::MakeLower() {
    for (char& ch : m_text) ch = static_cast<char>(zplat::Cp1252Lower(static_cast<unsigned char>(ch)));
    return *this;
}

int CString::Compare(const char* psz) const {
    return Sign(std::string_view(m_text).compare(ViewOf(psz)));
}

int CString::CompareNoCase(const char* psz) const {
    const std::string_view other = ViewOf(psz);
    const std::size_t common = std::min(m_text.size(), other.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Folding up rather than down decides how letters order against the bytes between 'Z' and
        // 'a': "a" folds to 0x41 and sorts before "_" (0x5F).
        const int a = zplat::Cp1252Upper(static_cast<unsigned char>(m_text[i]));
        const int b = zplat::Cp1252Upper(static_cast<unsigned char>(other[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // The common part is equal, so the shorter text sorts first.
    if (m_text.size() == other.size()) return 0;
    return m_text.size() < other.size() ? -1 : 1;
}

int CString::Find(char ch, int nStart) const {
    if (nStart > GetLength()) return -1;
    const std::size_t at = m_text.find(ch, Clamp(nStart, m_text.size()));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* pszSub, int nStart) const {
    // Without this check Clamp would pull a start past the end back to the length, and an empty
    // needle would match there. A start equal to the length is still allowed.
    if (nStart > GetLength()) return -1;
    const std::size_t at = m_text.find(ViewOf(pszSub), Clamp(nStart, m_text.size()));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    const std::size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    const std::string_view oldText = ViewOf(pszOld);
    if (oldText.empty()) return 0;
    const std::string_view newText = ViewOf(pszNew);
    // Built aside, because either text may point into this one.
    std::string result;
    int count = 0;
    std::size_t from = 0;
    // With "aaa", old "aa" and new "b", the match at 0 moves from to 2, the next search fails, and
    // the leftover "a" gives "ba" with a count of 1.
    for (std::size_t at = m_text.find(oldText); at != std::string::npos; at = m_text.find(oldText, from)) {
        result.append(m_text, from, at - from);
        result.append(newText);
        from = at + oldText.size();
        ++count;
    }
    if (count == 0) return 0;
    result.append(m_text, from);
    m_text = std::move(result);
    return count;
}

int CString::Replace(char chOld, char chNew) {
    if (chOld == '\0' || chNew == '\0') return 0;
    int count = 0;
    for (char& ch : m_text) {
        // Equal chOld and chNew change nothing, but the matches are still counted.
        if (ch == chOld) {
            ch = chNew;
            ++count;
        }
    }
    return count;
}

CString CString::Left(int nCount) const {
    return CString(std::string_view(m_text).substr(0, Clamp(nCount, m_text.size())));
}

CString CString::Mid(int nFirst) const {
    return CString(std::string_view(m_text).substr(Clamp(nFirst, m_text.size())));
}

CString CString::Mid(int nFirst, int nCount) const {
    const std::size_t first = Clamp(nFirst, m_text.size());
    // The count is clamped to what remains after first, so Mid(4, 10) of "abcdef" gives "ef" and
    // no sum of the two arguments can overflow.
    return CString(std::string_view(m_text).substr(first, Clamp(nCount, m_text.size() - first)));
}

CString CString::Right(int nCount) const {
    const std::size_t count = Clamp(nCount, m_text.size());
    // The clamped count never exceeds the size, so the subtraction cannot wrap below zero.
    return CString(std::string_view(m_text).substr(m_text.size() - count));
}

CString& CString::operator+=(const CString& s) {
    m_text.append(s.m_text);
    return *this;
}

CString& CString::operator+=(const char* psz) {
    m_text.append(ViewOf(psz));
    return *this;
}

CString& CString::operator+=(char ch) {
    if (ch != '\0') m_text.push_back(ch);
    return *this;
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) {
    // Formatting finishes before m_text is assigned, so an argument may point into this string. A
    // zero byte produced by the format ends the text.
    m_text.assign(UpToZero(zplat::FormatPrintf(pszFormat, args)));
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, const char* b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char* a, const CString& b) {
    // A null left operand becomes empty text here, so the result is just b.
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b) {
    CString result(a);
    result += b;
    return result;
}
