// The C run-time's folder calls, on Windows-form paths (HostPath.h). Each returns 0, or -1 with
// errno set: EINVAL for a null path, ENOENT for a path that names nothing here, else what the
// host file system says (ENOENT, ENOTDIR, EEXIST, EACCES, ...).
#pragma once

// Makes the folder the process's current directory: for every thread, and for every relative
// path that follows. A caller that only wants to know whether the folder exists still moves
// the whole process there.
int _chdir(const char* dirname);

// Makes the last folder of the path, with the case given; the folders above must exist. A
// folder or file of the same name in another case counts as existing (EEXIST).
int _mkdir(const char* dirname);
