// BSTR: automation text, UTF-16 with its byte length in the four bytes before the first
// character and a zero character after the last, so it may itself hold zero characters. A null
// BSTR is the empty text. The functions have C linkage: hosts written in C call them too
// (zarn/zarn_com.h).
#pragma once

#include "platform/com/ComBase.h"

using BSTR = OLECHAR*;

extern "C" {
// Each returns null when memory runs out (or, for the ByteLen form, the length is too large).
// A null source with a length gives that many zero characters.
BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
BSTR SysAllocStringByteLen(LPCSTR psz, UINT cb);
// Replace *pbstr by a new copy; FALSE (and *pbstr unchanged) when memory runs out.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* pch, UINT cch);
// Frees a BSTR of this family; null is ignored.
void SysFreeString(BSTR bstr);
// Characters (byte length / 2, rounded down) and bytes; 0 for null.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);
}  // extern "C"
