// ControlWindow: a dialog's child control as the system gives it: its state and its own handling
// of messages (DefWindowProc). The dialog makes one for every item of its template; when
// DDX_Control binds a system object to the window, that object gets the messages first and hands
// on what it leaves to the default handling, so the state stays here.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dialogs/DialogTemplate.h"
#include "platform/loop/CWnd.h"

namespace zplat {

class DialogState;

class ControlWindow : public CWnd {
public:
    ControlWindow(DialogState& dialog, const DialogItem& item) : m_dialog(dialog), m_item(item) {}

    const DialogItem& Item() const { return m_item; }
    DialogItemKind Kind() const { return m_item.kind; }
    int Id() const { return m_item.nId; }
    DWORD ItemStyle() const { return m_item.dwStyle; }
    DialogState& Dialog() const { return m_dialog; }

    // Whether a click gives it the focus.
    virtual bool TakesFocus() const { return true; }

    // Moves on at every change of what the control holds (its text, entries, choice, drop-down,
    // columns, rows, selection, check), by the program or the user, and may move when a call
    // changed nothing; a renderer that shows the control compares it with the one it last showed.
    std::uint64_t Revision() const { return m_nRevision; }

    // Keeps the window text's changes in the revision.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Revise() { ++m_nRevision; }

    // WM_COMMAND to the parent with this control's id and window.
    void NotifyParent(WORD wCode);
    // WM_NOTIFY to the parent; fills in the header. Gives the parent's result.
    LRESULT NotifyParent(NMHDR& header, UINT uCode);

private:
    DialogState& m_dialog;
    DialogItem m_item;
    std::uint64_t m_nRevision = 0;
};

// The control for a template item, of the class its kind asks for.
std::unique_ptr<ControlWindow> MakeControl(DialogState& dialog, const DialogItem& item);

}  // namespace zplat
