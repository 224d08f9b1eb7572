// Coercion between automation types. Every conversion reads the source (a reference followed)
// into a result of its own first, and only then replaces the destination, so the destination is
// untouched on failure and may be the source itself.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/com/detail/NumberText.h"
#include "platform/com/detail/VariantValue.h"

namespace {

using zplat::DecimalNumber;
using zplat::NumberText;

// The words are English whatever the locale, so VARIANT_LOCALBOOL reads as VARIANT_ALPHABOOL.
constexpr USHORT kLocalBool = 0x10;

// The source of a conversion to a number, a truth value or text, read once.
struct Scalar {
    // Names the one field below that holds the value; the others keep their defaults, so switch on
    // kind before reading a field.
    enum class Kind { Signed, Unsigned, Real, Bool, Decimal };
    Kind kind = Kind::Signed;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    bool b = false;
    // Number text is kept as decimal digits and not passed through a double here. 9007199254740993
    // (2^53 + 1) fits no double, so going through one would already have changed it before an
    // integer target is rounded and range-checked.
    DecimalNumber decimal;
};

bool IsText(const VARIANT& value) {
    return value.vt == VT_BSTR;
}

// A null BSTR is read as the empty string. The length comes from the BSTR's own prefix, so zero
// characters inside the text count. The view borrows the storage and must not outlive the BSTR.
std::u16string_view TextOf(const VARIANT& value) {
    if (value.bstrVal == nullptr) return {};
    return std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal));
}

// A number held by value, or nullopt for a type that holds none (text is read separately).
std::optional<Scalar> NumberOf(const VARIANT& value) {
    Scalar s;
    auto fromSigned = [&s](std::int64_t v) {
        s.kind = Scalar::Kind::Signed;
        s.i = v;
        return s;
    };
    auto fromUnsigned = [&s](std::uint64_t v) {
        s.kind = Scalar::Kind::Unsigned;
        s.u = v;
        return s;
    };
    switch (value.vt) {
        // Empty counts as the number 0 and so also as False. TextFrom does not come through here:
        // it turns empty into an empty string, not "0".
        case VT_EMPTY:
            return fromSigned(0);
        case VT_I1:
            // CHAR may be unsigned, depending on the platform; without the cast the byte 0xFF
            // could be read as 255 instead of -1.
            return fromSigned(static_cast<signed char>(value.cVal));
        case VT_I2:
            return fromSigned(value.iVal);
        case VT_I4:
            return fromSigned(value.lVal);
        case VT_INT:
            return fromSigned(value.intVal);
        case VT_I8:
            return fromSigned(value.llVal);
        case VT_UI1:
            return fromUnsigned(value.bVal);
        case VT_UI2:
            return fromUnsigned(value.uiVal);
        case VT_UI4:
            return fromUnsigned(value.ulVal);
        case VT_UINT:
            return fromUnsigned(value.uintVal);
        case VT_UI8:
            return fromUnsigned(value.ullVal);
        case VT_R4:
            s.kind = Scalar::Kind::Real;
            s.d = value.fltVal;
            return s;
        case VT_R8:
            s.kind = Scalar::Kind::Real;
            s.d = value.dblVal;
            return s;
        case VT_BOOL:
            s.kind = Scalar::Kind::Bool;
            // Any non-zero boolVal is true, not just VARIANT_TRUE. A stored 1 therefore converts
            // to the integer -1, the same as a proper True.
            s.b = value.boolVal != VARIANT_FALSE;
            return s;
        default:
            return std::nullopt;
    }
}

// The number text holds: DISP_E_TYPEMISMATCH when it holds none.
HRESULT NumberFromText(const VARIANT& value, Scalar& s) {
    const std::optional<NumberText> parsed = zplat::ParseNumberText(TextOf(value));
    if (!parsed) return DISP_E_TYPEMISMATCH;
    // Hexadecimal text is an unsigned value, not a bit pattern. A hexValue of 0xFFFF is 65535, so
    // converting it to VT_I2 overflows instead of giving -1.
    if (parsed->form == NumberText::Form::Hexadecimal) {
        if (parsed->hexTooLong) return DISP_E_OVERFLOW;
        s.kind = Scalar::Kind::Unsigned;
        s.u = parsed->hexValue;
        return S_OK;
    }
    s.kind = Scalar::Kind::Decimal;
    s.decimal = parsed->decimal;
    return S_OK;
}

