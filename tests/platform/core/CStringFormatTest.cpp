// CString::Format: each conversion pulls its own argument type, so mixed argument lists stay
// aligned; null texts, "%n" and malformed conversions are handled without touching memory.
#include <gtest/gtest.h>

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/CString.h"

namespace {

// The attribute makes the compiler check each call's arguments against its format string:
// parameter 1 is the format and the checked arguments begin at parameter 2. It sits on a
// declaration of its own because GCC does not accept an attribute in this place on a definition.
CString Formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
CString Formatted(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    CString text;
    text.FormatV(fmt, args);
    // A list begun with va_start must be ended in the same function, so this comes before the
    // return; the result is already held in text and no longer needs the list.
    va_end(args);
    return text;
}

// For formats the compiler rightly refuses to check: malformed ones, "%n", a null format, and
// the wide conversions "%S" and "%C" that the system's formatter takes as Windows does, which
// ISO C++ does not have (g++ refuses them under -Wpedantic).
CString Unchecked(const char* fmt, ...) {
    // The body repeats that of Formatted because variable arguments cannot be handed from one
    // "..." function to another; only a va_list can be passed on.
    va_list args;
    va_start(args, fmt);
    CString text;
    text.FormatV(fmt, args);
    va_end(args);
    return text;
}

// One row of a table. Each result is a CString held by value, so it outlives the call that made
// it, and the whole table is formatted before the first row is compared.
struct Case {
    const char* what;
    CString actual;
    const char* expected;
};

// Takes a half-open range, so tables of different lengths can share it. EXPECT rather than ASSERT
// lets the rows after a mismatch still be checked, with the row's label naming the one that
// failed. The comparison stops at the first zero byte, so a test that cares about length checks
// GetLength itself.
void ExpectAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) EXPECT_STREQ(c->actual, c->expected) << c->what;
}

TEST(CStringFormat, Integers) {
    // Precision sets the least number of digits and width the whole field: -7 under "%8.3d"
    // becomes -007, then four blanks fill it to 8. A negative star width means left alignment, so
    // -4 acts as "%-4d". The short lengths keep the low bits: 300 - 256 = 44, 263 - 256 = 7, 70000
    // - 65536 = 4464. The alternate form puts no prefix on zero, hence "0" for "%#X".
    const Case cases[] = {
        {"widths", Formatted("%d|%5d|%-5d|%05d", 42, 42, 42, 42), "42|   42|42   |00042"},
        {"signs", Formatted("%+d|% d|%+d", 5, 5, -5), "+5| 5|-5"},
        {"precision", Formatted("%.3d|%8.3d", 7, -7), "007|    -007"},
        {"star width", Formatted("%*d|%-*d|", 4, 7, 4, 7), "   7|7   |"},
        {"negative star width", Formatted("%*d|", -4, 7), "7   |"},
        {"star precision", Formatted("%.*d", 3, 5), "005"},
        {"int limits", Formatted("%d %d", INT_MIN, INT_MAX), "-2147483648 2147483647"},
        {"long long", Formatted("%lld %llu", LLONG_MIN, ULLONG_MAX),
         "-9223372036854775808 18446744073709551615"},
        {"long", Formatted("%ld %lu", -5L, 5UL), "-5 5"},
        // The promoted int is cut to the length the conversion names.
        {"char length", Unchecked("%hhd %hhu", 300, 263), "44 7"},
        {"short length", Unchecked("%hd %hu", 70000, 65537), "4464 1"},
        {"size and friends", Formatted("%zu %jd %td", std::size_t{9}, std::intmax_t{-8}, std::ptrdiff_t{-7}),
         "9 -8 -7"},
        {"bases", Formatted("%u %x %X %o", 4294967295U, 255U, 255U, 8U), "4294967295 ff FF 10"},
        {"alternate", Formatted("%#x %#o %#X", 255U, 8U, 0U), "0xff 010 0"},
    };
    ExpectAll(cases, cases + std::size(cases));
}

