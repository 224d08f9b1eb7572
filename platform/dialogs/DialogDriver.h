// DialogDriver: a user's keys and clicks on an open dialog, for tests, presenters and renderers.
// Each action does what the user's does on the system, with the notifications in the system's
// order (docs/dialogs.md), and gives false, having done nothing, when the user could not do it:
// the dialog is gone or hidden, or the control is missing, hidden or of another kind. An action
// that starts by moving the focus has done that move (with its notifications) even when a handler
// then takes the focus away and the rest of the action does not happen: Click, Type and
// RightClickRow then give true, SelectEntry and OpenDropDown false.
#pragma once

#include <optional>
#include <string_view>

class CDialog;

namespace zplat {

class DialogSession;

class DialogDriver {
public:
    explicit DialogDriver(CDialog& dialog) : m_dialog(dialog) {}
    explicit DialogDriver(DialogSession& session);

    CDialog& Dialog() const { return m_dialog; }

    // A click: the control gets the focus (the one losing it is told first); a push button or
    // radio button is then pressed (a radio button checked, the others of its group cleared) and
    // tells the dialog BN_CLICKED. A text, icon or group box takes no click.
    bool Click(int nId);
    // The focus moves there, as Tab or a click would.
    bool Focus(int nId);
    // Into an edit or a combo box's edit field, which gets the focus: the first character replaces
    // the whole text, each one is a change with its notifications; "\n" is the Enter key (a line
    // break in a multi-line edit with ES_WANTRETURN, PressEnter anywhere else, after which the
    // typing stops when the dialog ended). An empty text deletes what the field holds.
    bool Type(int nId, std::string_view text);
    // Into an edit or a combo box's edit field, which gets the focus: one edit that leaves text in
    // the field, wherever the user typed, deleted or pasted (a display's field edits in place): one
    // change with its notifications, none when the field holds text already. Line breaks are
    // "\r\n", as in the field's text; "\n" is no key here.
    bool Edit(int nId, std::string_view text);
    // A combo box: picks the entry with the keyboard, the list closed (CBN_SELCHANGE).
    bool SelectEntry(int nComboId, int nIndex);
    // A combo box: opens the drop-down (CBN_DROPDOWN), then closes it with a choice or without
    // (CBN_CLOSEUP, then CBN_SELCHANGE when the choice changed the selection).
    bool OpenDropDown(int nComboId);
    bool CloseDropDown(int nComboId, std::optional<int> nChoice = std::nullopt);
    // A list view: the list gets the focus, the row is selected, and NM_RCLICK names it; a row
    // outside the list's rows is the empty space below them (NM_RCLICK with -1).
    bool RightClickRow(int nListId, int nRow);
    // Enter: closes an open drop-down without a choice; breaks the line in a multi-line edit with
    // ES_WANTRETURN; else the command of the focused push button, else of the default push
    // button, else IDOK.
    bool PressEnter();
    // Escape: closes an open drop-down without a choice, else IDCANCEL.
    bool PressEscape();
    // Ends the dialog as a user who walks away would: Escape (twice when a drop-down is open),
    // and EndDialog(IDCANCEL) when its Cancel handling keeps it open. What presenters do with a
    // dialog nobody acts on.
    void Dismiss();
    // The close box (WS_SYSMENU): WM_SYSCOMMAND SC_CLOSE, so WM_CLOSE, so IDCANCEL.
    bool ClickCloseBox();
    // Drags the sizing border (WS_THICKFRAME) until the client area is cx by cy pixels (WM_SIZE).
    bool Resize(int cx, int cy);

private:
    CDialog& m_dialog;
};

}  // namespace zplat
