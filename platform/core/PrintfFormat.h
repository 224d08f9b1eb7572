// printf formatting into a std::string, one conversion at a time, so that a null "%s" prints
// "(null)", "%n" writes nothing and a malformed conversion is printed as it stands.
#pragma once

#include <cstdarg>
#include <string>

namespace zplat {

// A null format gives the empty text. The caller's va_list is read through a copy.
std::string FormatPrintf(const char* fmt, va_list args);

}  // namespace zplat
