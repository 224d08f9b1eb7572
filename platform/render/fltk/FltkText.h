// Text between the system's Windows-1252 bytes and FLTK's UTF-8, and a field's line breaks
// between the system's "\r\n" and FLTK's "\n".
#pragma once

#include <string>
#include <string_view>

namespace zplat {

std::string Utf8FromCp1252(std::string_view text);
// A character the code page does not have becomes '?'; a byte that is no UTF-8 is taken as the
// code page's byte of that value.
std::string Cp1252FromUtf8(std::string_view utf8);

// A field's text as FLTK edits it: UTF-8, each "\r\n" a "\n".
std::string FieldFromCp1252(std::string_view text);
// A field's text as the system keeps it: Windows-1252, each "\n" a "\r\n".
std::string Cp1252FromField(std::string_view utf8);

}  // namespace zplat
