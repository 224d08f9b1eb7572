// The module's start at load and its end at unload, without any call by the host. This object is
// linked last into the module (control/CMakeLists.txt), so its initialiser is the module's last:
// the registered messages, the dialog templates, the class factories and theApp exist before
// InitInstance runs. Its end is registered after all of theirs, so ExitInstance runs first at
// unload (dlclose) and at process exit, before any of them is destroyed. The unit tests link the
// control's objects without this one: nothing opens the error log when they load.
#include "platform/com/ModuleLifetime.h"
#include "platform/com/ModuleState.h"

// Named so that the module's tests can find it in the module's table of initialisers.
extern "C" __attribute__((constructor, visibility("hidden"))) void ZarnModuleStart() {
    static zplat::ModuleLifetime s_lifetime(AfxGetStaticModuleState());
}
