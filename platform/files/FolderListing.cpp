/*
 * Reads a folder once, asks keep about each name, looks up the kind of the names it accepts and
 * sorts them with FileNameBefore. A failed lookup drops one entry, while a failed read discards
 * the whole list.
 */
#include "platform/files/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/files/FileAttributes.h"
#include "platform/files/detail/FileNameCompare.h"

namespace zplat {
namespace {

struct CloseFolder {
    void operator()(DIR* pFolder) const { closedir(pFolder); }
};

std::optional<DWORD> AttributesOf(int folderFd, const char* pszName) {
    struct stat info {};
    // A link is what it points to; a dangling one is still an entry, a plain one.
    if (fstatat(folderFd, pszName, &info, 0) != 0 &&
        fstatat(folderFd, pszName, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& hostPath,
                                                   const std::function<bool(std::string_view)>& keep) {
    std::unique_ptr<DIR, CloseFolder> folder(opendir(hostPath.c_str()));
    if (!folder) return std::nullopt;
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on an error, and only an error sets errno, so
        // errno must be zero before each call.
        errno = 0;
        const dirent* pEntry = readdir(folder.get());
        if (pEntry == nullptr) {
            if (errno != 0) return std::nullopt;
            break;
        }
        // keep sees "." and ".." too, and runs first so that rejected names cost no lookup.
        if (!keep(pEntry->d_name)) continue;
        // The descriptor belongs to the open folder stream, which closes it.
        if (const std::optional<DWORD> attributes = AttributesOf(dirfd(folder.get()), pEntry->d_name))
            entries.push_back({pEntry->d_name, *attributes});
    }
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return FileNameBefore(a.strName, b.strName);
    });
    return entries;
}

}  // namespace zplat