TEST(CStringFormat, FieldWiderThanAnyInternalBuffer) {
    // The value 2.0 with 250 decimals takes 252 characters, so 48 blanks follow it in its field.
    // The total is 300 + 1 + 300 + 1 = 602.
    const CString wide = Formatted("%300d|%-300.250f|", 1, 2.0);
    // Stops the test on a wrong length, since the slices below rely on these positions: the first
    // field fills 0 to 299, its bar is at 300 and the second field starts at 301.
    ASSERT_EQ(wide.GetLength(), 602);
    EXPECT_EQ(wide.Left(300), CString(' ', 299) + '1');
    EXPECT_EQ(wide.Mid(301, 6), CString("2.0000"));
    EXPECT_EQ(wide.Right(1), CString("|"));
}

TEST(CStringFormat, FloatingPoint) {
    // A negative star precision counts as none given, which brings back the default of six
    // decimals. The sign is part of a zero-padded width: -1.5 under "%08.2f" is -0001.50, eight
    // characters in all. "%g" turns to exponent form once the exponent reaches the precision, 6 by
    // default, so 1e20 does and 100 does not.
    const Case cases[] = {
        {"fixed", Formatted("%f|%.2f|%8.3f|%-8.1f|", 3.14159, 3.14159, 3.14159, 2.0),
         "3.141590|3.14|   3.142|2.0     |"},
        {"star precision", Formatted("%.*f", 2, 1.005e3), "1005.00"},
        {"negative star precision is none", Formatted("%.*f", -1, 1.5), "1.500000"},
        {"exponent", Formatted("%e %E", 12345.678, 0.00012), "1.234568e+04 1.200000E-04"},
        {"general", Formatted("%g %G %g", 0.0001, 1e20, 100.0), "0.0001 1E+20 100"},
        {"hex float", Formatted("%a %A", 1.0, 0.5), "0x1p+0 0X1P-1"},
        {"long double", Formatted("%Lf %.1Le", 1.5L, 25.0L), "1.500000 2.5e+01"},
        {"l is double", Formatted("%lf", 0.25), "0.250000"},
        {"infinities", Formatted("%f %F %f", INFINITY, INFINITY, -INFINITY), "inf INF -inf"},
        {"signs and zeros", Formatted("%+.1f|% .1f|%08.2f", 1.0, 1.0, -1.5), "+1.0| 1.0|-0001.50"},
    };
    ExpectAll(cases, cases + std::size(cases));
}

// The value at the end of each row is the witness: if an earlier conversion pulled the wrong type
// or number of arguments, that last one would read something else. In the star row two ints are
// taken before the double, then the text.
TEST(CStringFormat, MixedArgumentsStayAligned) {
    int object = 0;
    const Case cases[] = {
        {"int long long double text char", Formatted("%d %lld %.2f %s %c", 1, 2LL, 3.0, "four", '5'),
         "1 2 3.00 four 5"},
        {"double between integers", Formatted("%hhd %f %lld %d", static_cast<signed char>(1), 2.5, 3LL, 4),
         "1 2.500000 3 4"},
        {"pointer after double", Formatted("%.1f %p %d", 0.5, static_cast<void*>(nullptr), 9),
         "0.5 0000000000000000 9"},
        {"long double then int", Formatted("%.1Lf %d", 1.5L, 7), "1.5 7"},
        {"star then value", Formatted("%*.*f|%s", 7, 2, 1.0, "x"), "   1.00|x"},
    };
    ExpectAll(cases, cases + std::size(cases));
    // The address differs from run to run, so the expected text is built here, as 16 upper-case
    // hexadecimal digits padded with zeros. The variable object lends only its address.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%016" PRIXPTR, reinterpret_cast<std::uintptr_t>(&object));
    EXPECT_STREQ(Formatted("%p", static_cast<void*>(&object)), expected);
}

