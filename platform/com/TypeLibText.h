// A loaded type library as IDL text, read only through ITypeLib and ITypeInfo, so a tool can
// print any library a module hands out, ours or another's.
#pragma once

#include <string>

#include "platform/com/TypeInfo.h"

namespace zplat {

// The library's attributes, then each type in library order: dispinterfaces and interfaces with
// their methods, coclasses with their implemented interfaces. UTF-8. Empty for a null library;
// a part the library does not answer is left out. Parameter default values are not shown.
std::string TypeLibAsIdl(ITypeLib* pTypeLib);

}  // namespace zplat
