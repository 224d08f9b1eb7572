// EditControl: a text field of one line, or of several with ES_MULTILINE. Its text is its window
// text; line breaks are "\r\n". A text set by WM_SETTEXT tells the parent EN_UPDATE and EN_CHANGE
// in a one-line field and nothing in a multi-line one, as on the system.
#pragma once

#include <string>

#include "platform/dialogs/ControlWindow.h"

namespace zplat {

class EditControl final : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    bool IsMultiLine() const { return (ItemStyle() & ES_MULTILINE) != 0; }
    // Enter breaks the line here instead of pressing the dialog's default button.
    bool WantsReturn() const { return IsMultiLine() && (ItemStyle() & ES_WANTRETURN) != 0; }
    std::string Text() const;

    // The user types: the first character of a typing replaces the whole text (the user selected
    // it all), the next ones go at its end. Each change tells the parent EN_UPDATE, then EN_CHANGE.
    void UserTypeCharacter(char ch, bool bReplacesText);
    // Deleting the selected text: the field becomes empty, with the two notifications when it was not.
    void UserClear();
    // Enter where it breaks the line.
    void UserBreakLine();
    // One edit that leaves strText in the field (a key typed or deleted anywhere, a paste): one
    // change with its notifications; nothing when the field holds strText already.
    void UserEdit(const std::string& strText);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UserSetText(const std::string& strText);
};

}  // namespace zplat
