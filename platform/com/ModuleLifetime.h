// ModuleLifetime: the run of a module's module object from the module's load to its unload. A
// module makes one from its last static initialiser, so that everything the module constructs at
// load (registered messages, dialog templates, class factories) exists before InitInstance, and,
// destroyed first of the module's objects, it runs ExitInstance before any of them goes.
#pragma once

#include "platform/com/ModuleState.h"

namespace zplat {

class ModuleLifetime {
public:
    // Runs InitInstance of the state's module object under that state. When it fails (FALSE or an
    // exception), ExitInstance runs at once, as for a module whose start fails, and not again
    // later: the module stays loaded, but m_bStarted stays false. Does nothing without a module
    // object.
    explicit ModuleLifetime(AFX_MODULE_STATE* pModuleState);
    // Runs ExitInstance under the module's state when InitInstance succeeded.
    ~ModuleLifetime();
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;

private:
    AFX_MODULE_STATE* m_pModuleState;
};

}  // namespace zplat
