/*
 * Shows the program's dialogs and message boxes as FLTK windows while it is installed, and passes
 * those from other threads to the presenters it replaced. Sessions add and remove windows here,
 * and the bridge's idle work calls Sync to bring the dialog windows up to date. The presenter owns
 * the windows in both lists. One that closes is taken off its list first and deleted later through
 * FLTK.
 */
#include "platform/render/fltk/FltkPresenter.h"

#include <FL/Fl.H>

#include <algorithm>

#include "platform/dialogs/CDialog.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/fltk/FltkDialogWindow.h"
#include "platform/render/fltk/FltkMessageBox.h"

namespace zplat {
namespace {

bool IsInner(const CDialog& dialog) {
    return (dialog.GetStyle() & WS_CHILD) != 0;
}

}  // namespace

// Null when the bridge cannot be opened; the presenters in force then stay as they are.
std::unique_ptr<FltkPresenter> FltkPresenter::TryInstall() {
    std::unique_ptr<FltkLoopBridge> pBridge = FltkLoopBridge::Open();
    if (!pBridge) return nullptr;
    return std::unique_ptr<FltkPresenter>(new FltkPresenter(std::move(pBridge)));
}

// The previous presenters are read here, before the body installs this one. They are not owned and
// must outlive it.
FltkPresenter::FltkPresenter(std::unique_ptr<FltkLoopBridge> pBridge)
    : m_pBridge(std::move(pBridge)),
      m_pPreviousBoxes(&CurrentPresenter()),
      m_pPreviousDialogs(&CurrentDialogPresenter()),
      m_thread(std::this_thread::get_id()) {
    // After an action has run, tells the windows that hold its dialog.
    m_actions.onRan = [this](HWND hwndDialog) {
        for (FltkDialogWindow* pWindow : m_windows)
            if (pWindow->Holds(hwndDialog)) pWindow->Acted();
    };
    m_nSync = m_pBridge->AddSync([this] { Sync(); });
    SetPresenter(this);
    SetDialogPresenter(this);
}

FltkPresenter::~FltkPresenter() {
    // New sessions go back to the previous presenters before anything is taken down, and the sync
    // is removed before the windows it walks are deleted.
    SetDialogPresenter(m_pPreviousDialogs);
    SetPresenter(m_pPreviousBoxes);
    m_pBridge->RemoveSync(m_nSync);
    for (FltkDialogWindow* pWindow : m_windows) {
        pWindow->Close();
        delete pWindow;
    }
    for (FltkMessageBox* pBox : m_boxes) {
        pBox->Close();
        delete pBox;
    }
    m_windows.clear();
    m_boxes.clear();
}

void FltkPresenter::Sync() {
    // A window may go while another syncs (a sync runs no handler, but stay safe): by copy.
    const std::vector<FltkDialogWindow*> windows = m_windows;
    // A window no longer on the live list may be deleted, so it is looked up before it is used.
    for (FltkDialogWindow* pWindow : windows)
        if (std::find(m_windows.begin(), m_windows.end(), pWindow) != m_windows.end()) pWindow->Sync();
}

void FltkPresenter::DialogOpened(DialogSession& session) {
    // The lists and the FLTK windows belong to the thread that installed the presenter.
    if (!IsOurThread()) {
        m_pPreviousDialogs->DialogOpened(session);
        return;
    }
    CDialog& dialog = session.Dialog();
    // A dialog inside another shows in that one's window, from its next sync on.
    if (IsInner(dialog)) return;
    m_windows.push_back(new FltkDialogWindow(dialog, session.IsModal(), m_actions));
}

void FltkPresenter::DialogClosed(DialogSession& session) {
    if (!IsOurThread()) {
        m_pPreviousDialogs->DialogClosed(session);
        return;
    }
    const HWND hwnd = session.Dialog().m_hWnd;
    // Done for inner dialogs too, as they have handles of their own.
    m_actions.Forget(hwnd);
    if (IsInner(session.Dialog())) {
        // Which window shows the inner dialog is not recorded here, so each one is told.
        for (FltkDialogWindow* pWindow : m_windows) pWindow->ForgetInner(hwnd);
        return;
    }
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), [hwnd](const FltkDialogWindow* pWindow) {
        return pWindow->DialogHandle() == hwnd;
    });
    if (it == m_windows.end()) return;
    FltkDialogWindow* pWindow = *it;
    // Off the list before it closes, so neither Sync nor the destructor meets it again.
    m_windows.erase(it);
    pWindow->Close();
    // Deleted once FLTK is done with the events it may be dispatching to it.
    Fl::delete_widget(pWindow);
}

void FltkPresenter::Present(MessageBoxSession& session) {
    if (!IsOurThread()) {
        m_pPreviousBoxes->Present(session);
        return;
    }
    auto* pBox = new FltkMessageBox(session);
    m_boxes.push_back(pBox);
    // Runs when the session closes, which may be inside the callback of the box's own button. The
    // box therefore leaves the list and hides now, and is deleted after FLTK has finished with the
    // event.
    session.SetClosedHandler([this, pBox] {
        std::erase(m_boxes, pBox);
        pBox->Close();
        Fl::delete_widget(pBox);
    });
}

FltkDialogWindow* FltkPresenter::WindowOf(const CDialog& dialog) const {
    for (FltkDialogWindow* pWindow : m_windows)
        if (pWindow->Holds(dialog.m_hWnd)) return pWindow;
    return nullptr;
}

}  // namespace zplat
