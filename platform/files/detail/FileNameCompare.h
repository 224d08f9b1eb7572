// How file names compare, as the Windows file system compares them: without regard to the case
// of ASCII and Windows-1252 letters. Names are the bytes stored on disk, read as Windows-1252.
#pragma once

#include <string_view>

namespace zplat {

// True when the two names differ at most in letter case.
bool SameFileName(std::string_view a, std::string_view b);

// The listing order of a folder: "." and ".." first, then every other name by its bytes folded
// to upper case through the Windows-1252 table, names that fold alike by their bytes unfolded
// ("A.desc" before "a.desc"). A strict weak order in which only equal names tie.
bool FileNameBefore(std::string_view a, std::string_view b);

}  // namespace zplat
