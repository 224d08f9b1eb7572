/*
 * Keeps the state of an open dialog and carries out its focus moves. Open resets everything,
 * AddControls then makes one control per template item, and Close lets go of the controls and the
 * session. The focus is recorded twice, per dialog and per thread, and SetFocusWindow is the place
 * that changes both; GetFocus reads the thread's record.
 */
#include "platform/dialogs/DialogState.h"

#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/Focus.h"
#include "platform/dialogs/MessageBoxStyles.h"

namespace zplat {

// The control with the keyboard focus on this thread: the one a dialog gave it last.
static thread_local HWND t_hwndFocus = nullptr;

// With dialogs A and B on one thread and the focus in B, A letting go clears only A's own record,
// and GetFocus still gives B's control.
void DialogState::SetFocusWindow(HWND hwnd) {
    // A dialog that lets go of the focus takes the thread's focus with it only when it had it.
    if (hwnd != nullptr || t_hwndFocus == m_hwndFocus) t_hwndFocus = hwnd;
    m_hwndFocus = hwnd;
}

bool DialogState::IsOpen() const {
    return m_dialog.m_hWnd != nullptr;
}

ControlWindow* DialogState::FindControl(int nId) const {
    for (const auto& pControl : m_controls)
        if (pControl->Id() == nId) return pControl.get();
    return nullptr;
}

ControlWindow* DialogState::ControlOf(HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    for (const auto& pControl : m_controls)
        if (pControl->m_hWnd == hwnd) return pControl.get();
    return nullptr;
}

ControlWindow* DialogState::FocusedControl() const {
    // The recorded handle can outlive its window, so it is tested before the lookup.
    return ::IsWindow(m_hwndFocus) ? ControlOf(m_hwndFocus) : nullptr;
}

void DialogState::MoveFocus(ControlWindow* pControl) {
    if (pControl == nullptr || !pControl->TakesFocus() || !::IsWindow(pControl->m_hWnd)) return;
    const HWND hwndNew = pControl->m_hWnd;
    ControlWindow* pOld = FocusedControl();
    if (pOld == pControl) return;
    // Handles are kept for the steps below, because handlers run by the first message may destroy
    // the windows; a handle can still be tested with IsWindow.
    const HWND hwndOld = pOld != nullptr ? pOld->m_hWnd : nullptr;
    // Recorded before WM_KILLFOCUS goes out, so a handler of the loss can move the focus itself.
    // The test after the message then sees a different handle and leaves out the outdated
    // WM_SETFOCUS.
    SetFocusWindow(hwndNew);
    if (hwndOld != nullptr) ::SendMessageA(hwndOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwndNew), 0);
    // A handler of the loss may have sent the focus elsewhere (a refused entry takes it back).
    if (m_hwndFocus == hwndNew && ::IsWindow(hwndNew))
        ::SendMessageA(hwndNew, WM_SETFOCUS, reinterpret_cast<WPARAM>(hwndOld), 0);
}

void DialogState::DropFocus() {
    SetFocusWindow(nullptr);
}

ControlWindow* DialogState::FirstTabStop() const {
    for (const auto& pControl : m_controls)
        if ((pControl->ItemStyle() & WS_TABSTOP) && pControl->TakesFocus() && ::IsWindow(pControl->m_hWnd))
            return pControl.get();
    return nullptr;
}

int DialogState::DefaultCommand() const {
    // A focused radio button is not a push button, so Enter there falls through to the default
    // button.
    if (const auto* pFocused = dynamic_cast<const ButtonControl*>(FocusedControl());
        pFocused != nullptr && pFocused->IsPushButton())
        return pFocused->Id();
    for (const auto& pControl : m_controls)
        if (pControl->Kind() == DialogItemKind::DefPushButton) return pControl->Id();
    return IDOK;
}

std::vector<ButtonControl*> DialogState::RadioGroupOf(const ButtonControl& button) const {
    auto isRadio = [&](std::size_t i) { return m_controls[i]->Kind() == DialogItemKind::AutoRadioButton; };
    auto startsGroup = [&](std::size_t i) { return (m_controls[i]->ItemStyle() & WS_GROUP) != 0; };
    std::size_t nIndex = 0;
    while (nIndex < m_controls.size() && m_controls[nIndex].get() != &button) ++nIndex;
    if (nIndex == m_controls.size() || !isRadio(nIndex)) return {};
    // Both walks stop at a WS_GROUP button, but the backward one includes it. For radio buttons A
    // (WS_GROUP), B, C and D (WS_GROUP), starting at B, nFirst goes from 1 to 0 and nEnd from 2 to
    // 3, which gives A, B and C.
    std::size_t nFirst = nIndex;
    while (nFirst > 0 && !startsGroup(nFirst) && isRadio(nFirst - 1)) --nFirst;
    std::size_t nEnd = nIndex + 1;
    while (nEnd < m_controls.size() && isRadio(nEnd) && !startsGroup(nEnd)) ++nEnd;
    std::vector<ButtonControl*> group;
    for (std::size_t i = nFirst; i < nEnd; ++i)
        group.push_back(static_cast<ButtonControl*>(m_controls[i].get()));
    return group;
}

void DialogState::Open(const DialogTemplate& dialogTemplate, ModalLoop* pLoop) {
    m_template = dialogTemplate;
    m_controls.clear();
    SetFocusWindow(nullptr);
    m_pLoop = pLoop;
    m_session.emplace(m_dialog, pLoop);
    bPresented = false;
    bEnded = false;
    nResult = 0;
    nLockout = 0;
}

bool DialogState::AddControls(CWnd& window) {
    for (const DialogItem& item : m_template.items) {
        m_controls.push_back(MakeControl(*this, item));
        const RECT rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        // On failure the controls made so far stay in m_controls until Close or the next Open
        // clears them.
        if (!m_controls.back()->CreateEx(0, item.strText.c_str(), WS_CHILD | WS_VISIBLE | item.dwStyle, rect,
                                         &window, static_cast<UINT>(item.nId)))
            return false;
    }
    return true;
}

// Leaves bEnded and nResult alone, so the outcome can still be read after closing; the next Open
// resets them.
void DialogState::Close() {
    m_session.reset();
    m_controls.clear();
    SetFocusWindow(nullptr);
    m_pLoop = nullptr;
    bPresented = false;
}

}  // namespace zplat

HWND GetFocus() {
    // Gives null once the focused window is destroyed, even if no dialog has cleared the record.
    return ::IsWindow(zplat::t_hwndFocus) ? zplat::t_hwndFocus : nullptr;
}
