// CString: an 8-bit byte string in the ANSI code page (Windows-1252), with the operations the
// system calls. A zero byte ends the text, as in a C string; short texts (up to 15 bytes) live
// inside the object and need no heap allocation.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/core/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(const char* psz);               // null gives the empty text; the text ends at the first zero byte
    CString(const char* pch, int nLength);  // at most nLength bytes, ending at a zero byte
    CString(char ch, int nRepeat = 1);      // a zero ch gives the empty text
    explicit CString(std::string_view text);  // ends at the first zero byte of text
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // The byte at nIndex; outside 0..GetLength()-1 gives the terminating zero.
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);  // outside the text, or a zero ch: nothing

    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    std::string_view View() const { return m_text; }

    // Letter case by the Windows-1252 rules: a-z, and the accented letters of the code page.
    CString& MakeUpper();
    CString& MakeLower();

    // Byte comparisons (unsigned), <0, 0 or >0. CompareNoCase folds both sides to upper case.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;

    // Index of the first occurrence at or after nStart, or -1. An empty needle is found at nStart.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;

    // Replaces every non-overlapping occurrence, left to right; the inserted text is not
    // scanned again. Returns the number of replacements. An empty or null old text: nothing.
    // A null new text counts as empty.
    int Replace(const char* pszOld, const char* pszNew);
    int Replace(char chOld, char chNew);  // a zero byte on either side: nothing, as for SetAt

    // The arguments are clamped to the text: a negative count gives the empty text.
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);

    // printf formatting with the Windows C library's conversions (what each one takes:
    // PrintfFormat.h); "%s" of a null address gives "(null)" and never crashes. The compiler
    // checks a literal format by this platform's printf rules, which read "%I64d" as an int with
    // a flag: formats with I, I32 or I64 go through a run-time format or FormatV.
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }

private:
    std::string m_text;
};
