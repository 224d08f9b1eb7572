// GUIDs as text: the braced form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", written in upper case
// and read strictly (exactly 38 characters, hex digits of either case, braces and dashes in place).
// The registry keys classes by this form.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/ComBase.h"
#include "platform/com/Guid.h"

// Characters of the braced form with its terminating zero.
inline constexpr int kGuidTextSize = 39;

// Writes the braced form and its zero into lpsz; the characters written, zero included (39), or
// 0 when cchMax is too small (nothing is written then).
int StringFromGUID2(const GUID& rguid, LPOLESTR lpsz, int cchMax);
// *lplpsz receives the braced form in a block of the task allocator (free it with
// CoTaskMemFree); E_INVALIDARG for a null lplpsz, E_OUTOFMEMORY when the block cannot be had.
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
// Reads the braced form. E_INVALIDARG for a null argument, CO_E_CLASSSTRING for any other text;
// on failure the result is the null GUID.
HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid);

namespace zplat {

// The same forms in narrow text, for the registry store.
std::string GuidToString(const GUID& guid);
// False (and guid the null GUID) for anything but the braced form.
bool GuidFromString(std::string_view text, GUID& guid);

}  // namespace zplat
