// Texts of a module shown on a terminal: its Windows-1252 bytes as quoted UTF-8, with escapes for
// what a terminal would not show, so every byte stays visible and nothing reaches the terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace zarn_oleview {

// The text between double quotes. Each byte of the code page becomes its character in UTF-8;
// `"` and `\` are escaped, line ends and tabs read \n, \r, \t, and the other control bytes, the
// five bytes Windows-1252 leaves undefined and (for bWindows1252 false, a text of another code
// page) every byte from 0x80 up read \xHH.
std::string QuotedText(std::string_view text, bool bWindows1252 = true);
// A text of the module that may be absent (null): quoted, or "(none)".
std::string QuotedText(const char* psz, bool bWindows1252 = true);

}  // namespace zarn_oleview
