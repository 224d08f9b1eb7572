// CReplacingStdioFile: a CStdioFile that replaces the file it names whole or not at all. Open
// leaves the named file (the target) as it is and makes a fresh temporary file next to it;
// WriteString writes there, in text or binary mode as CStdioFile does; Close puts the temporary
// file in the target's place with one rename. The target therefore holds either its earlier
// bytes or exactly the bytes written, and it is never opened for writing: nothing is written
// anywhere but into a regular file of the target's folder that this object made itself.
//
// Open (the flags need modeCreate and modeWrite; modeNoTruncate, modeRead and modeReadWrite are
// refused with EINVAL; typeText and typeBinary as for CStdioFile, the share flags change nothing):
//   - The folder part of the path is found as for CFile (HostPath.h); links above the target
//     are followed, as any path's are. A missing folder fails (ENOENT), as does a path that
//     names nothing here.
//   - The target may be absent or a regular file. Anything else at its name is refused with
//     EACCES before any file is made: a symbolic link (wherever it points, dangling or not), a
//     folder, a pipe, a device, a socket; a path ending in a separator names a folder.
//   - A regular target must be one the process may write (it is opened for writing to learn
//     that, and left unchanged): a read-only target stays as it is, and Open fails with the
//     error that opening it gave (EACCES), as CFile's Open would.
//   - The folder must be one the process may write (EACCES otherwise, EROFS on a file system
//     mounted read-only), even where the target itself could be written.
//   - The temporary file is made exclusively (never an existing entry, never through a link) in
//     the target's folder, named "." + the target's name + "." + eight random letters and digits
//     + ".tmp" (the target's name cut short where the whole would pass 255 bytes). A new target
//     gets the usual rights (0666 less the umask); a replaced one keeps its permission bits (read,
//     write and execute of owner, group and others; set-user-ID, set-group-ID and sticky are not
//     carried over). The file that replaces it is the process's own, so its owner becomes the
//     process's user; other hard links of the earlier file keep the earlier bytes, since only
//     the name is replaced, never the file written.
//   - A file already open in this object is given up first, as by Abort.
//
// Commit (and Close, which is Commit without its result): when every write went in, the
// temporary file's bytes are flushed to the disk (fsync), so that a power cut after the rename
// leaves the new bytes rather than an empty file, and the temporary file is renamed over the
// target, unless the target's name meanwhile holds anything but a regular file (EACCES). Any
// failure (a write that did not go in whole, EFBIG at the file-size limit included, the flush,
// the closing, the rename) removes the temporary file and leaves the target as it was. The
// folder itself is not flushed: a power cut right after Close may bring the earlier file back.
// Commit returns TRUE when the target holds the bytes written, FALSE with errno set otherwise
// (EBADF when no file is open); either way the object holds no file afterwards.
//
// Abort, and the destructor of an object still open: the temporary file is removed and the
// target stays as it was, so a file object that goes out of scope without Close (an exception)
// changes nothing. Only a process that ends between Open and Close (SIGKILL, a crash) leaves
// its temporary file behind; that file never replaces anything.
#pragma once

#include <string>

#include "platform/files/CStdioFile.h"

class CReplacingStdioFile : public CStdioFile {
public:
    CReplacingStdioFile() = default;
    ~CReplacingStdioFile() override;  // aborts
    CReplacingStdioFile(const CReplacingStdioFile&) = delete;
    CReplacingStdioFile& operator=(const CReplacingStdioFile&) = delete;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags) override;
    void Close() override;  // commits
    BOOL Commit();
    void Abort();

private:
    int m_nFolderFd = -1;
    std::string m_strTarget;     // the target's name in its folder
    std::string m_strTemporary;  // the temporary file's name in that folder
};