TEST(CStringFormat, Texts) {
    const char* const null = nullptr;
    // There is no closing zero, so "%.2s" must stop at its precision and not look for an end
    // beyond the two bytes.
    const char unterminated[2] = {'a', 'b'};
    std::string longText(1000, 'z');
    // A null text is replaced by "(null)" and then treated like other text: width 8 adds two
    // blanks to its six characters, and precision 3 cuts it to "(nu". The wide character 0x110100
    // has the low 16 bits 0x0100, which is 256 and so past the last code that gives a byte.
    const Case cases[] = {
        {"null", Unchecked("%s", null), "(null)"},
        {"null with width", Unchecked("[%8s]", null), "[  (null)]"},
        {"null left aligned", Unchecked("[%-8s]", null), "[(null)  ]"},
        {"null with precision", Unchecked("[%.3s]", null), "[(nu]"},
        {"text", Formatted("[%s|%5s|%-5s|%.2s]", "abc", "abc", "abc", "abc"), "[abc|  abc|abc  |ab]"},
        {"precision past the end", Formatted("[%.9s]", "abc"), "[abc]"},
        {"precision on unterminated bytes", Formatted("[%.2s]", unterminated), "[ab]"},
        {"star precision", Formatted("[%.*s]", 1, "abc"), "[a]"},
        {"char", Formatted("[%c|%3c|%-3c]", 'x', 'y', 'z'), "[x|  y|z  ]"},
        {"zero char ends the text", Formatted("a%cb", 0), "a"},
        {"percent", Formatted("100%% %d%%", 5), "100% 5%"},
        {"wide char", Formatted("[%lc|%3lc]", static_cast<wint_t>(L'A'), static_cast<wint_t>(L'B')),
         "[A|  B]"},
        {"invalid wide char gives nothing", Formatted("[%lc]", static_cast<wint_t>(0x110100)), "[]"},
        {"wide text", Formatted("[%ls|%.2ls]", L"wide", L"wide"), "[wide|wi]"},
        {"null wide text", Unchecked("[%ls]", static_cast<const wchar_t*>(nullptr)), "[(null)]"},
    };
    ExpectAll(cases, cases + std::size(cases));
    EXPECT_EQ(Formatted("%s", longText.c_str()).GetLength(), 1000);
}

TEST(CStringFormat, CountConversionWritesNothing) {
    // Both counters start at -1, a value that no count of characters could have, so a write of any
    // count would show.
    int count = -1;
    long long longCount = -1;
    EXPECT_STREQ(Unchecked("ab%ncd", &count), "abcd");
    EXPECT_EQ(count, -1);
    // The skipped conversions must still take their pointers. If "%lln" left its own in the list,
    // "%d" would print part of an address instead of 5, and "%s" would be given the wrong argument
    // too.
    EXPECT_STREQ(Unchecked("%lln%d|%n%s", &longCount, 5, &count, "x"), "5|x");
    EXPECT_EQ(longCount, -1);
    EXPECT_EQ(count, -1);
}

TEST(CStringFormat, MalformedConversionsStandAsWritten) {
    // A conversion cut off by the end of the format has no letter to say what type to pull, and
    // these calls pass no argument for it. The last two rows differ: the conversion is carried out
    // and only the flag without meaning for its letter is dropped, so "%05s" pads with blanks.
    const Case cases[] = {
        {"null format", Unchecked(nullptr), ""},
        {"percent at the end", Unchecked("abc%"), "abc%"},
        {"width at the end", Unchecked("abc%5"), "abc%5"},
        {"length at the end", Unchecked("abc%I64"), "abc%I64"},
        {"alternate on decimal ignored", Unchecked("%#d", 5), "5"},
        {"zero pad on text ignored", Unchecked("%05s", "ab"), "   ab"},
    };
    ExpectAll(cases, cases + std::size(cases));
}

