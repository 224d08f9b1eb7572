// ComboBoxControl: a drop-down list of entries with an edit field. Its window text is the edit
// field's. Choosing an entry (CB_SETCURSEL, the keyboard, the drop-down) puts the entry's text in
// the field; typing in the field leaves no entry chosen. CB_SETCURSEL and WM_SETTEXT notify nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/ControlWindow.h"

namespace zplat {

class ComboBoxControl final : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Selection() const { return m_nSelection; }  // -1 for none
    bool IsDroppedDown() const { return m_bDroppedDown; }
    bool IsSorted() const { return (ItemStyle() & CBS_SORT) != 0; }
    std::string Text() const;

    // The user picks an entry with the keyboard, the list closed: CBN_SELCHANGE when it changed.
    // False for an index outside the entries.
    bool UserSelect(int nIndex);
    // The user opens the drop-down: CBN_DROPDOWN, then the list shows. False when it is open.
    bool UserOpen();
    // The user closes it, choosing an entry or not: the choice is made, the list hides, then
    // CBN_CLOSEUP and, when the choice changed the selection, CBN_SELCHANGE. False when it is
    // closed or the choice is no entry.
    bool UserClose(std::optional<int> nChoice);
    // As for an edit (EditControl.h), with CBN_EDITUPDATE and CBN_EDITCHANGE; the selection goes.
    void UserTypeCharacter(char ch, bool bReplacesText);
    void UserClear();
    void UserEdit(const std::string& strText);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UserSetText(const std::string& strText);
    void ShowSelectionText();
    int AddEntry(const char* pszText);

    std::vector<std::string> m_entries;
    int m_nSelection = -1;
    bool m_bDroppedDown = false;
};

}  // namespace zplat
