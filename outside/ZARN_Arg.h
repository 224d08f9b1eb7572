// ZARN_Arg and ZARN_ArgList: the arguments of a late-bound call, each tagged with its kind, so
// a host tool can check them against the method's call form before it uses one.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

enum class ZARN_ArgKind {
    Int,     // any integral value
    Text,    // const char*; a CString is passed as its text
    IntPtr,  // int*, for a value the method writes back
    Bytes,   // const BYTE*
    Null,    // a literal nullptr: fits any pointer kind
};

struct ZARN_Arg {
    ZARN_ArgKind eKind = ZARN_ArgKind::Null;
    std::int64_t nInt = 0;
    const char* pszText = nullptr;
    int* pnInt = nullptr;
    const BYTE* pbBytes = nullptr;
};

// Turns one argument of InvokeHelperEx into its tagged form; a type with no kind does not compile.
template <class T>
ZARN_Arg ZARN_MakeArg(const T& value) {
    using U = std::remove_cv_t<T>;
    ZARN_Arg arg;
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
        arg.eKind = ZARN_ArgKind::Null;
    } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
        arg.eKind = ZARN_ArgKind::Int;
        arg.nInt = static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        arg.eKind = ZARN_ArgKind::Text;
        arg.pszText = value;
    } else if constexpr (std::is_same_v<U, CString>) {
        arg.eKind = ZARN_ArgKind::Text;
        arg.pszText = value.GetString();
    } else if constexpr (std::is_same_v<U, int*>) {
        arg.eKind = ZARN_ArgKind::IntPtr;
        arg.pnInt = value;
    } else if constexpr (std::is_same_v<U, const BYTE*> || std::is_same_v<U, BYTE*>) {
        arg.eKind = ZARN_ArgKind::Bytes;
        arg.pbBytes = value;
    } else {
        static_assert(std::is_same_v<U, void>,
                      "a late-bound argument is an integer, a text, an int*, a byte pointer or nullptr");
    }
    return arg;
}

// A view of the arguments of one call; it does not own them, and a text it points to lives
// only as long as the call (a handler copies what it keeps). An accessor asked for an index
// outside the list, or for another kind than the argument has, gives 0, "" or null.
class ZARN_ArgList {
public:
    ZARN_ArgList(const ZARN_Arg* pArgs, int nCount)
        : m_pArgs(pArgs), m_nCount(pArgs == nullptr ? 0 : nCount) {}

    int GetCount() const { return m_nCount; }
    ZARN_ArgKind GetKind(int nIndex) const;
    const ZARN_Arg* GetAt(int nIndex) const;

    int GetInt(int nIndex) const;
    std::int64_t GetInt64(int nIndex) const;
    // Never null: a null text argument reads as "".
    const char* GetText(int nIndex) const;
    // Null when the caller passed null.
    int* GetIntPtr(int nIndex) const;
    const BYTE* GetBytes(int nIndex) const;

private:
    const ZARN_Arg* m_pArgs;
    int m_nCount;
};