// Each refused conversion is printed as written and still takes one argument, so the conversions
// after it read their own: a double for a floating letter, one integer or pointer otherwise.
TEST(CStringFormat, RefusedConversionsTakeTheirArgument) {
    // The largest width accepted is 1048576, so 1048577 is the first one refused, and 1 << 21 is
    // twice the limit. When the excess comes from a star, the star's int is taken as well as the
    // value: "%*d" uses up both 1 << 21 and 7 before "%s" reads its text. "%l%" takes nothing,
    // because a percent sign has no argument.
    const Case cases[] = {
        {"unknown letter", Unchecked("%y %d", 1, 5), "%y 5"},
        {"unknown letter before text", Unchecked("%k %s %d", 1, "x", 5), "%k x 5"},
        {"unknown integer size", Unchecked("%I128d %s %d", 1LL, "x", 5), "%I128d x 5"},
        {"odd integer size", Unchecked("%I3d %s", 1, "x"), "%I3d x"},
        {"counted string", Unchecked("%Z %s", static_cast<const void*>("s"), "x"), "%Z x"},
        {"length on pointer", Unchecked("%lp %s", static_cast<const void*>("s"), "x"), "%lp x"},
        {"long double on integer", Unchecked("%Ld %s", 5, "x"), "%Ld x"},
        {"size on text", Unchecked("%I64s %s", "a", "x"), "%I64s x"},
        {"short on floating", Unchecked("%hf %.1f %s", 1.5, 2.5, "x"), "%hf 2.5 x"},
        {"positional", Unchecked("%1$d %d", 1, 5), "%1$d 5"},
        {"length on percent takes nothing", Unchecked("%l% %d", 5), "%l% 5"},
        {"huge width", Unchecked("%99999999999d %s %d", 1, "x", 5), "%99999999999d x 5"},
        {"width past the limit", Unchecked("%1048577d %s", 1, "x"), "%1048577d x"},
        {"huge precision on floating", Unchecked("%.99999999999f %.1f", 1.0, 2.5), "%.99999999999f 2.5"},
        {"huge 64-bit width", Unchecked("%99999999999I64d %s", 1LL, "x"), "%99999999999I64d x"},
        {"star width past the limit", Unchecked("%*d %s", 1 << 21, 7, "x"), "%*d x"},
        {"star precision past the limit", Unchecked("%.*s|%s", 1 << 21, "a", "b"), "%.*s|b"},
    };
    ExpectAll(cases, cases + std::size(cases));
}

TEST(CStringFormat, WidthAtTheLimitIsKept) {
    // Counterpart of the refused width 1048577: one less is still carried out. The field of
    // 1048576 characters and the bar give 1048577, with the 7 in the field's last place.
    const CString wide = Formatted("%1048576d|", 7);
    ASSERT_EQ(wide.GetLength(), 1048577);
    EXPECT_EQ(wide.Right(2), CString("7|"));
}

