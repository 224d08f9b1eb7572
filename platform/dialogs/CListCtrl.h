// CListCtrl: the system's handle on a list view of a dialog, bound with DDX_Control. Each call is
// the list view message it names (ControlMessages.h) sent to the bound window.
#pragma once

#include "platform/core/CString.h"
#include "platform/dialogs/ControlMessages.h"
#include "platform/loop/CWnd.h"

class CListCtrl : public CWnd {
public:
    // A column at nCol (after the last one when beyond), nWidth pixels wide (-1: 0). nSubItem is
    // not looked at: a column's texts go by its position. The column's index, or -1.
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    int InsertColumn(int nCol, const LVCOLUMNA* pColumn);
    // A row at nItem (after the last one when beyond) with the text of column 0; its index, or -1.
    int InsertItem(int nItem, LPCSTR lpszItem);
    // FALSE for a row that does not exist, or a column other than 0 that does not.
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;  // empty for a row or column that does not exist
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    int GetItemCount() const;
    BOOL DeleteAllItems();
};
