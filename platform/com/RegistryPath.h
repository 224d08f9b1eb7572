// Where the per-user class registry lives: the file named by ZARN_REGISTRY, else
// $XDG_DATA_HOME/zarn/registry.db, else $HOME/.local/share/zarn/registry.db.
#pragma once

#include <optional>
#include <string>

namespace zplat {

// The environment setting that names the registry file.
inline constexpr char kRegistrySetting[] = "ZARN_REGISTRY";

// The registry file's path, read from the environment at each call; nothing when neither setting
// names one. Empty settings count as unset, and so does an XDG_DATA_HOME that is not absolute
// (the base directory rules ignore such a value). HOME falls back to the user's entry in the
// password database.
std::optional<std::string> RegistryPath();

// Makes the missing folders above path with mode 0700 (folders that exist keep their mode);
// false, with errno set, when one cannot be made.
bool MakeRegistryFolders(const std::string& path);

}  // namespace zplat
