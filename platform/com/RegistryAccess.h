// The class registry as a program reads it: one value of a key, and why the latest registry call
// of the thread failed (a read here, or a registration that a module's DllRegisterServer wrote).
// The keys are those of HKEY_CLASSES_ROOT ("CLSID\{...}\InprocServer32"), each with named text
// values ("" is the key's default value); the file is the one RegistryPath() names.
//   - Key paths separate their names with "\"; a name is never empty. Keys and value names are
//     found without regard to ASCII case.
//   - ReadRegistryValue returns S_OK, E_INVALIDARG for a malformed key path or name,
//     E_OUTOFMEMORY, or REGDB_E_READREGDB when opening or reading fails; LastRegistryError()
//     tells why, e.g. that another connection holds the database locked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/ComBase.h"

namespace zplat {

// Why the latest failing registry call of this thread failed.
enum class RegistryFailure {
    None,         // the latest call succeeded (or its result alone says why not)
    NoPath,       // neither ZARN_REGISTRY, XDG_DATA_HOME nor HOME names a file
    CannotOpen,   // the file or its folders cannot be made or opened (a folder at its place, say)
    NotRegistry,  // a file that is not a database, or a database that is not a registry
    NewerSchema,  // a registry written by a newer version of this layer
    Corrupt,      // the database is damaged
    Busy,         // another connection holds the database locked (longer than the busy timeout)
    OutOfMemory,  // (E_OUTOFMEMORY)
    Rejected,     // the database refused the change (a constraint or trigger of its own)
    ReadOnly,     // the file (or its folder) cannot be written by this process
    NoSpace,      // a file of the registry cannot grow: a full disk or the file-size limit
    Broken,       // an earlier failure undid the enclosing transaction; it only rolls back now
    BadName,      // a malformed key path or value name (E_INVALIDARG)
    NotOpen,      // a call on a store that is not open (E_UNEXPECTED)
    Other,
};
struct RegistryError {
    RegistryFailure failure = RegistryFailure::None;
    std::string text;  // for people: what failed, the file and the database's own message
};
const RegistryError& LastRegistryError();
// Forgets this thread's latest failure, so that a caller who runs something else that uses the
// registry (a module's DllRegisterServer) can tell afterwards whether the registry failed in it.
void ClearLastRegistryError();

// How long a call waits for another connection's lock before it fails as Busy: 2000 ms unless
// set, never more than 5000 ms. Connections opened afterwards use the new value (tests set 0 so
// that a lock fails a call at once).
void SetRegistryBusyTimeout(int milliseconds);

// Reads one value from the registry of RegistryPath() without creating it: S_OK and no text when
// the registry file, the key or the value does not exist. Joins this thread's open registry
// transaction on that file, if any, so a registration can read what it wrote.
HRESULT ReadRegistryValue(std::string_view key, std::string_view name, std::optional<std::string>& text);

}  // namespace zplat
