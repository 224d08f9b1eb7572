// Finding the host's description templates: every plain file matching
// "<APPPATH>\Templates\*.desc", read whole, in the order the folder listing gives them.
#pragma once

#include <vector>

#include "platform/core/CString.h"

class CZARN_OleWndEx;

namespace zarn {

struct ZARN_Template {
    CString strName;  // the file name without its last extension
    CString strText;  // the file's bytes up to its first zero byte, line ends unchanged
};

// A template file larger than this is skipped like one that can't be opened: a description is
// a few kilobytes, and the whole file is read into memory and into a dialog's text field.
inline constexpr unsigned long long kMaxTemplateBytes = 16ull * 1024 * 1024;

// The templates the host offers. No common tools, no answer for "APPPATH", no "Templates"
// folder or no matching file give none; a file that can't be opened (or is too large) is left
// out. Folders and "." / ".." are passed over. Nothing is reported.
std::vector<ZARN_Template> LoadTemplates(CZARN_OleWndEx* pCommonTools);

}  // namespace zarn
