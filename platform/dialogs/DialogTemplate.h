// A dialog's template as data: its frame, its font, its size in dialog units and its controls.
// Templates belong to whoever owns the dialog; they are registered by id (DialogTemplateRegistry.h)
// and a CDialog builds its window from the one registered under its id.
#pragma once

#include <string>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/dialogs/ControlStyles.h"

// The id of a control that nothing looks up (labels, frames).
inline constexpr int IDC_STATIC = -1;

namespace zplat {

enum class DialogItemKind {
    PushButton,
    DefPushButton,    // the button Enter presses
    AutoRadioButton,  // checking one clears the others of its group
    GroupBox,         // a titled frame around other controls
    Static,           // a text
    Icon,             // an icon resource
    Edit,             // one line, or several with ES_MULTILINE
    ComboBox,         // a drop-down list with an edit field (CBS_DROPDOWN)
    ListView,         // a list in report view (LVS_REPORT): columns with a header, one row per item
};

struct DialogItem {
    int nId = IDC_STATIC;
    DialogItemKind kind = DialogItemKind::Static;
    // The kind's own styles (ES_..., CBS_..., LVS_...) and WS_TABSTOP, WS_GROUP, WS_BORDER,
    // WS_VSCROLL, WS_HSCROLL. Every control is created as a visible child.
    DWORD dwStyle = 0;
    std::string strText;  // Windows-1252
    // Place and size in dialog units.
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    int nIcon = 0;  // for DialogItemKind::Icon, the icon resource shown
};

struct DialogTemplate {
    UINT nId = 0;
    std::string strCaption;
    std::string strFontName;
    WORD wPointSize = 8;
    // Place (for a top-level dialog, on the screen) and the size of the client area, in dialog units.
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    // WS_POPUP or WS_CHILD, WS_VISIBLE (shown as soon as it is created), WS_CAPTION, WS_SYSMENU
    // (with a close box), WS_THICKFRAME (the user may resize it), DS_MODALFRAME.
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;            // WS_EX_TOOLWINDOW
    std::vector<DialogItem> items;  // in creation order, which is also the order of tab stops
};

}  // namespace zplat
