// Compiled into every module and program that uses module states (the static library
// zarn_module_state), never into the platform: each copy is hidden in its module and answers for it.
#include "platform/com/ModuleState.h"

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    // Made on first use, which may come from a static initialiser of the module while the loader
    // is still loading it; the module is known to the loader by then.
    static AFX_MODULE_STATE s_state =
        zplat::MakeModuleState(reinterpret_cast<const void*>(&AfxGetStaticModuleState));
    return &s_state;
}