// Any source that converts to a number: a number, a truth value, empty, or number text. NULL,
// errors, interfaces and the types this platform does not convert are DISP_E_TYPEMISMATCH.
HRESULT ScalarOf(const VARIANT& value, Scalar& s) {
    // Text has to be taken out first: NumberOf returns nullopt for VT_BSTR, which would make every
    // string a type mismatch.
    if (IsText(value)) return NumberFromText(value, s);
    const std::optional<Scalar> number = NumberOf(value);
    if (!number) return DISP_E_TYPEMISMATCH;
    s = *number;
    return S_OK;
}

double RoundHalfEven(double d) {
    const double below = std::floor(d);
    const double fraction = d - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// Puts a sign and a 64-bit magnitude into T, or reports overflow and leaves out alone. Zero takes
// the first branch whatever its sign, so a negative zero still fits an unsigned type, while -1
// does not.
template <class T>
HRESULT FromSignedMagnitude(bool negative, std::uint64_t magnitude, T& out) {
    if (!negative || magnitude == 0) {
        if (!std::in_range<T>(magnitude)) return DISP_E_OVERFLOW;
        out = static_cast<T>(magnitude);
        return S_OK;
    }
    // The magnitude of the lowest 64-bit integer. It is one more than the largest positive one, so
    // that single value cannot be made by casting and negating, and is given by name below.
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (magnitude > kMinMagnitude) return DISP_E_OVERFLOW;
    const std::int64_t value = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                                          : -static_cast<std::int64_t>(magnitude);
    if (!std::in_range<T>(value)) return DISP_E_OVERFLOW;
    out = static_cast<T>(value);
    return S_OK;
}

// Fits s into the integer type T and writes out only on success. A value outside T's range is
// DISP_E_OVERFLOW; nothing wraps or is clamped.
template <class T>
HRESULT IntegerFrom(const Scalar& s, T& out) {
    switch (s.kind) {
        case Scalar::Kind::Signed:
            // in_range compares the mathematical values, whatever the signedness of the two types:
            // -1 for an unsigned T is refused instead of turning into a huge number.
            if (!std::in_range<T>(s.i)) return DISP_E_OVERFLOW;
            out = static_cast<T>(s.i);
            return S_OK;
        case Scalar::Kind::Unsigned:
            if (!std::in_range<T>(s.u)) return DISP_E_OVERFLOW;
            out = static_cast<T>(s.u);
            return S_OK;
        // A truth value skips the range check. True becomes 255 as VT_UI1, whereas a VT_I2 holding
        // -1 overflows there.
        case Scalar::Kind::Bool:
            // True is all bits set: -1, or the largest value of an unsigned type.
            out = s.b ? static_cast<T>(~T{0}) : T{0};
            return S_OK;
        case Scalar::Kind::Real: {
            if (std::isnan(s.d)) return DISP_E_OVERFLOW;
            // Rounding comes before the range check, because it can move a value across a bound.
            // For VT_UI1, 255.4 becomes 255 and fits, 255.5 becomes 256 and overflows, and -0.5
            // becomes 0 and fits.
            const double rounded = RoundHalfEven(s.d);
            // Both bounds are powers of two, exact in a double; rounded is whole, so being below
            // 2^digits means being at most the maximum.
            const double lowest = static_cast<double>(std::numeric_limits<T>::min());
            const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (!(rounded >= lowest && rounded < beyond)) return DISP_E_OVERFLOW;
            out = static_cast<T>(rounded);
            return S_OK;
        }
        // Sign and magnitude travel apart so that one path covers both the negative VT_I8 values
        // and the VT_UI8 values above the signed maximum.
        case Scalar::Kind::Decimal: {
            bool negative = false;
            std::uint64_t magnitude = 0;
            const HRESULT hr = zplat::RoundToInteger(s.decimal, negative, magnitude);
            if (FAILED(hr)) return hr;
            return FromSignedMagnitude(negative, magnitude, out);
        }
    }
    return DISP_E_TYPEMISMATCH;
}

// Only decimal text can fail here. Integers beyond 2^53 may lose their low digits, as a double has
// no room for them, and True is -1.0 to agree with the integer conversions.
HRESULT DoubleFrom(const Scalar& s, double& out) {
    switch (s.kind) {
        case Scalar::Kind::Signed:
            out = static_cast<double>(s.i);
            return S_OK;
        case Scalar::Kind::Unsigned:
            out = static_cast<double>(s.u);
            return S_OK;
        case Scalar::Kind::Real:
            out = s.d;
            return S_OK;
        case Scalar::Kind::Bool:
            out = s.b ? -1.0 : 0.0;
            return S_OK;
        case Scalar::Kind::Decimal:
            return zplat::DecimalToDouble(s.decimal, out);
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT FloatFrom(const Scalar& s, float& out) {
    // Text is read straight to a float: through a double it could round twice.
    if (s.kind == Scalar::Kind::Decimal) return zplat::DecimalToFloat(s.decimal, out);
    double d = 0;
    const HRESULT hr = DoubleFrom(s, d);
    if (FAILED(hr)) return hr;
    // Has to precede the cast, whose result is undefined for a finite value out of float's range:
    // 1e39 is an overflow. Infinities and NaN are let through, since a float can hold them.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
    out = static_cast<float>(d);
    return S_OK;
}

// Only text is folded to lower case, so word must already be lower case. The folding covers A to Z
// alone and asks no locale, so "TRUE" matches "true" everywhere.
bool EqualsNoCase(std::u16string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t ch = text[i];
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
        if (ch != static_cast<unsigned char>(word[i])) return false;
    }
    return true;
}

// Text is first compared with the two words, blanks around it ignored. Text that is neither goes
// on to ScalarOf and is read as a number, so "0" is False and "2" is True; text that holds no
// number is a type mismatch.
HRESULT BoolFrom(const VARIANT& value, bool& out) {
    if (IsText(value)) {
        const std::u16string_view word = zplat::TrimBlanks(TextOf(value));
        if (EqualsNoCase(word, "true")) {
            out = true;
            return S_OK;
        }
        if (EqualsNoCase(word, "false")) {
            out = false;
            return S_OK;
        }
    }
    Scalar s;
    const HRESULT hr = ScalarOf(value, s);
    if (FAILED(hr)) return hr;
    switch (s.kind) {
        case Scalar::Kind::Signed:
            out = s.i != 0;
            break;
        case Scalar::Kind::Unsigned:
            out = s.u != 0;
            break;
        case Scalar::Kind::Real:
            out = s.d != 0;
            break;  // NaN is not zero: true
        case Scalar::Kind::Bool:
            out = s.b;
            break;
        case Scalar::Kind::Decimal:
            // A decimal without digits is zero. Looking at the digits instead of a converted
            // double keeps a tiny number such as 1e-400 true, where a double would have become 0.
            out = !s.decimal.digits.empty();
            break;
    }
    return S_OK;
}

// Allocates room for the characters and widens them one by one, which is right only for ASCII.
// Empty text gives an empty BSTR, not a null one. The caller owns out, which is left alone when
// memory runs out.
HRESULT BstrFromAscii(std::string_view text, BSTR& out) {
    BSTR bstr = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
    if (bstr == nullptr) return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < text.size(); ++i) bstr[i] = static_cast<OLECHAR>(text[i]);
    out = bstr;
    return S_OK;
}

// Switches on the type itself instead of using NumberOf, because empty must become an empty string
// and a truth value depends on wFlags. A VT_BSTR source does not get here: Coerce has already
// duplicated it.
HRESULT TextFrom(const VARIANT& value, USHORT wFlags, BSTR& out) {
    std::string text;
    switch (value.vt) {
        case VT_EMPTY:
            break;
        case VT_I1:
            // The explicit 64-bit type settles the sign before formatting: the byte 0xFF goes on
            // as -1 from cVal and as 255 from bVal.
            text = zplat::IntegerText(std::int64_t{static_cast<signed char>(value.cVal)});
            break;
        case VT_I2:
            text = zplat::IntegerText(std::int64_t{value.iVal});
            break;
        case VT_I4:
            text = zplat::IntegerText(std::int64_t{value.lVal});
            break;
        case VT_INT:
            text = zplat::IntegerText(std::int64_t{value.intVal});
            break;
        case VT_I8:
            text = zplat::IntegerText(std::int64_t{value.llVal});
            break;
        case VT_UI1:
            text = zplat::IntegerText(std::uint64_t{value.bVal});
            break;
        case VT_UI2:
            text = zplat::IntegerText(std::uint64_t{value.uiVal});
            break;
        case VT_UI4:
            text = zplat::IntegerText(std::uint64_t{value.ulVal});
            break;
        case VT_UINT:
            text = zplat::IntegerText(std::uint64_t{value.uintVal});
            break;
        case VT_UI8:
            text = zplat::IntegerText(std::uint64_t{value.ullVal});
            break;
        case VT_R4:
            text = zplat::RealText(value.fltVal);
            break;
        case VT_R8:
            text = zplat::RealText(value.dblVal);
            break;
        case VT_BOOL: {
            const bool b = value.boolVal != VARIANT_FALSE;
            // Either flag alone selects the words. Without them the text is the number a signed
            // integer conversion gives, and BoolFrom reads both forms back to the same truth
            // value.
            if ((wFlags & (VARIANT_ALPHABOOL | kLocalBool)) != 0) {
                text = b ? "True" : "False";
            } else {
                text = b ? "-1" : "0";
            }
            break;
        }
        default:
            return DISP_E_TYPEMISMATCH;
    }
    return BstrFromAscii(text, out);
}

// On success the caller owns the reference QueryInterface returned; the source keeps its own. A
// null source succeeds with a null pointer, and a refusal by the object is passed on with the
// object's own error code.
HRESULT QueryReference(IUnknown* pUnknown, REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (pUnknown == nullptr) return S_OK;  // nothing stays nothing
    return pUnknown->QueryInterface(riid, ppv);
}

// Reads the source and fits it to the field's type, going through a local so that field changes
// only on success. T comes from the VARIANT member passed in, which is what sets the range.
template <class T>
HRESULT StoreInteger(const VARIANT& value, T& field) {
    Scalar s;
    HRESULT hr = ScalarOf(value, s);
    if (FAILED(hr)) return hr;
    T result{};
    hr = IntegerFrom(s, result);
    if (FAILED(hr)) return hr;
    field = result;
    return S_OK;
}

// value (not by reference) as vt into result, which owns what it then holds.
HRESULT Coerce(const VARIANT& value, USHORT wFlags, VARTYPE vt, VARIANT& result) {
    // result is still the empty variant its caller initialised, so there is nothing to do. This
    // stands before the array test so that an array can be dropped as well.
    if (vt == VT_EMPTY) return S_OK;  // every value can be dropped
    // Must come before the refusals below. It is how VT_NULL, VT_ERROR, VT_CY, VT_DATE and
    // VT_DECIMAL can still be copied to their own type, though no other type converts to them.
    if (value.vt == vt) return zplat::DuplicateValue(value, result);
    if ((value.vt & VT_ARRAY) != 0) return DISP_E_TYPEMISMATCH;
    auto unsupported = [](VARTYPE t) { return t == VT_CY || t == VT_DATE || t == VT_DECIMAL; };
    // Checked on both sides before the switch, so a currency source is DISP_E_BADVARTYPE even for
    // a target such as VT_I4, and so is VT_NULL to VT_DATE.
    if (unsupported(vt) || unsupported(value.vt)) return DISP_E_BADVARTYPE;

    HRESULT hr = S_OK;
    switch (vt) {
        case VT_NULL:
        case VT_ERROR:
            return DISP_E_TYPEMISMATCH;
        case VT_DISPATCH:
            // The same type was handled above, so the other interface type is the only source left
            // that can supply this one.
            if (value.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
            hr = QueryReference(value.punkVal, IID_IDispatch, reinterpret_cast<void**>(&result.pdispVal));
            break;
        case VT_UNKNOWN:
            if (value.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
            hr = QueryReference(value.pdispVal, IID_IUnknown, reinterpret_cast<void**>(&result.punkVal));
            break;
        case VT_BSTR:
            hr = TextFrom(value, wFlags, result.bstrVal);
            break;
        case VT_BOOL: {
            bool b = false;
            hr = BoolFrom(value, b);
            result.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        }
        case VT_R8: {
            Scalar s;
            hr = ScalarOf(value, s);
            if (SUCCEEDED(hr)) hr = DoubleFrom(s, result.dblVal);
            break;
        }
        case VT_R4: {
            Scalar s;
            hr = ScalarOf(value, s);
            if (SUCCEEDED(hr)) hr = FloatFrom(s, result.fltVal);
            break;
        }
        case VT_I1: {
            // std::in_range does not accept plain char, so the conversion runs on a signed char
            // and is cast to CHAR afterwards.
            signed char c = 0;
            hr = StoreInteger(value, c);
            result.cVal = static_cast<CHAR>(c);
            break;
        }
        case VT_I2:
            hr = StoreInteger(value, result.iVal);
            break;
        case VT_I4:
            hr = StoreInteger(value, result.lVal);
            break;
        case VT_INT:
            hr = StoreInteger(value, result.intVal);
            break;
        case VT_I8:
            hr = StoreInteger(value, result.llVal);
            break;
        case VT_UI1:
            hr = StoreInteger(value, result.bVal);
            break;
        case VT_UI2:
            hr = StoreInteger(value, result.uiVal);
            break;
        case VT_UI4:
            hr = StoreInteger(value, result.ulVal);
            break;
        case VT_UINT:
            hr = StoreInteger(value, result.uintVal);
            break;
        case VT_UI8:
            hr = StoreInteger(value, result.ullVal);
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr)) return hr;
    // Set last. Until here result is marked VT_EMPTY, so after a failure it owns nothing and the
    // caller can abandon it without clearing it.
    result.vt = vt;
    return S_OK;
}

}  // namespace

// The destination must hold a valid variant on entry, since its old content is cleared. A
// destination that is a reference is itself replaced; the storage it points to is not written.
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID /*lcid*/, USHORT wFlags,
                            VARTYPE vt) {
    if (pvargDest == nullptr || pvarSrc == nullptr) return E_INVALIDARG;
    // Only a plain type is a target: not a reference, not an array, not VT_VARIANT.
    if ((vt & static_cast<VARTYPE>(~VT_TYPEMASK)) != 0 || !zplat::IsVariantType(vt)) return DISP_E_BADVARTYPE;
    // A borrowed view of the source's value. It is deliberately not cleared, as its BSTR or
    // interface still belongs to the source.
    VARIANT value;
    HRESULT hr = zplat::ReferencedValue(*pvarSrc, value);
    // A null reference or a doubly nested one is reported as a mismatch; a type code no VARIANT
    // may hold keeps its DISP_E_BADVARTYPE.
    if (hr == E_POINTER || hr == E_INVALIDARG) return DISP_E_TYPEMISMATCH;
    if (FAILED(hr)) return hr;
    VARIANT result;
    VariantInit(&result);
    hr = Coerce(value, wFlags, vt, result);
    if (FAILED(hr)) return hr;
    // Clearing has to wait until result owns its data. When source and destination are the same
    // variant, this frees the very string or interface that value points to, so value must not be
    // read from here on.
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        // The destination could not be cleared and keeps its content, so the finished result has
        // no owner and is released here.
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    return S_OK;
}

// The locale passed on has no effect on the outcome, as VariantChangeTypeEx ignores that argument.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
    return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}
