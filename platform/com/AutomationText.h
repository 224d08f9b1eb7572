// Text at the dispatch surface: automation strings (UTF-16 BSTR) to and from the system's 8-bit
// Windows-1252 text. The system's texts end at their first zero, so a zero character or byte
// ends the converted text too.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/core/CString.h"

namespace zplat {

// The text up to its first zero character (null is ""). A character Windows-1252 cannot hold
// becomes "?", a surrogate pair (one character) a single "?", a lone surrogate "?". Throws
// std::bad_alloc when memory runs out, as every CString does.
CString AnsiFromBstr(BSTR bstr);

// A new BSTR the caller frees with SysFreeString, with every byte as its Unicode character
// (0x80-0x9F included; the five bytes the code page leaves undefined become U+0081, U+008D,
// U+008F, U+0090 and U+009D). Null text gives an empty (non-null) BSTR, so null means only
// that memory ran out. The length form reads at most cch bytes, ending at a zero byte.
BSTR BstrFromAnsi(const char* psz);
BSTR BstrFromAnsi(const char* pch, UINT cch);

}  // namespace zplat
