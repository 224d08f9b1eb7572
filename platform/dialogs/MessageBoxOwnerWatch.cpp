/*
 * Ends a message box when its owner goes, using a child window that gets its own WM_DESTROY as the
 * owner's tree is taken down.
 */
#include "platform/dialogs/detail/MessageBoxOwnerWatch.h"

#include "platform/dialogs/Presenter.h"
#include "platform/loop/WindowFunctions.h"

namespace zplat {

BEGIN_MESSAGE_MAP(MessageBoxOwnerWatch, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

MessageBoxOwnerWatch::MessageBoxOwnerWatch(HWND hOwner, MessageBoxSession& session) : m_session(session) {
    if (hOwner == nullptr || !IsLiveWindowOfThisThread(hOwner)) return;
    CreateTargetWindow(CWnd::FromHandle(hOwner), "message box owner watch");
}

MessageBoxOwnerWatch::~MessageBoxOwnerWatch() {
    // Set before DestroyWindow, whose WM_DESTROY would otherwise reach OnDestroy as a lost owner.
    m_bClosing = true;
    if (m_hWnd != nullptr) DestroyWindow();
}

void MessageBoxOwnerWatch::OnDestroy() {
    if (!m_bClosing) m_session.CloseForLostOwner();
    Default();
}

}  // namespace zplat
