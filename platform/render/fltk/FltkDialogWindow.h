// FltkDialogWindow: an open top-level dialog as an FLTK window, with a view (FltkControlView.h) for
// each of its controls and of those of the dialogs shown inside it (a property frame's page), in
// creation order, each over those before it, open drop-down lists over everything. Each sync shows
// what the dialog state holds now: the caption, whether it shows, its client size (the window is
// the client area, as the platform's windows have no frame), the controls, the focus; it is left
// out while the user's actions on the dialog wait, so nothing the user did is shown undone.
//
// The window's own keys and frame: Tab and Shift+Tab move the focus over the controls with
// WS_TABSTOP as the system does (a radio group stops at its checked button), Enter is PressEnter,
// Escape PressEscape, the close box ClickCloseBox, a drag of the border Resize (with
// WS_THICKFRAME; a window without it keeps its size), a click beside an open drop-down list
// closes it without a choice. Caption (WS_CAPTION: else no frame), modal (DoModal: FLTK gives
// the other windows no input meanwhile) and tool window (WS_EX_TOOLWINDOW: the window manager is
// told so) are honoured as far as FLTK and the window manager go.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/render/fltk/FltkControlView.h"
#include "platform/render/fltk/FltkUserActions.h"

class CDialog;

namespace zplat {

class FltkDialogWindow final : public Fl_Double_Window, private FltkViewHost {
public:
    FltkDialogWindow(CDialog& dialog, bool bModal, FltkUserActions& actions);
    ~FltkDialogWindow() override;

    HWND DialogHandle() const { return m_hwndDialog; }
    bool IsModalDialog() const { return m_bModal; }
    // Whether the dialog, or a dialog shown inside it, has this window.
    bool Holds(HWND hwndDialog) const;

    // Shows the dialog's state now (see above).
    void Sync();
    // A dialog inside it goes: its views go at once, before its controls do.
    void ForgetInner(HWND hwndInner);
    // Its dialog goes: the window hides and takes no more input.
    void Close();
    // An action on one of its dialogs ran: the focus is shown anew at the next sync, even where it
    // did not move (a move that a handler refused).
    void Acted() { m_bFocusDirty = true; }

    // The view of the control with that id, in the dialog itself or (given its window) in a
    // dialog inside it; null when there is none.
    FltkControlView* ViewOf(int nId, HWND hwndDialog = nullptr) const;
    const std::vector<std::unique_ptr<FltkControlView>>& Views() const { return m_views; }

    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;

private:
    void Act(HWND hwndDialog, FltkUserActions::Action action) override;
    POINT Origin() const override { return m_origin; }
    Fl_Group& Window() override { return *this; }

    using Structure = std::vector<std::pair<HWND, HWND>>;  // (dialog, control), in drawing order
    CDialog* TheDialog() const;
    Structure StructureOf(const CDialog& dialog, HWND hwndLeftOut) const;
    void Rebuild(const CDialog& dialog, HWND hwndLeftOut);
    void FirstShow(const CDialog& dialog);
    void SyncFocus(const CDialog& dialog);
    FltkControlView* ViewOfControl(HWND hwndControl) const;
    bool AnyActionPending() const;

    HWND m_hwndDialog;
    bool m_bModal;
    FltkUserActions& m_actions;
    std::vector<std::unique_ptr<FltkControlView>> m_views;
    Structure m_structure;
    std::vector<HWND> m_dialogs;  // the dialog and those inside it
    POINT m_origin{0, 0};
    RECT m_modelPlace{0, 0, -1, -1};  // the dialog's window rectangle when it was last shown
    bool m_bShownOnce = false;
    bool m_bSyncing = false;
    bool m_bClosed = false;
    bool m_bFocusDirty = true;
    HWND m_hwndShownFocus = nullptr;
    bool m_bResizable = false;
};

}  // namespace zplat
