// A small module of the tests: it answers, from its own code, what its module state says, so that
// the tests see one module's state apart from the program's.
#include "platform/com/ModuleState.h"

extern "C" HINSTANCE ProbeInstanceHandle() {
    return AfxGetInstanceHandle();
}

extern "C" AFX_MODULE_STATE* ProbeStaticState() {
    return AfxGetStaticModuleState();
}

// The state the platform sees as current while the probe serves a call under its own state.
extern "C" AFX_MODULE_STATE* ProbeCurrentStateWhileServing() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetModuleState();
}
