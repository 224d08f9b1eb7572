// The conversions between a late-bound call's VARIANT arguments and a dispatch method's C++
// parameters and result. Each parameter kind has one code in a dispatch map's parameter string.
#pragma once

#include <new>

#include "platform/com/AutomationText.h"
#include "platform/com/Variant.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Parameter strings of dispatch maps: one code per parameter, written one after the other
// ("VTS_BSTR VTS_I2" is the string "\x08\x02").
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_I8 "\x14"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
// An address: pointer-sized, VT_I8 on 64-bit.
#define VTS_PTR VTS_I8

namespace zplat {

// Coerces the argument to vt (by-reference arguments through what they point to) into rOut,
// which the caller clears. The argument itself is left as it was.
HRESULT CoerceArgument(const VARIANT& arg, VARTYPE vt, VARIANT& rOut);

template <class T>
struct DispatchArgument;

// Text: the BSTR converted to Windows-1252, kept alive for the call. Text passed as text is
// converted where it is; anything else goes through the coercion first (FromOther). The text is
// made in its place, not made elsewhere and moved there.
template <>
struct DispatchArgument<LPCSTR> {
    static constexpr char kCode = VT_BSTR;
    DispatchArgument() {}
    ~DispatchArgument() {
        if (m_bText) m_strText.~CString();
    }
    DispatchArgument(const DispatchArgument&) = delete;
    DispatchArgument& operator=(const DispatchArgument&) = delete;

    HRESULT From(const VARIANT& arg) {
        if (arg.vt != VT_BSTR) return FromOther(arg);
        Take(arg.bstrVal);
        return S_OK;
    }
    HRESULT FromOther(const VARIANT& arg);
    // The text; only after a From that succeeded.
    LPCSTR Get() const { return m_strText; }

private:
    void Take(BSTR bstr) {
        if (m_bText) {
            m_strText = AnsiFromBstr(bstr);
            return;
        }
        ::new (static_cast<void*>(&m_strText)) CString(AnsiFromBstr(bstr));
        m_bText = true;
    }

    union {
        CString m_strText;  // made by the first Take
    };
    bool m_bText = false;
};

namespace detail {

// A number parameter of type T, coerced to vt (VT_I2, VT_I4, VT_I8). A number of the parameter's
// own type is taken as it is; any other argument goes through the coercion (FromOther).
template <class T, VARTYPE vt>
struct NumberArgument {
    static constexpr char kCode = static_cast<char>(vt);
    T m_nValue = 0;
    HRESULT From(const VARIANT& arg) {
        if (arg.vt != vt) return FromOther(arg);
        if constexpr (vt == VT_I2) {
            m_nValue = arg.iVal;
        } else if constexpr (vt == VT_I4) {
            m_nValue = arg.lVal;
        } else {
            m_nValue = static_cast<T>(arg.llVal);
        }
        return S_OK;
    }
    HRESULT FromOther(const VARIANT& arg);
    T Get() const { return m_nValue; }
};

// An output parameter: only a VT_BYREF|vt argument with a non-null reference is taken, so the
// method never writes through anything but the caller's own variable.
template <class T, VARTYPE vt>
struct OutputArgument {
    static constexpr char kCode = static_cast<char>(0x40 | vt);
    T* m_pValue = nullptr;
    HRESULT From(const VARIANT& arg);
    T* Get() const { return m_pValue; }
};

extern template struct NumberArgument<SHORT, VT_I2>;
extern template struct NumberArgument<LONG, VT_I4>;
extern template struct NumberArgument<LONG_PTR, VT_I8>;
extern template struct OutputArgument<SHORT, VT_I2>;
extern template struct OutputArgument<LONG, VT_I4>;

}  // namespace detail

template <>
struct DispatchArgument<SHORT> : detail::NumberArgument<SHORT, VT_I2> {};
template <>
struct DispatchArgument<LONG> : detail::NumberArgument<LONG, VT_I4> {};
// An address, or any 64-bit integer.
template <>
struct DispatchArgument<LONG_PTR> : detail::NumberArgument<LONG_PTR, VT_I8> {};
template <>
struct DispatchArgument<SHORT*> : detail::OutputArgument<SHORT, VT_I2> {};
template <>
struct DispatchArgument<LONG*> : detail::OutputArgument<LONG, VT_I4> {};

template <class R>
struct DispatchResult;

template <>
struct DispatchResult<void> {
    static constexpr VARTYPE kType = VT_EMPTY;
};
template <>
struct DispatchResult<SHORT> {
    static constexpr VARTYPE kType = VT_I2;
    static void Store(VARIANT& rResult, SHORT nValue) {
        rResult.vt = VT_I2;
        rResult.iVal = nValue;
    }
};
template <>
struct DispatchResult<LONG> {
    static constexpr VARTYPE kType = VT_I4;
    static void Store(VARIANT& rResult, LONG nValue) {
        rResult.vt = VT_I4;
        rResult.lVal = nValue;
    }
};
template <>
struct DispatchResult<LONG_PTR> {
    static constexpr VARTYPE kType = VT_I8;
    static void Store(VARIANT& rResult, LONG_PTR nValue) {
        rResult.vt = VT_I8;
        rResult.llVal = nValue;
    }
};

}  // namespace zplat
