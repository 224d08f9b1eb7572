// The type library a module keeps as its "TYPELIB" resource, served through ITypeLib as the
// platform serves it to hosts, and printed as IDL text.
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

namespace zarn_oleview {

struct TypeLibListing {
    bool bListed = false;
    std::string strText;  // the IDL when listed, else why not
};

// Nothing of the library stays alive after the call, so the module may be unloaded then.
TypeLibListing TypeLibAsText(HMODULE hModule, UINT nId);

}  // namespace zarn_oleview
