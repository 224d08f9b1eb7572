// CFileFind: a search of one folder for the names that match a pattern (FileNamePattern.h).
// FindFile reads the folder once, in listing order (FileNameCompare.h): "." and "..", when the
// pattern matches them, then the names by their letters without regard to case. Entries made or
// removed after FindFile do not change the search. An entry whose kind can't be learned is left
// out. No entry is current until the first FindNextFile; the usual loop sees each entry once:
//     BOOL bMore = find.FindFile(pattern);
//     while (bMore) { bMore = find.FindNextFile(); ...the current entry... }
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FolderListing.h"

class CFileFind : public CObject {
public:
    CFileFind() = default;
    ~CFileFind() override = default;

    // Starts a search; the wildcards may stand only in the last part of the Windows-form
    // pattern, whose folder part is mapped as HostPath.h says. Null means "*.*" in the current
    // directory. TRUE when at least one entry matches; FALSE (errno set) when none does, the
    // folder is missing, is no folder or can't be read, or the pattern names nothing here.
    // Ends any search this object had.
    BOOL FindFile(LPCSTR pstrName = nullptr);
    // Makes the next entry current. TRUE while more entries follow it; FALSE when it is the
    // last, and from then on, with the last entry staying current.
    BOOL FindNextFile();
    void Close();

    // The current entry; with none, empty texts and FALSE.
    // The pattern's folder part with "\" separators, made absolute from the current directory
    // of FindFile when it was relative, then "\" and the entry's name: "C:\App\Templates\a.desc".
    CString GetFilePath() const;
    CString GetFileName() const;   // the name as stored on disk
    CString GetFileTitle() const;  // the name up to its last ".", the whole name without one
    BOOL IsDots() const;           // the entry "." or ".."
    BOOL IsDirectory() const;
    BOOL MatchesMask(DWORD dwMask) const;  // some bit of the mask is among the attributes

private:
    const zplat::FolderEntry* Current() const;

    std::vector<zplat::FolderEntry> m_entries;
    CString m_strRoot;  // the folder part of GetFilePath, ending with "\"
    std::size_t m_nNext = 0;
    bool m_bHasCurrent = false;
};
