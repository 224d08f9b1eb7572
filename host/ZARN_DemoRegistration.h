// Making sure the registry names the module the host means to drive: the control's class is
// registered through the module's own DllRegisterServer (as zarn-regsvr does) when the registry
// does not name it, or names another file for it.
#pragma once

#include <optional>
#include <string>

#include "platform/com/ComBase.h"

enum class EZARN_DemoRegistration {
    AlreadyRegistered,  // the registry named this module; nothing was written
    Registered,         // DllRegisterServer ran and succeeded
    Failed,
};

struct ZARN_DemoRegistrationResult {
    EZARN_DemoRegistration eOutcome = EZARN_DemoRegistration::Failed;
    HRESULT hr = S_OK;
    std::string strModulePath;  // the module's full path
    std::string strWasAt;       // the file the registry named before, "" for none
    std::string strError;       // for people, on failure
    // The module as loaded to register it, or null; the caller frees it once done with the
    // control, so that the module is not unloaded and loaded again in between.
    HMODULE hModule = nullptr;
};

// The file the registry names for the control's class (CLSIDFromProgID, then the class's
// InprocServer32 default value); nothing when the class is not registered.
std::optional<std::string> ZARN_DemoRegisteredModule();

// The registry of RegistryPath() (ZARN_REGISTRY) is used. A registered path counts as this
// module when it names the same file as strModule (links and other spellings included).
ZARN_DemoRegistrationResult ZARN_DemoEnsureRegistered(const std::string& strModule);

// "already", "registered", "failed".
const char* ZARN_DemoRegistrationName(EZARN_DemoRegistration eOutcome);
