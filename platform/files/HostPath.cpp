#include "platform/files/HostPath.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files/FolderListing.h"
#include "platform/files/detail/FileNameCompare.h"

namespace zplat {
namespace {

bool IsAsciiLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

std::string DriveRoot() {
    const char* pszRoot = std::getenv(kDriveRootSetting);
    std::string root = pszRoot != nullptr && *pszRoot != '\0' ? pszRoot : "/";
    if (root.back() != '/') root += '/';
    return root;
}

std::vector<std::string_view> SplitParts(std::string_view rest) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !IsPathSeparator(rest[end])) ++end;
        const std::string_view part = rest.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// The name under which part exists in the folder at prefix ("" for the current directory):
// part itself when it exists as written, else its only or first entry differing in case.
// Nothing when the folder holds no such entry or can't be looked into.
std::optional<std::string> FindPart(const std::string& prefix, std::string_view part) {
    const std::string exact = prefix + std::string(part);
    struct stat info {};
    if (lstat(exact.c_str(), &info) == 0) return std::string(part);
    if (errno != ENOENT) return std::nullopt;
    const auto candidates = ListFolder(prefix.empty() ? "." : prefix,
                                       [part](std::string_view name) { return SameFileName(name, part); });
    if (!candidates || candidates->empty()) return std::nullopt;
    return candidates->front().strName;
}

}  // namespace

std::optional<std::string> MapHostPath(std::string_view windowsPath) {
    const auto nothing = [] {
        errno = ENOENT;
        return std::nullopt;
    };
    if (windowsPath.empty()) return nothing();
    if (windowsPath.size() >= 2 && IsPathSeparator(windowsPath[0]) && IsPathSeparator(windowsPath[1]))
        return nothing();

    std::string mapped;
    std::string_view rest = windowsPath;
    bool bKeepBelowRoot = false;
    if (windowsPath.size() >= 2 && IsAsciiLetter(windowsPath[0]) && windowsPath[1] == ':') {
        if (windowsPath.size() == 2 || !IsPathSeparator(windowsPath[2])) return nothing();
        mapped = DriveRoot();
        rest.remove_prefix(3);
        bKeepBelowRoot = true;
    } else if (IsPathSeparator(windowsPath[0])) {
        mapped = "/";
        rest.remove_prefix(1);
    }
    if (rest.find(':') != std::string_view::npos) return nothing();

    // Below the drive's folder, how many parts down the path is; ".." at 0 stays there, as
    // it stays at a drive's root.
    int nDepth = 0;
    bool bFinding = true;
    for (const std::string_view part : SplitParts(rest)) {
        if (part == "..") {
            if (bKeepBelowRoot && nDepth == 0) continue;
            if (nDepth > 0) --nDepth;
            mapped += "../";
            continue;
        }
        ++nDepth;
        std::optional<std::string> found;
        if (bFinding) found = FindPart(mapped, part);
        if (found) {
            mapped += *found;
        } else {
            // Nothing below a missing part exists: the rest keeps the case given.
            bFinding = false;
            mapped += part;
        }
        mapped += '/';
    }

    if (mapped.empty()) return std::string(IsPathSeparator(windowsPath.back()) ? "./" : ".");
    const bool bRootOnly = mapped == "/" || (bKeepBelowRoot && mapped == DriveRoot());
    if (!bRootOnly && !IsPathSeparator(windowsPath.back())) mapped.pop_back();
    return mapped;
}

}  // namespace zplat