TEST(CStringFormat, WindowsSizesAndTextKinds) {
    // 2 to the power 40 has 32 zero bits at its low end, so a conversion that kept only 32 bits
    // would print 0 instead of 1099511627776.
    const std::int64_t big = std::int64_t{1} << 40;
    // "%S" and "%C" without a prefix take wide arguments here; h makes either letter case narrow,
    // while w and l make it wide. The width in "%08I64d" adds nothing, since the negative number
    // already has 14 characters. "%I64n" is given a null pointer, which it must take from the list
    // without writing through it.
    const Case cases[] = {
        {"64-bit signed", Unchecked("%I64d|%I64i", INT64_MIN, INT64_MAX),
         "-9223372036854775808|9223372036854775807"},
        {"64-bit unsigned", Unchecked("%I64u|%I64o", UINT64_MAX, std::uint64_t{8}),
         "18446744073709551615|10"},
        {"64-bit hex",
         Unchecked("%I64x|%I64X|%#I64x", std::uint64_t{0x123456789ABCDEF0}, std::uint64_t{0x123456789ABCDEF0},
                   std::uint64_t{255}),
         "123456789abcdef0|123456789ABCDEF0|0xff"},
        {"64-bit then text", Unchecked("%I64d %s %d", big, "next", 3), "1099511627776 next 3"},
        {"64-bit flags",
         Unchecked("%+I64d|% I64d|%08I64d|%-6I64d|%.3I64u", big, big, -big, std::int64_t{5},
                   std::uint64_t{7}),
         "+1099511627776| 1099511627776|-1099511627776|5     |007"},
        {"32-bit", Unchecked("%I32d %I32u %I32x %s", -5, -1, 255, "x"), "-5 4294967295 ff x"},
        {"pointer-sized", Unchecked("%Id %Iu %IX %s", std::ptrdiff_t{-3}, SIZE_MAX, std::size_t{0xABC}, "x"),
         "-3 18446744073709551615 ABC x"},
        {"64-bit count", Unchecked("%I64n%s", static_cast<std::int64_t*>(nullptr), "x"), "x"},
        {"wide text in a narrow format", Unchecked("[%S|%5S|%-5S|%.2S]", L"wide", L"ab", L"ab", L"wide"),
         "[wide|   ab|ab   |wi]"},
        {"null wide text",
         Unchecked("[%S|%.3S]", static_cast<const wchar_t*>(nullptr), static_cast<const wchar_t*>(nullptr)),
         "[(null)|(nu]"},
        {"wide char in a narrow format",
         Unchecked("[%C|%3C]", static_cast<wint_t>(L'A'), static_cast<wint_t>(L'B')), "[A|  B]"},
        {"narrow by h", Unchecked("[%hs|%hS|%hc|%hC|%4hs]", "ab", "cd", 'e', 'f', "g"), "[ab|cd|e|f|   g]"},
        {"null narrow by h", Unchecked("[%hs]", static_cast<const char*>(nullptr)), "[(null)]"},
        {"wide by w",
         Unchecked("[%ws|%wS|%wc|%wC]", L"ab", L"cd", static_cast<wint_t>(L'e'), static_cast<wint_t>(L'f')),
         "[ab|cd|e|f]"},
        {"wide by l on capitals", Unchecked("[%lS|%lC]", L"ab", static_cast<wint_t>(L'c')), "[ab|c]"},
        {"text after wide ones", Unchecked("%S %C %s %d", L"w", static_cast<wint_t>(L'c'), "x", 5),
         "w c x 5"},
    };
    ExpectAll(cases, cases + std::size(cases));
}

TEST(CStringFormat, PointerIsSixteenUpperCaseDigits) {
    // Made from a plain number to give a known text, and only printed, never read through. Its ten
    // digits get six leading zeros, and a width of 20 then adds four blanks.
    const auto* address = reinterpret_cast<const void*>(std::uintptr_t{0x1234ABCDEF});
    const Case cases[] = {
        {"null", Formatted("%p", static_cast<const void*>(nullptr)), "0000000000000000"},
        {"upper case", Formatted("%p", address), "0000001234ABCDEF"},
        {"width", Formatted("[%20p]", address), "[    0000001234ABCDEF]"},
        {"left", Formatted("[%-20p]", address), "[0000001234ABCDEF    ]"},
        {"other flags ignored", Unchecked("[%#+ 0p]", address), "[0000001234ABCDEF]"},
        {"then text", Formatted("%p %s", address, "x"), "0000001234ABCDEF x"},
    };
    ExpectAll(cases, cases + std::size(cases));
}

