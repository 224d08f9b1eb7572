// One reading of a folder of the host file system: the entries a caller keeps, each with its
// attributes, in listing order (FileNameCompare.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

namespace zplat {

struct FolderEntry {
    std::string strName;  // as stored on disk
    DWORD dwAttributes;   // FileAttributes.h; a link counts as what it points to
};

// The entries of the folder at hostPath whose names keep accepts, sorted. An entry whose kind
// can't be learned (it went away, or the folder may be read but not entered) is left out.
// Nothing, with errno set, when the folder can't be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& hostPath,
                                                   const std::function<bool(std::string_view)>& keep);

}  // namespace zplat
