// CZARN_TerminalDialogKeys: the keys of a modal dialog in the terminal, done as the user's actions
// through the dialog driver: Tab and Shift-Tab move the focus along the tab stops, characters
// go into the focused field (the first after the focus came replaces its text, as a field whose
// text the focus selected), Backspace takes the last one off, Up and Down choose in a combo box's
// drop-down or move along a radio group, Space presses the focused button, Enter is the dialog's
// Enter and Esc its Escape.
#pragma once

#include "host/terminal/ZARN_TerminalKey.h"
#include "platform/core/WinTypes.h"

class CDialog;

class CZARN_TerminalDialogKeys {
public:
    // False for a key that does nothing in the dialog as it is.
    bool Apply(CDialog& dialog, const ZARN_TerminalKey& key);

private:
    bool MoveFocus(CDialog& dialog, int nStep);
    bool TypeInto(CDialog& dialog, int nId, const ZARN_TerminalKey& key);

    HWND m_hTypedInto = nullptr;  // the field typed into since the focus last came to it
};
