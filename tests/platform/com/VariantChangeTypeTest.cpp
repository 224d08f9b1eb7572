// Coercion as a table: source value, target type, and the value or failure expected. On a
// failure the destination must keep what it held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/Variant.h"
#include "tests/platform/com/CountedDispatch.h"

namespace {

// A value as the tables write it; text is a BSTR's content (null BSTR when isNullText).
struct Value {
    // Only the field that belongs to vt is set. The others must keep their zero defaults, because
    // == compares every field whatever the type.
    VARTYPE vt = VT_EMPTY;
    std::int64_t i = 0;   // signed types, VT_BOOL, VT_ERROR
    std::uint64_t u = 0;  // unsigned types
    double d = 0;         // VT_R4, VT_R8
    std::u16string text;
    bool isNullText = false;
};

Value OfType(VARTYPE vt) {
    Value v;
    v.vt = vt;
    return v;
}
Value Empty() {
    return {};
}
Value Null() {
    return OfType(VT_NULL);
}
// The range is not checked here. Var narrows a number too large for its type, and Check would then
// report that the source changed, because the narrowed number no longer equals the one in the
// table.
Value Signed(VARTYPE vt, std::int64_t i) {
    Value v = OfType(vt);
    v.i = i;
    return v;
}
Value I1(std::int64_t i) {
    return Signed(VT_I1, i);
}
Value I2(std::int64_t i) {
    return Signed(VT_I2, i);
}
Value I4(std::int64_t i) {
    return Signed(VT_I4, i);
}
Value Int(std::int64_t i) {
    return Signed(VT_INT, i);
}
Value I8(std::int64_t i) {
    return Signed(VT_I8, i);
}
Value Unsigned(VARTYPE vt, std::uint64_t u) {
    Value v = OfType(vt);
    v.u = u;
    return v;
}
Value UI1(std::uint64_t u) {
    return Unsigned(VT_UI1, u);
}
Value UI2(std::uint64_t u) {
    return Unsigned(VT_UI2, u);
}
Value UI4(std::uint64_t u) {
    return Unsigned(VT_UI4, u);
}
Value UInt(std::uint64_t u) {
    return Unsigned(VT_UINT, u);
}
Value UI8(std::uint64_t u) {
    return Unsigned(VT_UI8, u);
}
Value Real(VARTYPE vt, double d) {
    Value v = OfType(vt);
    v.d = d;
    return v;
}
// 0.1 as a float, widened again, is not the double 0.1. Without the narrowing, an expected R4(0.1)
// would differ from what ValueOf reads back.
Value R4(double d) {
    return Real(VT_R4, static_cast<float>(d));  // as the variant holds it
}
Value R8(double d) {
    return Real(VT_R8, d);
}
// VARIANT_TRUE is -1, so the table holds a true value as i = -1.
Value Bool(bool b) {
    return Signed(VT_BOOL, b ? VARIANT_TRUE : VARIANT_FALSE);
}
// For truth values other than the two standard ones, such as 1.
Value RawBool(VARIANT_BOOL b) {
    return Signed(VT_BOOL, b);
}
Value Error(SCODE scode) {
    return Signed(VT_ERROR, scode);
}
// The view carries its length, so text with a zero character inside is kept whole.
Value Text(std::u16string_view text) {
    Value v = OfType(VT_BSTR);
    v.text = text;
    return v;
}
// Kept apart from Text(u"") because a null BSTR copied to VT_BSTR must stay null and not become an
// empty string.
Value NullText() {
    Value v = OfType(VT_BSTR);
    v.isNullText = true;
    return v;
}

// An owned VARIANT made from a Value (a BSTR allocated), cleared at the end of its scope.
class Var {
public:
    // Stores the table value in the one union member that vt names. ValueOf reads the same member
    // back, so a type added to one switch has to be added to the other.
    explicit Var(const Value& value) {
        VariantInit(&v);
        v.vt = value.vt;
        switch (value.vt) {
            case VT_I1:
                v.cVal = static_cast<CHAR>(value.i);
                break;
            case VT_I2:
                v.iVal = static_cast<SHORT>(value.i);
                break;
            case VT_I4:
                v.lVal = static_cast<LONG>(value.i);
                break;
            case VT_INT:
                v.intVal = static_cast<INT>(value.i);
                break;
            case VT_I8:
                v.llVal = value.i;
                break;
            case VT_UI1:
                v.bVal = static_cast<BYTE>(value.u);
                break;
            case VT_UI2:
                v.uiVal = static_cast<USHORT>(value.u);
                break;
            case VT_UI4:
                v.ulVal = static_cast<ULONG>(value.u);
                break;
            case VT_UINT:
                v.uintVal = static_cast<UINT>(value.u);
                break;
            case VT_UI8:
                v.ullVal = value.u;
                break;
            case VT_R4:
                v.fltVal = static_cast<float>(value.d);
                break;
            case VT_R8:
                v.dblVal = value.d;
                break;
            case VT_BOOL:
                v.boolVal = static_cast<VARIANT_BOOL>(value.i);
                break;
            case VT_ERROR:
                v.scode = static_cast<SCODE>(value.i);
                break;
            case VT_BSTR:
                // Allocated by length and not up to a terminator, so an embedded zero becomes part
                // of the BSTR.
                v.bstrVal = value.isNullText
                                ? nullptr
                                : SysAllocStringLen(value.text.data(), static_cast<UINT>(value.text.size()));
                break;
            // VT_EMPTY, VT_NULL and the types that the tables use by name alone set nothing but
            // vt.
            default:
                break;
        }
    }
    // A copy would hold the same BSTR, and both destructors would free it.
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    // Clears whatever v holds by then: for a destination that is the conversion's result, not the
    // value it was built with.
    ~Var() { VariantClear(&v); }

