/*
 * Packs arguments into list view structures and sends them to the bound window. The rows, columns
 * and texts stay in the control. Reading a text as a CString is the one call that may take several
 * messages, since it has to find a large enough buffer by trying.
 */
#include "platform/dialogs/CListCtrl.h"

#include <vector>

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    // The structure's text pointer is not const because the same type also serves for reading;
    // here the text is input.
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    if (nWidth != -1) {
        // Without LVCF_WIDTH in the mask, cx does not count as given.
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    return InsertColumn(nCol, &column);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMNA* pColumn) {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol),
                                           reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    // The row travels in wParam, so item.iItem stays 0; only the column is taken from the
    // structure.
    return ::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem),
                          reinterpret_cast<LPARAM>(&item)) != 0
               ? TRUE
               : FALSE;
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem),
                                           reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // The message gives no length: a buffer that comes back full may have cut the text.
    std::vector<char> buffer(256);
    for (;;) {
        const int nCopied = GetItemText(nItem, nSubItem, buffer.data(), static_cast<int>(buffer.size()));
        // With 256 bytes, up to 254 copied characters prove that the text fitted. A count of 255
        // may be an exact fit or a cut text, so the read is repeated with 512.
        if (nCopied < static_cast<int>(buffer.size()) - 1) return CString(buffer.data(), nCopied);
        buffer.resize(buffer.size() * 2);
    }
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

BOOL CListCtrl::DeleteAllItems() {
    return ::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0) != 0 ? TRUE : FALSE;
}
