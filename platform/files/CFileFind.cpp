/*
 * Searches a folder through a list taken once. FindFile splits the pattern into folder and name,
 * keeps the matching entries and works out the root shown in paths; FindNextFile then only moves
 * an index along that list. The getters read the entry through Current, so they give empty or
 * FALSE results until FindNextFile has been called.
 */
#include "platform/files/CFileFind.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/HostPath.h"
#include "platform/files/detail/FileNamePattern.h"

namespace {

std::string WithBackslashes(std::string_view path) {
    std::string result(path);
    for (char& ch : result)
        if (ch == '/') ch = '\\';
    return result;
}

// A colon in second place is enough, so "C:maps\" counts as absolute too and gets no current
// directory in front.
bool IsAbsolute(std::string_view windowsPath) {
    return (!windowsPath.empty() && zplat::IsPathSeparator(windowsPath[0])) ||
           (windowsPath.size() >= 2 && windowsPath[1] == ':');
}

// The folder part as GetFilePath shows it: absolute, "\"-separated, ending with one "\".
std::string RootOf(std::string_view folderPart) {
    std::string root;
    if (!IsAbsolute(folderPart)) {
        // With "/srv/app" as current directory, "maps/" becomes "\srv\app\maps\". If getcwd fails,
        // for instance because the path does not fit the buffer, the root stays relative.
        std::string current(4096, '\0');
        if (getcwd(current.data(), current.size()) != nullptr) {
            current.resize(current.find('\0'));
            root = WithBackslashes(current);
            if (root.back() != '\\') root += '\\';
        }
    }
    root += WithBackslashes(folderPart);
    if (!root.empty() && root.back() != '\\') root += '\\';
    return root;
}

}  // namespace

BOOL CFileFind::FindFile(LPCSTR pstrName) {
    // Done before any check, so a failed search leaves no entries of the one before.
    Close();
    const std::string_view pattern = pstrName != nullptr ? pstrName : "*.*";
    // Walks back to just after the last separator: "data/maps\*.txt" splits into "data/maps\" and
    // "*.txt". Without a separator the folder part is empty and "." is listed.
    std::size_t nameStart = pattern.size();
    while (nameStart > 0 && !zplat::IsPathSeparator(pattern[nameStart - 1])) --nameStart;
    const std::string_view folderPart = pattern.substr(0, nameStart);
    const std::string_view namePattern = pattern.substr(nameStart);
    // A pattern ending in a separator has no name to match. "C:*.txt" has no separator, so its
    // colon falls in the name part and it is refused.
    if (namePattern.empty() || namePattern.find(':') != std::string_view::npos ||
        zplat::HasWildcards(folderPart)) {
        errno = ENOENT;
        return FALSE;
    }
    const std::optional<std::string> folder =
        folderPart.empty() ? std::string(".") : zplat::MapHostPath(folderPart);
    if (!folder) return FALSE;
    auto entries = zplat::ListFolder(*folder, [namePattern](std::string_view name) {
        return zplat::MatchesFileNamePattern(namePattern, name);
    });
    if (!entries) return FALSE;
    if (entries->empty()) {
        errno = ENOENT;
        return FALSE;
    }
    m_entries = std::move(*entries);
    m_strRoot = CString(RootOf(folderPart));
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    // With three entries the calls give TRUE, TRUE, FALSE; later calls stop here and leave the
    // third current.
    if (m_nNext >= m_entries.size()) return FALSE;
    ++m_nNext;
    m_bHasCurrent = true;
    return m_nNext < m_entries.size() ? TRUE : FALSE;
}

void CFileFind::Close() {
    m_entries.clear();
    m_strRoot.Empty();
    m_nNext = 0;
    m_bHasCurrent = false;
}

const zplat::FolderEntry* CFileFind::Current() const {
    // m_nNext stands one past the current entry. The flag is set only after an increment, so the
    // subtraction can't go below zero.
    return m_bHasCurrent ? &m_entries[m_nNext - 1] : nullptr;
}

CString CFileFind::GetFilePath() const {
    const zplat::FolderEntry* pEntry = Current();
    return pEntry != nullptr ? m_strRoot + CString(pEntry->strName) : CString();
}

CString CFileFind::GetFileName() const {
    const zplat::FolderEntry* pEntry = Current();
    return pEntry != nullptr ? CString(pEntry->strName) : CString();
}

CString CFileFind::GetFileTitle() const {
    const zplat::FolderEntry* pEntry = Current();
    if (pEntry == nullptr) return CString();
    const std::string& name = pEntry->strName;
    // "a.b.txt" gives "a.b" and ".profile" gives an empty title. Without a dot rfind returns npos,
    // and substr then takes the whole name.
    return CString(std::string_view(name).substr(0, name.rfind('.')));
}

BOOL CFileFind::IsDots() const {
    const zplat::FolderEntry* pEntry = Current();
    return pEntry != nullptr && (pEntry->strName == "." || pEntry->strName == "..") ? TRUE : FALSE;
}

BOOL CFileFind::IsDirectory() const {
    return MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
}

// A mask of 0 matches no entry.
BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    const zplat::FolderEntry* pEntry = Current();
    return pEntry != nullptr && (pEntry->dwAttributes & dwMask) != 0 ? TRUE : FALSE;
}