// Wide characters become bytes by their code, whatever the process's locale: 1 to 255 give the
// byte of that value, other codes nothing (the euro sign U+20AC gives nothing, though Windows-1252
// has a byte for it). A zero ends the text as "%c" of zero does.
TEST(CStringFormat, WideCharactersByTheirCode) {
    // 0x141 and -191 both end in the byte 0x41, so cutting them down to one byte would wrongly
    // give "A". Only c, a, f, 0xE9 and the exclamation mark have codes from 1 to 255, so five
    // bytes come out; the final 0 ends the array.
    const wchar_t mixed[] = {L'c', L'a', L'f', 0xE9, 0x20AC, 0x141, 0x1F600, static_cast<wchar_t>(-191),
                             L'!', 0};
    // The code is cut to its low 16 bits before the range is checked: 0x10041 becomes 0x41 and
    // prints "A", 0x10000 becomes zero and ends the text, and -1 becomes 0xFFFF and gives nothing.
    // A single character that gives nothing gets no padding either, whereas a wide text whose
    // characters all vanish is still padded to its width, hence three blanks for "%3ls".
    const Case cases[] = {
        {"ascii", Formatted("%lc ", static_cast<wint_t>(65)), "A "},
        {"one", Formatted("[%lc]", static_cast<wint_t>(1)), "[\x01]"},
        {"latin byte", Formatted("[%lc]", static_cast<wint_t>(0xE9)), "[\xE9]"},
        {"byte 0x80", Formatted("[%lc]", static_cast<wint_t>(0x80)), "[\x80]"},
        {"byte 0xFF", Unchecked("[%C]", static_cast<wint_t>(0xFF)), "[\xFF]"},
        {"256 gives nothing", Formatted("%lc ", static_cast<wint_t>(0x100)), " "},
        {"euro gives nothing", Formatted("[%lc]", static_cast<wint_t>(0x20AC)), "[]"},
        {"0x141 is not A", Formatted("[%lc]", static_cast<wint_t>(0x141)), "[]"},
        {"only the low 16 bits count", Unchecked("[%lc|%C]", static_cast<wint_t>(0x10041), 0x200E9),
         "[A|\xE9]"},
        {"low 16 bits zero end the text", Formatted("[%lc ]", static_cast<wint_t>(0x10000)), "["},
        {"minus one", Formatted("[%lc]", static_cast<wint_t>(-1)), "[]"},
        {"nothing is not padded", Formatted("[%5lc]", static_cast<wint_t>(0x20AC)), "[]"},
        {"byte is padded", Formatted("[%3lc|%-3lc]", static_cast<wint_t>(0xE9), static_cast<wint_t>(0xE9)),
         "[  \xE9|\xE9  ]"},
        {"zero ends the text", Formatted("a%lc b", static_cast<wint_t>(0)), "a"},
        {"text", Formatted("[%ls]", mixed), "[caf\xE9!]"},
        {"text in a narrow format", Unchecked("[%S]", mixed), "[caf\xE9!]"},
        {"precision counts bytes", Formatted("[%.4ls]", mixed), "[caf\xE9]"},
        {"width counts bytes", Formatted("[%7ls]", mixed), "[  caf\xE9!]"},
        {"text of nothing", Formatted("[%3ls]", L"\u20AC"), "[   ]"},
    };
    ExpectAll(cases, cases + std::size(cases));
}

// Passes one list to FormatV twice without starting it again in between. This works only if
// FormatV reads from a copy, because a va_list that a callee has read from with va_arg may not be
// read again by the caller.
CString FormatTwice(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    CString first;
    first.FormatV(fmt, args);
    CString second;
    second.FormatV(fmt, args);
    va_end(args);
    return first + "/" + second;
}

TEST(CStringFormat, FormatVLeavesTheCallersListAsItWas) {
    // The same text on both sides of the slash shows that the second call began again at the first
    // argument.
    EXPECT_STREQ(FormatTwice("%d-%s", 1, "a"), "1-a/1-a");
}

TEST(CStringFormat, FormatReplacesTheText) {
    CString text("previous long content that must disappear");
    // "previous " is nine characters long, so Mid(9, 4) is "long". The temporary it returns lives
    // until the end of the statement, which keeps the pointer valid throughout the call.
    text.Format("%s", text.Mid(9, 4).GetString());
    EXPECT_STREQ(text, "long");
    // Both arguments point into the very text that is being replaced, so the result must be
    // complete before the old characters are overwritten or released.
    text.Format("%s+%s", text.GetString(), text.GetString());
    EXPECT_STREQ(text, "long+long");
}

}  // namespace
