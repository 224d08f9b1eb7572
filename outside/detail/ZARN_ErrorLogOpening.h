// Opening the error log's file: only a regular file is taken (an existing one, or one created
// for the log), and nothing waits on the way, so that a FIFO or a device named as the log can
// neither hang the host nor take its entries. A refusal is said in one line on standard error.
// Internal to the error log (ZARN_ErrorLog.h).
#pragma once

#include <string>

namespace zarn {

// Opens pszPath for appending, creating a regular file when nothing is there; a symbolic link
// is followed. Returns the descriptor (close-on-exec, blocking), or -1 after writing the line
// "zarn error log: <path> ...; no error log is written" to standard error. Allocates nothing.
int OpenErrorLogFile(const char* pszPath) noexcept;

// The path of the file that the symbolic link strPath names, so that the log rotates beside
// that file; strPath itself when it is no link, or when it no longer names the open file fd.
std::string FileBehindLink(const std::string& strPath, int fd);

}  // namespace zarn
