// The one place where a Windows-form path from the host becomes a path of the host file system.
//   - "\" and "/" both separate folders; repeated separators count as one, "." parts drop out.
//   - A drive ("C:\...", any letter, either case) stands for the folder named by the setting
//     ZARN_DRIVE_ROOT, "/" when it is unset or empty; every drive maps to that one folder, and
//     ".." never climbs above it. A drive without a separator after it ("C:name") names nothing.
//   - A path without a drive is taken as it is: relative to the current directory, or from "/"
//     when it starts with a separator, so Linux paths pass through unchanged.
//   - ".." is left for the host file system to resolve, as it resolves any path.
//   - Names are found without regard to case: a part that does not exist as written stands for
//     the entry of its folder that differs only in case, the first in listing order when there
//     are several (FileNameCompare.h); one that exists as written is taken as written. A part
//     with no such entry, and everything after it, keeps the case given, so new files and
//     folders are made with the caller's case.
//   - UNC and device paths (two separators at the start) and a ":" anywhere but after the drive
//     letter name nothing here.
// A trailing separator is kept, so a path that ends in one names a folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zplat {

// The environment setting that names the folder standing for every drive letter.
inline constexpr char kDriveRootSetting[] = "ZARN_DRIVE_ROOT";

// The host file system's path for windowsPath, or nothing (errno ENOENT) when it names nothing
// here. The setting is read at each call.
std::optional<std::string> MapHostPath(std::string_view windowsPath);

inline bool IsPathSeparator(char ch) {
    return ch == '\\' || ch == '/';
}

}  // namespace zplat
