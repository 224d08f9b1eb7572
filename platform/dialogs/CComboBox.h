// CComboBox: the system's handle on a combo box of a dialog, bound with DDX_Control. Each call is
// the combo box message of the same name (ControlMessages.h) sent to the bound window.
#pragma once

#include "platform/core/CString.h"
#include "platform/loop/CWnd.h"

class CComboBox : public CWnd {
public:
    int AddString(LPCSTR lpszString);  // the new entry's index
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;       // CB_ERR (-1) for none
    int SetCurSel(int nSelect);  // CB_ERR for an index outside the entries, which leaves none chosen
    // The entry's text into a buffer of at least GetLBTextLen + 1 bytes; its length, or CB_ERR.
    int GetLBText(int nIndex, LPSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;  // empty for an index outside the entries
    int GetLBTextLen(int nIndex) const;
};