    VARIANT v;
};

// The reverse of Var's constructor: turns a VARIANT into a form that == can compare and gtest can
// print. It copies the text, so the result stays valid after the VARIANT is cleared.
Value ValueOf(const VARIANT& v) {
    Value value = OfType(v.vt);
    switch (v.vt) {
        case VT_I1:
            // Plain char is unsigned on some platforms, where -5 would otherwise be read as 251.
            value.i = static_cast<signed char>(v.cVal);
            break;
        case VT_I2:
            value.i = v.iVal;
            break;
        case VT_I4:
            value.i = v.lVal;
            break;
        case VT_INT:
            value.i = v.intVal;
            break;
        case VT_I8:
            value.i = v.llVal;
            break;
        case VT_UI1:
            value.u = v.bVal;
            break;
        case VT_UI2:
            value.u = v.uiVal;
            break;
        case VT_UI4:
            value.u = v.ulVal;
            break;
        case VT_UINT:
            value.u = v.uintVal;
            break;
        case VT_UI8:
            value.u = v.ullVal;
            break;
        case VT_R4:
            value.d = v.fltVal;
            break;
        case VT_R8:
            value.d = v.dblVal;
            break;
        case VT_BOOL:
            value.i = v.boolVal;
            break;
        case VT_ERROR:
            value.i = v.scode;
            break;
        case VT_BSTR:
            // Null and empty are told apart here, since both leave text empty.
            value.isNullText = v.bstrVal == nullptr;
            if (v.bstrVal != nullptr) value.text.assign(v.bstrVal, SysStringLen(v.bstrVal));
            break;
        // Any other type is compared by vt alone.
        default:
            break;
    }
    return value;
}

bool operator==(const Value& a, const Value& b) {
    // NaN is not equal to itself, so two NaNs are accepted as a match by hand. Zero and minus zero
    // compare equal, so the tables cannot tell a lost sign on zero.
    const bool sameReal = a.d == b.d || (std::isnan(a.d) && std::isnan(b.d));
    return a.vt == b.vt && a.i == b.i && a.u == b.u && sameReal && a.text == b.text &&
           a.isNullText == b.isNullText;
}

// gtest and Check's messages print values through this. Characters outside ASCII show as question
// marks, which keeps the output plain.
std::ostream& operator<<(std::ostream& out, const Value& v) {
    out << "vt " << v.vt << " i " << v.i << " u " << v.u << " d " << v.d << " text \"";
    for (char16_t ch : v.text) out << (ch < 0x80 ? static_cast<char>(ch) : '?');
    return out << "\"" << (v.isNullText ? " (null)" : "");
}

// What every failing case leaves alone.
const Value kSentinel = I4(12345);

struct Case {
    Value source;
    VARTYPE target;
    HRESULT hr;
    Value expected;  // on failure: ignored, the destination must still hold kSentinel
    // Last and defaulted, so that only the rows needing VARIANT_ALPHABOOL mention it.
    USHORT flags = 0;
};

Case Gives(Value source, VARTYPE target, Value expected, USHORT flags = 0) {
    return {std::move(source), target, S_OK, std::move(expected), flags};
}
// The expected value stays empty, since Check compares with kSentinel whenever the expected result
// is a failure.
Case Fails(Value source, VARTYPE target, HRESULT hr) {
    return {std::move(source), target, hr, {}};
}

// Runs one row and checks three things: the result code, the destination and the source. The
// checks are not fatal, so a wrong code still lets the values be compared and the rows after it
// run.
void Check(const Case& c, std::size_t index) {
    Var source(c.source);
    Var dest(kSentinel);
    const HRESULT hr = VariantChangeType(&dest.v, &source.v, c.flags, c.target);
    EXPECT_EQ(hr, c.hr) << "case " << index << ": " << c.source << " to " << c.target;
    // Chosen by the code the row expects, not by the one returned. A conversion that wrongly
    // succeeds is therefore also reported for overwriting the sentinel.
    const Value expected = SUCCEEDED(c.hr) ? c.expected : kSentinel;
    EXPECT_EQ(ValueOf(dest.v), expected) << "case " << index << ": " << c.source << " to " << c.target;
    // Source and destination are separate here, so the source must keep its type, number and text
    // whether the conversion worked or not.
    EXPECT_EQ(ValueOf(source.v), c.source) << "case " << index << ": the source changed";
}

// The index counts from 0 in the order of the list and is how a failure message points to its row.
void CheckAll(std::initializer_list<Case> cases) {
    std::size_t index = 0;
    for (const Case& c : cases) Check(c, index++);
}

// Powers of two are exact as doubles, while the largest 64-bit integers are not: kI8Max and
// kUI8Max turned into doubles round up to these two values. The limits for reals are therefore
// tested against them directly.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr std::int64_t kI8Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kI8Max = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kUI8Max = std::numeric_limits<std::uint64_t>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. Values just
// beside a tie go to the nearer side, so 2.4999999 gives 2 and 2.5000001 gives 3. The same holds
// for floats and for each target size tried here.
TEST(VariantChangeType, RealsRoundHalfToEven) {
    // The last row is 2^52 + 1, where doubles no longer have a fraction. Rounding by adding 0.5
    // would create a tie there and could move the value to 2^52 + 2.
    CheckAll({
        Gives(R8(2.5), VT_I4, I4(2)), Gives(R8(3.5), VT_I4, I4(4)), Gives(R8(-2.5), VT_I4, I4(-2)),
        Gives(R8(-3.5), VT_I4, I4(-4)), Gives(R8(0.5), VT_I4, I4(0)), Gives(R8(1.5), VT_I4, I4(2)),
        Gives(R8(-0.5), VT_I4, I4(0)), Gives(R8(2.4999999), VT_I4, I4(2)), Gives(R8(2.5000001), VT_I4, I4(3)),
        Gives(R8(-2.6), VT_I2, I2(-3)), Gives(R4(2.5), VT_I2, I2(2)), Gives(R4(5.5), VT_UI1, UI1(6)),
        Gives(R8(4503599627370497.0), VT_I8, I8(4503599627370497)),  // whole already
    });
}

TEST(VariantChangeType, IntegerRangeEdges) {
    // The 64-bit edges use neighbouring doubles. 9223372036854774784 is 2^63 - 1024, the largest
    // double below 2^63, and fits VT_I8, while 2^63 itself does not. -2^63 fits exactly, and the
    // next double below it overflows. For VT_UI8 the last double that fits is 2^64 - 2048.
    CheckAll({
        // VT_I1
        Gives(I4(127), VT_I1, I1(127)),
        Fails(I4(128), VT_I1, DISP_E_OVERFLOW),
        Gives(I4(-128), VT_I1, I1(-128)),
        Fails(I4(-129), VT_I1, DISP_E_OVERFLOW),
        Fails(R8(127.5), VT_I1, DISP_E_OVERFLOW),
        Gives(R8(-128.5), VT_I1, I1(-128)),
        Fails(UI1(200), VT_I1, DISP_E_OVERFLOW),
        // VT_I2
        Gives(I4(32767), VT_I2, I2(32767)),
        Fails(I4(32768), VT_I2, DISP_E_OVERFLOW),
        Gives(I4(-32768), VT_I2, I2(-32768)),
        Fails(I4(-32769), VT_I2, DISP_E_OVERFLOW),
        Gives(R8(32766.5), VT_I2, I2(32766)),
        Fails(R8(32767.5), VT_I2, DISP_E_OVERFLOW),
        Gives(R8(-32768.5), VT_I2, I2(-32768)),
        Fails(R8(-32769.5), VT_I2, DISP_E_OVERFLOW),
        Fails(UI2(32768), VT_I2, DISP_E_OVERFLOW),
        // VT_I4 and VT_INT
        Gives(I8(2147483647), VT_I4, I4(2147483647)),
        Fails(I8(2147483648), VT_I4, DISP_E_OVERFLOW),
        Gives(I8(-2147483648LL), VT_I4, I4(-2147483648LL)),
        Fails(I8(-2147483649LL), VT_I4, DISP_E_OVERFLOW),
        Fails(R8(2147483647.5), VT_I4, DISP_E_OVERFLOW),
        Gives(R8(-2147483648.5), VT_I4, I4(-2147483648LL)),
        Fails(UI4(2147483648u), VT_I4, DISP_E_OVERFLOW),
        Fails(I8(2147483648), VT_INT, DISP_E_OVERFLOW),
        Gives(I8(-2147483648LL), VT_INT, Int(-2147483648LL)),
        // VT_I8
        Gives(UI8(static_cast<std::uint64_t>(kI8Max)), VT_I8, I8(kI8Max)),
        Fails(UI8(static_cast<std::uint64_t>(kI8Max) + 1), VT_I8, DISP_E_OVERFLOW),
        Fails(R8(kTwoTo63), VT_I8, DISP_E_OVERFLOW),
        Gives(R8(-kTwoTo63), VT_I8, I8(kI8Min)),
        Gives(R8(9223372036854774784.0), VT_I8, I8(9223372036854774784LL)),
        Fails(R8(-9223372036854777856.0), VT_I8, DISP_E_OVERFLOW),
        // VT_UI1
        Gives(I4(255), VT_UI1, UI1(255)),
        Fails(I4(256), VT_UI1, DISP_E_OVERFLOW),
        Fails(I4(-1), VT_UI1, DISP_E_OVERFLOW),
        Fails(R8(255.5), VT_UI1, DISP_E_OVERFLOW),
        Gives(R8(-0.5), VT_UI1, UI1(0)),
        Fails(R8(-0.6), VT_UI1, DISP_E_OVERFLOW),
        Fails(I1(-1), VT_UI1, DISP_E_OVERFLOW),
        // VT_UI2
        Gives(I4(65535), VT_UI2, UI2(65535)),
        Fails(I4(65536), VT_UI2, DISP_E_OVERFLOW),
        Fails(I2(-1), VT_UI2, DISP_E_OVERFLOW),
        // VT_UI4 and VT_UINT
        Gives(I8(4294967295LL), VT_UI4, UI4(4294967295u)),
        Fails(I8(4294967296LL), VT_UI4, DISP_E_OVERFLOW),
        Fails(I4(-1), VT_UI4, DISP_E_OVERFLOW),
        Fails(R8(4294967295.5), VT_UI4, DISP_E_OVERFLOW),
        Gives(I8(4294967295LL), VT_UINT, UInt(4294967295u)),
        Fails(I4(-1), VT_UINT, DISP_E_OVERFLOW),
        // VT_UI8
        Fails(I8(-1), VT_UI8, DISP_E_OVERFLOW),
        Gives(I8(kI8Max), VT_UI8, UI8(static_cast<std::uint64_t>(kI8Max))),
        Fails(R8(kTwoTo64), VT_UI8, DISP_E_OVERFLOW),
        Gives(R8(18446744073709549568.0), VT_UI8, UI8(18446744073709549568ull)),
    });
}

TEST(VariantChangeType, NotANumberAndInfinityOverflow) {
    CheckAll({
        Fails(R8(kNaN), VT_I4, DISP_E_OVERFLOW), Fails(R8(kNaN), VT_UI8, DISP_E_OVERFLOW),
        Fails(R8(kInf), VT_I8, DISP_E_OVERFLOW), Fails(R8(-kInf), VT_I2, DISP_E_OVERFLOW),
        Fails(R4(kNaN), VT_UI1, DISP_E_OVERFLOW), Fails(R8(1e300), VT_R4, DISP_E_OVERFLOW),
        Fails(R8(-1e300), VT_R4, DISP_E_OVERFLOW), Gives(R8(3.0e38), VT_R4, R4(3.0e38)),
        Gives(R8(kInf), VT_R4, R4(kInf)), Gives(R8(kNaN), VT_R8, R8(kNaN)),  // same type: copied as it is
    });
}

// Going to a real may lose digits without being a failure: kUI8Max needs 64 bits and a double
// keeps 53, so the result is 2^64. kI8Min is a power of two and therefore exact even as a float.
TEST(VariantChangeType, IntegersAndReals) {
    CheckAll({
        Gives(I4(-7), VT_R8, R8(-7)),
        Gives(UI8(kUI8Max), VT_R8, R8(kTwoTo64)),
        Gives(I8(kI8Min), VT_R4, R4(-kTwoTo63)),
        Gives(R4(0.25), VT_R8, R8(0.25)),
        Gives(I1(-5), VT_I8, I8(-5)),
        Gives(UI1(200), VT_I2, I2(200)),
        Gives(I2(-300), VT_I4, I4(-300)),
    });
}

// Integers are rounded from the decimal digits themselves. "2.5000000000000000000001" is 2.5 as a
// double and would round to 2, but the exact text is above the tie and gives 3.
// "1.49999999999999999999" would become 1.5 and then 2, yet must give 1. In the same way
// "-32768.5000001" lies past the tie, rounds to -32769 and overflows VT_I2.
TEST(VariantChangeType, TextToNumbers) {
    // Blanks around the number, one sign directly before it, a point with digits on at least one
    // side, and an exponent are accepted. Hexadecimal after &H takes no sign. Thousands
    // separators, inner blanks, a bare exponent and text after the number are type mismatches,
    // while a well-formed number that is too large is an overflow. The literal with a zero inside
    // is split in two because "\02" would be read as one octal escape, and its length of 3 keeps
    // the zero in the text.
    CheckAll({
        Gives(Text(u"42"), VT_I4, I4(42)), Gives(Text(u"  42  "), VT_I4, I4(42)),
        Gives(Text(u"\t-17 "), VT_I2, I2(-17)), Gives(Text(u"+5"), VT_UI1, UI1(5)),
        Gives(Text(u"007"), VT_I4, I4(7)), Gives(Text(u"2.5"), VT_I4, I4(2)),
        Gives(Text(u"3.5"), VT_I4, I4(4)), Gives(Text(u"-2.5"), VT_I4, I4(-2)),
        Gives(Text(u"0.5"), VT_I4, I4(0)), Gives(Text(u"2.50"), VT_I4, I4(2)),
        Gives(Text(u"2.5000000000000000000001"), VT_I4, I4(3)),
        Gives(Text(u"1.49999999999999999999"), VT_I4, I4(1)), Gives(Text(u"5."), VT_I4, I4(5)),
        Gives(Text(u".5"), VT_R8, R8(0.5)), Gives(Text(u"1e3"), VT_I4, I4(1000)),
        Gives(Text(u"1.5E1"), VT_I4, I4(15)), Gives(Text(u"25e-1"), VT_I4, I4(2)),
        Gives(Text(u"-0.4"), VT_UI1, UI1(0)), Gives(Text(u"-0"), VT_UI4, UI4(0)),
        Gives(Text(u"0.1"), VT_R8, R8(0.1)), Gives(Text(u"-0.0"), VT_R8, R8(0)),
        Gives(Text(u"1e-400"), VT_R8, R8(0)), Gives(Text(u"3.25"), VT_R4, R4(3.25)),
        Gives(Text(u"&H1F"), VT_I4, I4(31)), Gives(Text(u" &hff "), VT_UI1, UI1(255)),
        Gives(Text(u"&HFFFFFFFFFFFFFFFF"), VT_UI8, UI8(kUI8Max)),
        // Edges read exactly, not through a double.
        Gives(Text(u"32767"), VT_I2, I2(32767)), Fails(Text(u"32768"), VT_I2, DISP_E_OVERFLOW),
        Gives(Text(u"-32768"), VT_I2, I2(-32768)), Fails(Text(u"-32768.5000001"), VT_I2, DISP_E_OVERFLOW),
        Gives(Text(u"9223372036854775807"), VT_I8, I8(kI8Max)),
        Fails(Text(u"9223372036854775808"), VT_I8, DISP_E_OVERFLOW),
        Gives(Text(u"-9223372036854775808"), VT_I8, I8(kI8Min)),
        Fails(Text(u"-9223372036854775809"), VT_I8, DISP_E_OVERFLOW),
        Gives(Text(u"9223372036854775806.5"), VT_I8, I8(kI8Max - 1)),
        Fails(Text(u"9223372036854775807.5"), VT_I8, DISP_E_OVERFLOW),
        Gives(Text(u"18446744073709551615"), VT_UI8, UI8(kUI8Max)),
        Fails(Text(u"18446744073709551616"), VT_UI8, DISP_E_OVERFLOW),
        Fails(Text(u"18446744073709551615.5"), VT_UI8, DISP_E_OVERFLOW),
        Fails(Text(u"123456789012345678901"), VT_UI8, DISP_E_OVERFLOW),
        Fails(Text(u"-1"), VT_UI2, DISP_E_OVERFLOW), Fails(Text(u"&H100"), VT_UI1, DISP_E_OVERFLOW),
        Fails(Text(u"&H10000000000000000"), VT_UI8, DISP_E_OVERFLOW),
        Fails(Text(u"1e999999999999999"), VT_I4, DISP_E_OVERFLOW),
        Gives(Text(u"1e-999999999999999"), VT_I4, I4(0)), Fails(Text(u"1e400"), VT_R8, DISP_E_OVERFLOW),
        Fails(Text(u"1e39"), VT_R4, DISP_E_OVERFLOW), Fails(Text(u"-1e39"), VT_R4, DISP_E_OVERFLOW),
        // Not numbers.
        Fails(Text(u""), VT_I4, DISP_E_TYPEMISMATCH), Fails(Text(u"   "), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(NullText(), VT_I4, DISP_E_TYPEMISMATCH), Fails(NullText(), VT_R8, DISP_E_TYPEMISMATCH),
        Fails(Text(u"abc"), VT_I4, DISP_E_TYPEMISMATCH), Fails(Text(u"12abc"), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Text(u"1 2"), VT_I4, DISP_E_TYPEMISMATCH), Fails(Text(u"1,000"), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Text(u"-"), VT_I4, DISP_E_TYPEMISMATCH), Fails(Text(u"."), VT_R8, DISP_E_TYPEMISMATCH),
        Fails(Text(u"- 5"), VT_I4, DISP_E_TYPEMISMATCH), Fails(Text(u"1e"), VT_R8, DISP_E_TYPEMISMATCH),
        Fails(Text(u"1e+"), VT_R8, DISP_E_TYPEMISMATCH), Fails(Text(u"&H"), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Text(u"&HG"), VT_I4, DISP_E_TYPEMISMATCH), Fails(Text(u"-&H1"), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Text(u"True"), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Text(std::u16string_view(u"4\0"
                                       u"2",
                                       3)),
              VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Text(u"\uFF14\uFF12"), VT_I4, DISP_E_TYPEMISMATCH),  // full-width digits
    });
}

// Doubles show at most 15 significant digits: one third gives fifteen 3s, and 123456789012345 just
// fits without an exponent, while 1e15 would need a sixteenth digit and becomes "1E+15". Small
// values switch between 0.0001 and 1e-5, and the exponent has at least two digits. Minus zero
// loses its sign.
TEST(VariantChangeType, NumbersToText) {
    // A float needs fewer digits than a double: R4(0.1) printed to 15 digits would show the
    // float's own error, 0.100000001490116, instead of "0.1".
    CheckAll({
        Gives(I4(-42), VT_BSTR, Text(u"-42")),
        Gives(I1(-5), VT_BSTR, Text(u"-5")),
        Gives(UI1(255), VT_BSTR, Text(u"255")),
        Gives(I8(kI8Min), VT_BSTR, Text(u"-9223372036854775808")),
        Gives(UI8(kUI8Max), VT_BSTR, Text(u"18446744073709551615")),
        Gives(R8(2.5), VT_BSTR, Text(u"2.5")),
        Gives(R8(0.1), VT_BSTR, Text(u"0.1")),
        Gives(R8(-0.0), VT_BSTR, Text(u"0")),
        Gives(R8(1.0 / 3), VT_BSTR, Text(u"0.333333333333333")),
        Gives(R8(123456789012345.0), VT_BSTR, Text(u"123456789012345")),
        Gives(R8(1e15), VT_BSTR, Text(u"1E+15")),
        Gives(R8(1e20), VT_BSTR, Text(u"1E+20")),
        Gives(R8(0.0001), VT_BSTR, Text(u"0.0001")),
        Gives(R8(1e-5), VT_BSTR, Text(u"1E-05")),
        Gives(R8(-1.5e-300), VT_BSTR, Text(u"-1.5E-300")),
        Gives(R4(0.1), VT_BSTR, Text(u"0.1")),
        Gives(R4(1234567.0), VT_BSTR, Text(u"1234567")),
        Gives(Empty(), VT_BSTR, Text(u"")),
    });
}

// True becomes -1 in signed types and reals but the largest value in unsigned ones, although the
// integer -1 overflows there. So a VT_BOOL source cannot simply be treated as a small signed
// integer. Going the other way, anything not exactly zero is true, and that is decided before
// rounding: 0.4 is true although it would round to 0, and NaN is true as well.
TEST(VariantChangeType, TruthValues) {
    // As text, a truth value is "-1" or "0" unless VARIANT_ALPHABOOL asks for words. Reading
    // accepts both words in any letter case with blanks around them, then falls back to numbers.
    // "1e-400" is true here although the same text gives 0 as VT_R8.
    CheckAll({
        Gives(Bool(true), VT_I4, I4(-1)),
        Gives(Bool(true), VT_I2, I2(-1)),
        Gives(Bool(true), VT_I1, I1(-1)),
        Gives(Bool(true), VT_I8, I8(-1)),
        Gives(Bool(false), VT_I4, I4(0)),
        // True is all bits set: the largest value of an unsigned type.
        Gives(Bool(true), VT_UI1, UI1(255)),
        Gives(Bool(true), VT_UI2, UI2(65535)),
        Gives(Bool(true), VT_UI4, UI4(4294967295u)),
        Gives(Bool(true), VT_UI8, UI8(kUI8Max)),
        Gives(Bool(false), VT_UI1, UI1(0)),
        Gives(Bool(true), VT_R8, R8(-1)),
        Gives(Bool(false), VT_R4, R4(0)),
        Gives(RawBool(1), VT_I4, I4(-1)),  // any nonzero is true
        Gives(I4(5), VT_BOOL, Bool(true)),
        Gives(I4(0), VT_BOOL, Bool(false)),
        Gives(UI8(kUI8Max), VT_BOOL, Bool(true)),
        Gives(R8(0.4), VT_BOOL, Bool(true)),  // not rounded first
        Gives(R8(-0.0), VT_BOOL, Bool(false)),
        Gives(R8(kNaN), VT_BOOL, Bool(true)),
        Gives(Empty(), VT_BOOL, Bool(false)),
        Gives(Bool(true), VT_BSTR, Text(u"-1")),
        Gives(Bool(false), VT_BSTR, Text(u"0")),
        Gives(Bool(true), VT_BSTR, Text(u"True"), VARIANT_ALPHABOOL),
        Gives(Bool(false), VT_BSTR, Text(u"False"), VARIANT_ALPHABOOL),
        Gives(Text(u"True"), VT_BOOL, Bool(true)),
        Gives(Text(u"  false "), VT_BOOL, Bool(false)),
        Gives(Text(u"tRuE"), VT_BOOL, Bool(true)),
        Gives(Text(u"FALSE"), VT_BOOL, Bool(false)),
        Gives(Text(u"1"), VT_BOOL, Bool(true)),
        Gives(Text(u"-2.5"), VT_BOOL, Bool(true)),
        Gives(Text(u"0.000"), VT_BOOL, Bool(false)),
        Gives(Text(u"1e-400"), VT_BOOL, Bool(true)),  // read exactly: not zero
        Gives(Text(u"&H0"), VT_BOOL, Bool(false)),
        Fails(Text(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH),
        Fails(Text(u"Truth"), VT_BOOL, DISP_E_TYPEMISMATCH),
        Fails(Text(u""), VT_BOOL, DISP_E_TYPEMISMATCH),
        Fails(NullText(), VT_BOOL, DISP_E_TYPEMISMATCH),
    });
}

// An empty value stands for zero, false or empty text, while a null has no value in any other type
// and can only stay null or be dropped. Nothing else turns into VT_NULL or VT_ERROR, and an error
// code is not treated as a number even though it is stored as one.
TEST(VariantChangeType, EmptyNullAndError) {
    // A null BSTR copied as text must come out null, which == sees through isNullText. The empty
    // text row before the copies shows that no interface target is made from a string either.
    CheckAll({
        Gives(Empty(), VT_I4, I4(0)),
        Gives(Empty(), VT_UI1, UI1(0)),
        Gives(Empty(), VT_R8, R8(0)),
        Gives(Empty(), VT_EMPTY, Empty()),
        Fails(Null(), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Null(), VT_R8, DISP_E_TYPEMISMATCH),
        Fails(Null(), VT_BSTR, DISP_E_TYPEMISMATCH),
        Fails(Null(), VT_BOOL, DISP_E_TYPEMISMATCH),
        Gives(Null(), VT_NULL, Null()),
        Fails(Empty(), VT_NULL, DISP_E_TYPEMISMATCH),
        Fails(I4(0), VT_NULL, DISP_E_TYPEMISMATCH),
        // Every value can be dropped.
        Gives(Null(), VT_EMPTY, Empty()),
        Gives(Text(u"x"), VT_EMPTY, Empty()),
        Gives(I4(3), VT_EMPTY, Empty()),
        Gives(Error(DISP_E_PARAMNOTFOUND), VT_ERROR, Error(DISP_E_PARAMNOTFOUND)),
        Fails(Error(DISP_E_PARAMNOTFOUND), VT_I4, DISP_E_TYPEMISMATCH),
        Fails(Error(DISP_E_PARAMNOTFOUND), VT_BSTR, DISP_E_TYPEMISMATCH),
        Fails(I4(0), VT_ERROR, DISP_E_TYPEMISMATCH),
        Fails(Empty(), VT_DISPATCH, DISP_E_TYPEMISMATCH),
        Fails(Text(u""), VT_UNKNOWN, DISP_E_TYPEMISMATCH),
        Gives(Text(u"copy"), VT_BSTR, Text(u"copy")),
        Gives(NullText(), VT_BSTR, NullText()),
    });
}

// Two failures are kept apart. DISP_E_BADVARTYPE means that the source or target type is not
// handled by the conversion at all; DISP_E_TYPEMISMATCH, used elsewhere, means that a handled type
// has no such value. An unhandled type may still be copied to itself, as VT_DATE to VT_DATE shows,
// so the same-type case has to come before the refusal.
TEST(VariantChangeType, TypesNotConvertedHere) {
    CheckAll({
        Fails(I4(1), VT_VARIANT, DISP_E_BADVARTYPE), Fails(I4(1), VT_BYREF | VT_I4, DISP_E_BADVARTYPE),
        Fails(I4(1), VT_ARRAY | VT_I4, DISP_E_BADVARTYPE), Fails(I4(1), 15, DISP_E_BADVARTYPE),
        Fails(I4(1), VT_VOID, DISP_E_BADVARTYPE), Fails(I4(1), VT_LPWSTR, DISP_E_BADVARTYPE),
        Fails(I4(1), 0x0FFF, DISP_E_BADVARTYPE), Fails(I4(1), VT_CY, DISP_E_BADVARTYPE),
        Fails(I4(1), VT_DATE, DISP_E_BADVARTYPE), Fails(I4(1), VT_DECIMAL, DISP_E_BADVARTYPE),
        Fails(OfType(VT_DATE), VT_I4, DISP_E_BADVARTYPE), Fails(OfType(VT_CY), VT_BSTR, DISP_E_BADVARTYPE),
        Gives(OfType(VT_DATE), VT_DATE, OfType(VT_DATE)), Fails(OfType(15), VT_I4, DISP_E_BADVARTYPE),
        Fails(OfType(VT_VARIANT), VT_I4, DISP_E_BADVARTYPE),
        Fails(OfType(0x1000 | VT_I4), VT_I4, DISP_E_BADVARTYPE),  // vector: not in a VARIANT
    });
}

TEST(VariantChangeType, InterfacesGiveNoValue) {
    CountedDispatch object;
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_DISPATCH;
    // The pointer is stored without adding a reference. The variant only borrows the object and
    // must not be cleared, since that would release a reference it does not own.
    source.pdispVal = &object;
    // No default property is asked for: an object gives a type mismatch for each of these targets,
    // and the destination keeps its number.
    for (VARTYPE target : {VT_I4, VT_R8, VT_BOOL, VT_BSTR, VT_ERROR}) {
        Var dest(kSentinel);
        EXPECT_EQ(VariantChangeType(&dest.v, &source, 0, target), DISP_E_TYPEMISMATCH) << target;
        EXPECT_EQ(ValueOf(dest.v), kSentinel);
    }
    // Back to the object's first reference, so none of the failed conversions kept one.
    EXPECT_EQ(object.References(), 1u);
}

TEST(VariantChangeType, BetweenUnknownAndDispatchByQuery) {
    CountedDispatch object;
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    // Borrowed in the same way as above, so this variant is reassigned later but not cleared.
    unknown.punkVal = object.Unknown();
    VARIANT dest;
    VariantInit(&dest);
    ASSERT_EQ(VariantChangeType(&dest, &unknown, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(dest.vt, VT_DISPATCH);
    EXPECT_EQ(dest.pdispVal, static_cast<IDispatch*>(&object));
    // One reference belongs to the object's owner and one to dest, obtained by the query.
    EXPECT_EQ(object.References(), 2u);
    // Source and destination are the same variant. The query for the new interface has to come
    // before the old pointer is released, and the count ends where it began: one gained, one
    // dropped.
    ASSERT_EQ(VariantChangeType(&dest, &dest, 0, VT_UNKNOWN), S_OK);  // in place
    EXPECT_EQ(dest.vt, VT_UNKNOWN);
    EXPECT_EQ(object.References(), 2u);
    // dest owns its reference, so clearing it brings the count back to 1. It also leaves dest
    // empty for use further down.
    VariantClear(&dest);
    EXPECT_EQ(object.References(), 1u);

    // An object that refuses IDispatch. The query's own failure code is passed on instead of a
    // type mismatch, and the sentinel must survive it.
    CountedDispatch plain(/*answersDispatch=*/false);
    unknown.punkVal = plain.Unknown();
    Var sentinel(kSentinel);
    EXPECT_EQ(VariantChangeType(&sentinel.v, &unknown, 0, VT_DISPATCH), E_NOINTERFACE);
    EXPECT_EQ(ValueOf(sentinel.v), kSentinel);
    EXPECT_EQ(plain.References(), 1u);

    unknown.punkVal = nullptr;  // nothing stays nothing
    // With no object there is nothing to query, so the conversion succeeds and only the type
    // changes.
    ASSERT_EQ(VariantChangeType(&dest, &unknown, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(dest.vt, VT_DISPATCH);
    EXPECT_EQ(dest.pdispVal, nullptr);
}

TEST(VariantChangeType, ByReferenceSources) {
    SHORT i2 = 7;
    double r8 = 2.5;
    BSTR text = SysAllocString(u" 12 ");
    VARIANT inner;
    VariantInit(&inner);
    inner.vt = VT_BSTR;
    // Shares the BSTR with text instead of copying it, so inner is not cleared and the string is
    // freed just once, at the end of the test.
    inner.bstrVal = text;
    LONG i4 = 99;
    VARIANT innerRef;
    VariantInit(&innerRef);
    innerRef.vt = VT_BYREF | VT_I4;
    innerRef.plVal = &i4;
    VARIANT nested;
    VariantInit(&nested);
    // Refers to a variant that holds text. One row then refers to nested itself, which makes a
    // chain of two variant references.
    nested.vt = VT_BYREF | VT_VARIANT;
    nested.pvarVal = &inner;

    // Builds a variant that refers to the caller's variable and owns nothing. That is why these
    // can be copied into the table and dropped without VariantClear. The variables must outlive
    // the table, because every conversion reads through the pointer.
    auto byRef = [](VARTYPE vt, void* p) {
        VARIANT v;
        VariantInit(&v);
        v.vt = static_cast<VARTYPE>(VT_BYREF | vt);
        v.byref = p;
        return v;
    };
    struct ReferenceCase {
        const char* what;
        VARIANT source;
        VARTYPE target;
        HRESULT hr;
        Value expected;
    };
    // One variant reference is followed, and the variant found there may itself be a plain
    // reference: innerRef leads to i4 and gives 99. A second variant reference in the chain is a
    // type mismatch, as is any null pointer. A reference to VT_EMPTY is instead a bad type, even
    // though its pointer is valid.
    const ReferenceCase cases[] = {
        {"short", byRef(VT_I2, &i2), VT_I4, S_OK, I4(7)},
        {"double rounded", byRef(VT_R8, &r8), VT_I2, S_OK, I2(2)},
        {"text", byRef(VT_BSTR, &text), VT_UI1, S_OK, UI1(12)},
        {"text copied", byRef(VT_BSTR, &text), VT_BSTR, S_OK, Text(u" 12 ")},
        {"short as itself", byRef(VT_I2, &i2), VT_I2, S_OK, I2(7)},
        {"variant holding text", byRef(VT_VARIANT, &inner), VT_I4, S_OK, I4(12)},
        {"variant holding a reference", byRef(VT_VARIANT, &innerRef), VT_R8, S_OK, R8(99)},
        {"variant referring to a variant reference",
         byRef(VT_VARIANT, &nested),
         VT_I4,
         DISP_E_TYPEMISMATCH,
         {}},
        {"null short", byRef(VT_I2, nullptr), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"null text", byRef(VT_BSTR, nullptr), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {"null variant", byRef(VT_VARIANT, nullptr), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"reference to empty", byRef(VT_EMPTY, &i2), VT_I4, DISP_E_BADVARTYPE, {}},
    };
    for (const ReferenceCase& c : cases) {
        Var dest(kSentinel);
        EXPECT_EQ(VariantChangeType(&dest.v, &c.source, 0, c.target), c.hr) << c.what;
        EXPECT_EQ(ValueOf(dest.v), SUCCEEDED(c.hr) ? c.expected : kSentinel) << c.what;
        if (dest.v.vt == VT_BSTR) {
            // If the destination shared the pointer, its destructor and the SysFreeString at the
            // end would both free the same string.
            EXPECT_NE(dest.v.bstrVal, text) << c.what << ": a copy of its own";
        }
    }
    // Reading through a reference must not write back: the double is still 2.5 although it was
    // converted to 2.
    EXPECT_EQ(i2, 7);
    EXPECT_EQ(r8, 2.5);
    // Freed only after the loop, since the table refers to this string both directly and through
    // inner.
    SysFreeString(text);
}

TEST(VariantChangeType, InPlace) {
    {
        Var v(Text(u"42"));  // the text is freed when replaced (the sanitizers check)
        // The same variant is read and replaced. The number has to be taken from the text before
        // the text is freed, and the type may change only once the conversion has succeeded.
        ASSERT_EQ(VariantChangeType(&v.v, &v.v, 0, VT_I4), S_OK);
        EXPECT_EQ(ValueOf(v.v), I4(42));
        ASSERT_EQ(VariantChangeType(&v.v, &v.v, 0, VT_BSTR), S_OK);
        EXPECT_EQ(ValueOf(v.v), Text(u"42"));
    }
    {
        Var v(Text(u"not a number"));
        // A failure in place must leave the string allocated and readable, because Var frees it
        // afterwards.
        EXPECT_EQ(VariantChangeType(&v.v, &v.v, 0, VT_I4), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(ValueOf(v.v), Text(u"not a number"));
    }
    {
        Var v(I4(70000));
        // 70000 is above 32767. The old type and number both stay, not a truncated VT_I2.
        EXPECT_EQ(VariantChangeType(&v.v, &v.v, 0, VT_I2), DISP_E_OVERFLOW);
        EXPECT_EQ(ValueOf(v.v), I4(70000));
    }
    {
        // A reference turned into its value in place: what it refers to is left alone.
        BSTR text = SysAllocString(u"3.5");
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BYREF | VT_BSTR;
        v.pbstrVal = &text;
        // The variant refers to the string without owning it, so replacing it must not free the
        // string. "3.5" is a tie and goes to the even 4.
        ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
        EXPECT_EQ(ValueOf(v), I4(4));
        // Reads the string after the conversion to show that it is still allocated. v now holds a
        // plain number and needs no clearing.
        EXPECT_EQ(SysStringLen(text), 3u);
        SysFreeString(text);
    }
    {
        // The destination refers-to the source's storage: replaced only after the value is read.
        Var holder(Text(u"8"));
        VARIANT ref;
        VariantInit(&ref);
        ref.vt = VT_BYREF | VT_VARIANT;
        ref.pvarVal = &holder.v;
        // Source and destination are different variants, so comparing their addresses does not
        // reveal the overlap. Clearing the destination first would free the "8" that ref leads to.
        ASSERT_EQ(VariantChangeType(&holder.v, &ref, 0, VT_UI2), S_OK);
        EXPECT_EQ(ValueOf(holder.v), UI2(8));
    }
}

TEST(VariantChangeType, BadArgumentsAndLocaleForm) {
    Var v(I4(1));
    // Either variant may be the missing one, and both give the same code.
    EXPECT_EQ(VariantChangeType(nullptr, &v.v, 0, VT_I2), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(&v.v, nullptr, 0, VT_I2), E_INVALIDARG);
    // The locale does not change the text: a point, English truth words.
    Var real(R8(1.25));
    Var dest(Empty());
    // German writes 1,25 with a comma, so a conversion that followed the locale would show up in
    // both directions: writing 1.25 as text and reading it back.
    constexpr LCID kGerman = 0x0407;
    ASSERT_EQ(VariantChangeTypeEx(&dest.v, &real.v, kGerman, 0, VT_BSTR), S_OK);
    EXPECT_EQ(ValueOf(dest.v), Text(u"1.25"));
    Var text(Text(u"1.25"));
    ASSERT_EQ(VariantChangeTypeEx(&dest.v, &text.v, kGerman, 0, VT_R8), S_OK);
    EXPECT_EQ(ValueOf(dest.v), R8(1.25));
}

}  // namespace
