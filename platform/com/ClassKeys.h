// The registry keys of a class: CLSID\{clsid} holds its type name, and its subkey InprocServer32
// the full path of the module that serves it (its default value) and the threading model. Every
// writer and reader of those keys names them here.
#pragma once

#include <string>

#include "platform/com/Guid.h"
#include "platform/com/GuidText.h"

namespace zplat {

// "CLSID\{clsid}", the class's key.
inline std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

// "CLSID\{clsid}\InprocServer32", the key of the module that serves the class.
inline std::string InprocServerKey(REFCLSID clsid) {
    return ClassKey(clsid) + "\\InprocServer32";
}

}  // namespace zplat
