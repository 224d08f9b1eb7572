// printf formatting into a std::string with the conversions of the Windows C library, made safe
// for formats that arrive at run time: every conversion takes exactly the argument its letters
// name, a refused one included, so the arguments after it stay in step; nothing is ever written
// through an argument.
//
// What each conversion takes (types of this platform: long is 64 bits, wchar_t 32):
//   d i u o x X     int; hh and h cut it to 8 or 16 bits; l long; ll long long; j intmax_t;
//                   z size_t; t ptrdiff_t; I32 a 32-bit and I64 a 64-bit integer; I (no digits)
//                   a pointer-sized integer
//   c hc hC         a char, promoted to int
//   C lc lC wc wC   a wide character, promoted to int (wint_t)
//   s hs hS         const char*
//   S ls lS ws wS   const wchar_t*: the host's wide type, so 32-bit units here
//   e E f F g G a A double (also with l); with L long double
//   p               a pointer, printed as 16 upper-case hex digits without a prefix
//   n               a pointer, taken and ignored: the count is never stored
//   %%              nothing; prints '%'
// A '*' width or precision takes an int first; a negative width aligns left, a negative
// precision is none.
//
// Wide characters become bytes as in the Windows C library's default locale, whatever the
// process's locale: a code from 1 to 255 gives the byte of that value, any other code nothing.
// A wide character (C, lc, ...) is a 16-bit unit as in the Windows C library: only the low 16
// bits of the promoted int count, so 0x10041 prints 'A' and -1 nothing. A wide text's units are
// the host's 32-bit wchar_t and count whole (U+10041 gives nothing). A wide character with no byte is not
// padded either; in a wide text it is left out, and width and precision count the bytes given.
// A code of 0 gives a zero byte, which ends a CString as "%c" of 0 does. A null text, narrow or
// wide, prints "(null)", cut to the precision.
//
// Flags: '-' aligns any conversion left; '+' and ' ' apply to d, i and the floating ones; '#' to
// o, x, X and the floating ones; '0' to the integers and the floating ones. Elsewhere they are
// ignored, as is a precision on c and p.
//
// Refused: an unknown letter (%k, %Z, the '$' of a positional %1$d), a length that does not fit
// its letter (%I128d, %Ld, %hf, %lp) and a width or precision above 1048576. A refused
// conversion is printed as written and still takes one argument: a double for a floating
// letter, nothing for '%', one integer or pointer otherwise. A format that ends inside a
// conversion prints that rest as written.
#pragma once

#include <cstdarg>
#include <string>

namespace zplat {

// A null format gives the empty text. The caller's va_list is read through a copy.
std::string FormatPrintf(const char* fmt, va_list args);

}  // namespace zplat
