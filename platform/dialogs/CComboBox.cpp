/*
 * Passes each call on as a message sent to the bound window. The object keeps no entries or
 * selection of its own, so every answer comes from the control at the time of the call.
 */
#include "platform/dialogs/CComboBox.h"

#include <vector>

#include "platform/dialogs/ControlMessages.h"

int CComboBox::AddString(LPCSTR lpszString) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

void CComboBox::ResetContent() {
    ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
}

int CComboBox::GetCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
}

int CComboBox::GetCurSel() const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
}

int CComboBox::SetCurSel(int nSelect) {
    // An nSelect of -1 widens to a WPARAM with all bits set, which the control reads back as -1.
    // It clears the choice and answers CB_ERR, though nothing failed.
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    const int nLength = GetLBTextLen(nIndex);
    if (nLength < 0) {
        rString.Empty();
        return;
    }
    // One byte more than the length, for the terminating zero: a text of 5 bytes needs 6.
    std::vector<char> buffer(static_cast<std::size_t>(nLength) + 1, '\0');
    const int nCopied = GetLBText(nIndex, buffer.data());
    rString = nCopied >= 0 ? CString(buffer.data(), nCopied) : CString();
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}
