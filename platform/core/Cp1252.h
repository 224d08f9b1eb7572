// Letter case of the Windows-1252 code page, the byte encoding of every CString. Bytes that are
// not letters, or letters with no partner in the code page, map to themselves.
#pragma once

namespace zplat {

unsigned char Cp1252Upper(unsigned char ch);
unsigned char Cp1252Lower(unsigned char ch);

}  // namespace zplat
