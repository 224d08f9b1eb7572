// How processes share one error log file (the default path is one per user, so every host of a
// user writes the same file): whoever writes or rotates holds a write lock on the file, and
// first makes sure that the path still names the file it holds, opening the path again when it
// does not. So no process writes into a file that another has rotated away or removed, and the
// size that decides rotation is the file's own, whoever wrote it. Internal to the error log.
#pragma once

#include <sys/stat.h>

namespace zarn {

// Waits for the write lock on the whole file fd is open on. The lock is the process's: its
// other threads do not wait for it (the log's writer lock orders them), a child made by fork
// does. False when the file system has no locks; the caller goes on without.
bool LockLogFile(int fd) noexcept;
void UnlockLogFile(int fd) noexcept;

// Whether pszPath still names the open file: false once the file was renamed or removed under
// the path, or another took its place. When the path cannot be looked at for another reason,
// the open file is taken to be still the log.
bool PathNamesFile(const char* pszPath, const struct stat& openFile) noexcept;

}  // namespace zarn
