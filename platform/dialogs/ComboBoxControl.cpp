#include "platform/dialogs/ComboBoxControl.h"

#include <algorithm>
#include <cstring>

#include "platform/core/CString.h"
#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/ControlNotifications.h"

namespace zplat {

std::string ComboBoxControl::Text() const {
    CString strText;
    GetWindowText(strText);
    return std::string(strText.View());
}

void ComboBoxControl::ShowSelectionText() {
    const std::string strText = m_nSelection >= 0 ? m_entries[static_cast<std::size_t>(m_nSelection)] : "";
    Revise();
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

int ComboBoxControl::AddEntry(const char* pszText) {
    const std::string strText = pszText != nullptr ? pszText : "";
    auto place = m_entries.end();
    if (IsSorted()) {
        // After the entries that sort before it or the same, letters compared without case.
        const CString key(strText.c_str());
        place = std::find_if(m_entries.begin(), m_entries.end(),
                             [&](const std::string& entry) { return key.CompareNoCase(entry.c_str()) < 0; });
    }
    const int nIndex = static_cast<int>(place - m_entries.begin());
    m_entries.insert(place, strText);
    Revise();
    if (m_nSelection >= nIndex) ++m_nSelection;  // the chosen entry stays chosen
    return nIndex;
}

bool ComboBoxControl::UserSelect(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_entries.size())) return false;
    // Choosing the same entry again succeeds but neither rewrites the field nor notifies.
    if (nIndex == m_nSelection) return true;
    m_nSelection = nIndex;
    ShowSelectionText();
    NotifyParent(CBN_SELCHANGE);
    return true;
}

bool ComboBoxControl::UserOpen() {
    if (m_bDroppedDown) return false;
    NotifyParent(CBN_DROPDOWN);
    m_bDroppedDown = true;
    Revise();
    return true;
}

bool ComboBoxControl::UserClose(std::optional<int> nChoice) {
    if (!m_bDroppedDown) return false;
    if (nChoice && (*nChoice < 0 || *nChoice >= static_cast<int>(m_entries.size()))) return false;
    const bool bChanged = nChoice && *nChoice != m_nSelection;
    if (bChanged) {
        m_nSelection = *nChoice;
        ShowSelectionText();
    }
    m_bDroppedDown = false;
    Revise();
    NotifyParent(CBN_CLOSEUP);
    if (bChanged) NotifyParent(CBN_SELCHANGE);
    return true;
}

void ComboBoxControl::UserSetText(const std::string& strText) {
    m_nSelection = -1;
    Revise();
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
    NotifyParent(CBN_EDITUPDATE);
    NotifyParent(CBN_EDITCHANGE);
}

void ComboBoxControl::UserTypeCharacter(char ch, bool bReplacesText) {
    // The character goes at the end of the text; there is no caret position here.
    UserSetText((bReplacesText ? std::string() : Text()) + ch);
}

void ComboBoxControl::UserEdit(const std::string& strText) {
    if (Text() != strText) UserSetText(strText);
}

void ComboBoxControl::UserClear() {
    // An empty field stays as it is, without notifications and with its selection kept.
    if (!Text().empty()) UserSetText(std::string());
}

LRESULT ComboBoxControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int nCount = static_cast<int>(m_entries.size());
    const auto nIndex = static_cast<int>(static_cast<INT_PTR>(wParam));
    const bool bValidIndex = static_cast<INT_PTR>(wParam) >= 0 && static_cast<INT_PTR>(wParam) < nCount;
    switch (message) {
        case CB_ADDSTRING:
            return AddEntry(reinterpret_cast<const char*>(lParam));
        case CB_RESETCONTENT:
            m_entries.clear();
            m_nSelection = -1;
            ShowSelectionText();
            return 0;
        case CB_GETCOUNT:
            return nCount;
        case CB_GETCURSEL:
            return m_nSelection >= 0 ? m_nSelection : CB_ERR;
        case CB_SETCURSEL:
            // An index outside the entries (-1 among them) leaves none chosen and the field empty.
            m_nSelection = bValidIndex ? nIndex : -1;
            ShowSelectionText();
            return bValidIndex ? nIndex : CB_ERR;
        case CB_GETLBTEXTLEN:
            return bValidIndex ? static_cast<LRESULT>(m_entries[static_cast<std::size_t>(nIndex)].size())
                               : CB_ERR;
        case CB_GETLBTEXT: {
            auto* pBuffer = reinterpret_cast<char*>(lParam);
            if (!bValidIndex || pBuffer == nullptr) return CB_ERR;
            const std::string& entry = m_entries[static_cast<std::size_t>(nIndex)];
            std::memcpy(pBuffer, entry.c_str(), entry.size() + 1);
            return static_cast<LRESULT>(entry.size());
        }
        case WM_SETFOCUS:
            NotifyParent(CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Losing the focus closes the list without a choice.
            if (m_bDroppedDown) {
                m_bDroppedDown = false;
                Revise();
                NotifyParent(CBN_CLOSEUP);
            }
            NotifyParent(CBN_KILLFOCUS);
            return 0;
        default:
            return ControlWindow::DefWindowProc(message, wParam, lParam);
    }
}

}  // namespace zplat
