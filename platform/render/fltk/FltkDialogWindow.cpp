/*
 * Mirrors an open dialog and the dialogs inside it in one FLTK window, and turns window events
 * into queued dialog actions. Sync carries the state one way: it rebuilds the views if the set of
 * controls changed, then applies size, views, visibility and focus in that order. Events go the
 * other way through handle, resize, the window callback and the views' Act, all ending in the
 * action queue, so the dialog is not changed directly here. m_bSyncing separates the sizes Sync
 * sets from the user's, and m_bClosed stops both directions.
 */
#include "platform/render/fltk/FltkDialogWindow.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/loop/WindowFunctions.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/fltk/FltkText.h"

namespace zplat {
namespace {

constexpr int kResizeAction = 1;  // FltkUserActions::Queue's kind: a later size replaces one waiting
constexpr int kSmallestSide = 24;

CDialog* OpenDialogOf(HWND hwnd) {
    auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandle(hwnd));
    return pDialog != nullptr && pDialog->m_hWnd != nullptr && pDialog->State().IsOpen() ? pDialog : nullptr;
}

// True only when all the bits of dwStyle are set, which matters for styles made of several bits.
bool HasStyle(HWND hwnd, DWORD dwStyle) {
    return (static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)) & dwStyle) == dwStyle;
}

// Whether a dialog inside the top-level one shows: it and every window around it up to the top.
bool ShownWithin(HWND hwnd, HWND hwndTop) {
    // The top-level window's own WS_VISIBLE is not looked at: Sync shows or hides the whole FLTK
    // window for that. Passing hwndTop itself gives true at once.
    for (; hwnd != nullptr && hwnd != hwndTop;) {
        if (!HasStyle(hwnd, WS_VISIBLE)) return false;
        const CWnd* pWnd = CWnd::FromHandle(hwnd);
        const CWnd* pParent = pWnd != nullptr ? pWnd->GetParent() : nullptr;
        hwnd = pParent != nullptr ? pParent->m_hWnd : nullptr;
    }
    return true;
}

// Where Tab goes from the focused control: the next control with WS_TABSTOP that is shown and
// takes the focus, in creation order and round; a radio group's checked button stands for it.
int NextTabStop(const DialogState& state, int nStep) {
    const auto& controls = state.Controls();
    const auto nCount = static_cast<int>(controls.size());
    if (nCount == 0) return 0;
    int nFrom = -1;
    for (int i = 0; i < nCount; ++i)
        if (controls[static_cast<std::size_t>(i)].get() == state.FocusedControl()) nFrom = i;
    // Without a focused control, the start lies just outside the list: forward begins at -1 so the
    // first step lands on 0, backward at nCount so it lands on nCount - 1.
    if (nFrom < 0) nFrom = nStep > 0 ? -1 : nCount;
    for (int n = 1; n <= nCount; ++n) {
        // The second modulo keeps the index positive when stepping back: with 4 controls and the
        // focus on 0, (0 - 1) % 4 is -1, plus 4 is 3, the last one. The final round, n == nCount,
        // comes back to the focused control itself.
        const int i = ((nFrom + n * nStep) % nCount + nCount) % nCount;
        const ControlWindow& control = *controls[static_cast<std::size_t>(i)];
        if (!(control.ItemStyle() & WS_TABSTOP) || !control.TakesFocus() ||
            !::IsWindowVisible(control.m_hWnd))
            continue;
        if (const auto* pRadio = dynamic_cast<const ButtonControl*>(&control);
            pRadio != nullptr && pRadio->IsRadio())
            for (const ButtonControl* pMember : state.RadioGroupOf(*pRadio))
                if (pMember->IsChecked()) return pMember->Id();
        return control.Id();
    }
    // 0 tells the Tab handler that there is nowhere to go, and it then leaves the focus alone.
    return 0;
}

// The window type the window manager is told (_NET_WM_WINDOW_TYPE), once the window exists.
void TellWindowType(Fl_Window& window, bool bToolWindow) {
    const Window xid = fl_xid(&window);
    // No X window exists before the first show(), so there is nothing to set the property on.
    if (xid == 0) return;
    const Atom type = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom value = XInternAtom(
        fl_display, bToolWindow ? "_NET_WM_WINDOW_TYPE_UTILITY" : "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib takes format 32 data as an array of long, and an Atom has that size, so its address can
    // be passed as it is.
    XChangeProperty(fl_display, xid, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace

FltkDialogWindow::FltkDialogWindow(CDialog& dialog, bool bModal, FltkUserActions& actions)
    : Fl_Double_Window(0, 0, 1, 1), m_hwndDialog(dialog.m_hWnd), m_bModal(bModal), m_actions(actions) {
    // A group's constructor makes it the current group, which takes in widgets created afterwards;
    // end() stops that, so widgets made elsewhere do not land in this window.
    end();
    // The controls stay where the dialog puts them: FLTK moves or stretches none on a resize.
    resizable(nullptr);
    m_bResizable = (dialog.GetStyle() & WS_THICKFRAME) != 0;
    // The window's callback is FLTK's way of saying the close box (or an Escape nobody took).
    callback(
        [](Fl_Widget* pWindow, void*) {
            // Setting a callback replaces FLTK's default one, which would hide the window at once.
            // Here the window stays until the dialog itself hides or closes.
            auto* pSelf = static_cast<FltkDialogWindow*>(pWindow);
            if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
                pSelf->Act(pSelf->m_hwndDialog, [](DialogDriver& d) { d.PressEscape(); });
            else
                pSelf->Act(pSelf->m_hwndDialog, [](DialogDriver& d) { d.ClickCloseBox(); });
        },
        nullptr);
    Sync();
}

FltkDialogWindow::~FltkDialogWindow() {
    // Set before the views go, so that an Act or a resize reached during the teardown queues
    // nothing.
    m_bClosed = true;
    m_views.clear();
}

CDialog* FltkDialogWindow::TheDialog() const {
    return m_bClosed ? nullptr : OpenDialogOf(m_hwndDialog);
}

bool FltkDialogWindow::Holds(HWND hwndDialog) const {
    return std::find(m_dialogs.begin(), m_dialogs.end(), hwndDialog) != m_dialogs.end();
}

void FltkDialogWindow::Act(HWND hwndDialog, FltkUserActions::Action action) {
    if (m_bClosed) return;
    m_actions.Queue(hwndDialog, std::move(action));
}

bool FltkDialogWindow::AnyActionPending() const {
    return std::any_of(m_dialogs.begin(), m_dialogs.end(),
                       [&](HWND hwnd) { return m_actions.HasPending(hwnd); });
}

FltkDialogWindow::Structure FltkDialogWindow::StructureOf(const CDialog& dialog, HWND hwndLeftOut) const {
    Structure structure;
    // Goes depth first and takes itself as a parameter, since a lambda cannot name itself. A
    // dialog D holding control a, an inner dialog P with control b, then control c gives (D, a),
    // (P, null), (P, b), (D, c). A null control marks the start of an inner dialog.
    const auto walk = [&](const auto& self, const CDialog& part) -> void {
        for (HWND hwnd : ChildWindows(part.m_hWnd)) {
            if (part.State().ControlOf(hwnd) != nullptr) {
                structure.emplace_back(part.m_hWnd, hwnd);
            } else if (const CDialog* pInner = OpenDialogOf(hwnd); pInner != nullptr && hwnd != hwndLeftOut) {
                structure.emplace_back(hwnd, nullptr);
                self(self, *pInner);
            }
        }
    };
    walk(walk, dialog);
    return structure;
}

void FltkDialogWindow::Rebuild(const CDialog& dialog, HWND hwndLeftOut) {
    // The views go before clear() deletes the remaining child widgets, so no view is left pointing
    // at a deleted one.
    m_views.clear();
    clear();
    m_structure = StructureOf(dialog, hwndLeftOut);
    m_dialogs.assign(1, dialog.m_hWnd);
    for (const auto& [hwndPart, hwndControl] : m_structure) {
        if (hwndControl == nullptr) {
            m_dialogs.push_back(hwndPart);
            continue;
        }
        const CDialog* pPart = OpenDialogOf(hwndPart);
        const ControlWindow* pControl = pPart != nullptr ? pPart->State().ControlOf(hwndControl) : nullptr;
        if (pControl == nullptr) continue;
        if (std::unique_ptr<FltkControlView> pView = MakeFltkControlView(*this, hwndPart, *pControl))
            m_views.push_back(std::move(pView));
    }
    // Over everything else.
    for (const auto& pView : m_views)
        if (Fl_Widget* pOverlay = pView->Overlay()) add(pOverlay);
    // The widget that had the focus is gone, so it must be set again even if the focused control
    // is the same.
    m_bFocusDirty = true;
    redraw();
}

void FltkDialogWindow::FirstShow(const CDialog& dialog) {
    m_bShownOnce = true;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; a dialog with only one of them has no
    // caption, hence the comparison with the whole mask. Border, modality and class must be set
    // before show(), which creates the X window from them, while the window type needs the window
    // to exist.
    if ((dialog.GetStyle() & WS_CAPTION) != WS_CAPTION) border(0);
    if (m_bModal) set_modal();
    xclass("zarn");
    show();
    TellWindowType(*this, (::GetWindowLongA(dialog.m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0);
}

void FltkDialogWindow::Sync() {
    const CDialog* pDialog = TheDialog();
    if (pDialog == nullptr || m_bSyncing) return;
    // Before the first show the user cannot have done anything yet, so waiting actions do not hold
    // up that sync.
    if (m_bShownOnce && AnyActionPending()) return;
    // Clears the flag on whatever way the function is left; a flag left set would stop all later
    // syncs and drop the user's resizes.
    struct Syncing {
        bool& bSyncing;
        explicit Syncing(bool& b) : bSyncing(b) { bSyncing = true; }
        ~Syncing() { bSyncing = false; }
    } syncing(m_bSyncing);

    CString strCaption;
    pDialog->GetWindowText(strCaption);
    const std::string caption = Utf8FromCp1252(strCaption.View());
    // copy_label because caption is a local string, and label() would keep only the pointer to it.
    if (label() == nullptr || caption != label()) copy_label(caption.c_str());

    Structure structure = StructureOf(*pDialog, nullptr);
    const bool bRebuilt = structure != m_structure;
    if (bRebuilt) Rebuild(*pDialog, nullptr);

    RECT place{};
    pDialog->GetWindowRect(&place);
    RECT client{};
    pDialog->GetClientRect(&client);
    // Must be set before the views sync, since each one subtracts it from its control's screen
    // rectangle.
    m_origin = {place.left, place.top};
    const int cx = std::max(static_cast<int>(client.right), 1);
    const int cy = std::max(static_cast<int>(client.bottom), 1);
    // Compared with the dialog's last place, not with x() and y(), so a window the user dragged
    // stays there. If the dialog still says (100, 100) and the window was dragged to (300, 200), a
    // change of size keeps (300, 200).
    const bool bMoved = place.left != m_modelPlace.left || place.top != m_modelPlace.top;
    if (bMoved || w() != cx || h() != cy) {
        resize(bMoved ? place.left : x(), bMoved ? place.top : y(), cx, cy);
        if (m_bResizable)
            size_range(kSmallestSide, kSmallestSide);
        else
            size_range(cx, cy, cx, cy);
    }
    m_modelPlace = place;

    bool bAnyShown = false;
    for (const auto& pView : m_views) {
        const ControlWindow* pControl = pView->Control();
        const CDialog* pPart = OpenDialogOf(pView->DialogHandle());
        // A control or dialog that went since the structure was read is passed over.
        if (pControl == nullptr || pPart == nullptr) continue;
        // |= does not short-circuit, so each view syncs even after an earlier one showed
        // something.
        bAnyShown |=
            pView->Sync(*pControl, pPart->State(), ShownWithin(pPart->m_hWnd, m_hwndDialog), bRebuilt);
    }
    // FLTK draws a widget again without those over it: an open drop-down list over a list whose
    // rows changed is drawn again after it.
    if (bAnyShown)
        for (const auto& pView : m_views)
            if (Fl_Widget* pOverlay = pView->Overlay(); pOverlay != nullptr && pOverlay->visible())
                pOverlay->redraw();

    const bool bVisible = pDialog->IsWindowVisible() != FALSE;
    if (bVisible && !shown()) {
        if (!m_bShownOnce)
            FirstShow(*pDialog);
        else
            show();
        m_bFocusDirty = true;
    } else if (!bVisible && shown()) {
        hide();
    }
    // Comes last because SyncFocus does nothing while the window is not shown.
    SyncFocus(*pDialog);
}

FltkControlView* FltkDialogWindow::ViewOfControl(HWND hwndControl) const {
    for (const auto& pView : m_views)
        if (pView->ControlHandle() == hwndControl) return pView.get();
    return nullptr;
}

FltkControlView* FltkDialogWindow::ViewOf(int nId, HWND hwndDialog) const {
    const HWND hwndPart = hwndDialog != nullptr ? hwndDialog : m_hwndDialog;
    for (const auto& pView : m_views)
        if (pView->Id() == nId && pView->DialogHandle() == hwndPart) return pView.get();
    return nullptr;
}

void FltkDialogWindow::SyncFocus(const CDialog& dialog) {
    const ControlWindow* pFocused = dialog.State().FocusedControl();
    // Starts at 1 because the top-level dialog, first in m_dialogs, was asked just above. The
    // first inner dialog with a focused control wins.
    for (std::size_t nPart = 1; pFocused == nullptr && nPart < m_dialogs.size(); ++nPart)
        if (const CDialog* pInner = OpenDialogOf(m_dialogs[nPart]))
            pFocused = pInner->State().FocusedControl();
    const HWND hwndFocus = pFocused != nullptr ? pFocused->m_hWnd : nullptr;
    if (!m_bFocusDirty && hwndFocus == m_hwndShownFocus) return;
    if (!shown()) return;
    // FLTK has one focus: this window takes it only while it is the one the user works in.
    Fl_Widget* pCurrent = Fl::focus();
    const bool bActive =
        pCurrent == nullptr || pCurrent->window() == this || pCurrent == this || Fl::modal() == this;
    // Leaves without clearing m_bFocusDirty or recording the focus, so a later sync or FL_FOCUS
    // tries again once this window is active.
    if (!bActive) return;
    m_bFocusDirty = false;
    // Recorded before the view is looked up, so a control without a view is not tried again on
    // each sync.
    m_hwndShownFocus = hwndFocus;
    FltkControlView* pView = ViewOfControl(hwndFocus);
    if (pView == nullptr) return;
    Fl_Widget& widget = pView->FocusWidget();
    if (Fl::focus() != &widget) {
        // The widget losing the focus is drawn again too, or its focus mark would stay on the
        // screen.
        if (pCurrent != nullptr) pCurrent->redraw();
        Fl::focus(&widget);
        widget.redraw();
    }
}

void FltkDialogWindow::ForgetInner(HWND hwndInner) {
    const CDialog* pDialog = TheDialog();
    if (pDialog == nullptr || hwndInner == m_hwndDialog || !Holds(hwndInner)) return;
    // The inner dialog may still count as open here, so it is left out by handle along with
    // everything inside it. The next Sync leaves nothing out, so the dialog must have closed by
    // then or its views come back. The views made here show their content on that sync, as new
    // views do.
    Rebuild(*pDialog, hwndInner);
}

void FltkDialogWindow::Close() {
    // From here TheDialog() is null, so Sync and ForgetInner return at once, and Act, handle and
    // resize queue nothing.
    m_bClosed = true;
    // FLTK's focus leaves with the window, or no other window could take it before FLTK deletes
    // this one's widgets.
    if (Fl::focus() != nullptr && contains(Fl::focus())) Fl::focus(nullptr);
    hide();
}

int FltkDialogWindow::handle(int event) {
    if (m_bClosed) return Fl_Double_Window::handle(event);
    switch (event) {
        // FLTK offers a key to the focused widget first and then to its parents, so only keys that
        // widget did not take arrive here. Returning 0 lets FLTK try the key as a shortcut.
        case FL_KEYBOARD: {
            const int nKey = Fl::event_key();
            if (nKey == FL_Tab) {
                const int nStep = Fl::event_state(FL_SHIFT) ? -1 : 1;
                // The dialog whose control has the focus moves it; a dialog inside takes it when the
                // outer one has none.
                HWND hwndPart = m_hwndDialog;
                for (HWND hwnd : m_dialogs)
                    if (const CDialog* pPart = OpenDialogOf(hwnd);
                        pPart != nullptr && pPart->State().FocusedControl()) {
                        hwndPart = hwnd;
                        break;
                    }
                // The next stop is worked out when the action runs, not when the key is pressed,
                // so a Tab queued behind another action starts from the focus that action left.
                Act(hwndPart, [nStep](DialogDriver& d) {
                    if (const int nNext = NextTabStop(d.Dialog().State(), nStep)) d.Focus(nNext);
                });
                return 1;
            }
            if (nKey == FL_Enter || nKey == FL_KP_Enter) {
                Act(m_hwndDialog, [](DialogDriver& d) { d.PressEnter(); });
                return 1;
            }
            if (nKey == FL_Escape) {
                Act(m_hwndDialog, [](DialogDriver& d) { d.PressEscape(); });
                return 1;
            }
            return 0;
        }
        case FL_FOCUS:
            // Taken when the window becomes the one the user works in: the dialog's focus, not
            // FLTK's first widget.
            m_bFocusDirty = true;
            if (const CDialog* pDialog = TheDialog()) SyncFocus(*pDialog);
            return 1;
        case FL_PUSH:
            // A click beside an open drop-down list closes it without a choice, as on the system.
            for (const auto& pView : m_views) {
                Fl_Widget* pOverlay = pView->Overlay();
                if (pOverlay == nullptr || !pOverlay->visible()) continue;
                // A click on the combo box itself is left to its view; closing the list here as
                // well would queue a second action for the same click.
                if (Fl::event_inside(pOverlay) || Fl::event_inside(&pView->Widget())) continue;
                const int nId = pView->Id();
                Act(pView->DialogHandle(), [nId](DialogDriver& d) { d.CloseDropDown(nId); });
            }
            // The click is not used up by closing a list: it still reaches the widget under the
            // pointer.
            return Fl_Double_Window::handle(event);
        default:
            return Fl_Double_Window::handle(event);
    }
}

void FltkDialogWindow::resize(int nX, int nY, int nW, int nH) {
    // Taken before the base call, which stores the new size and would make the comparison always
    // equal.
    const bool bSized = nW != w() || nH != h();
    Fl_Double_Window::resize(nX, nY, nW, nH);
    // Only a size the user gave goes to the dialog. A plain move queues nothing, and a size set by
    // Sync came from the dialog and would only be sent back to it.
    if (!bSized || m_bSyncing || m_bClosed || !m_bResizable) return;
    // A drag from 300x200 over 310x205 to 320x210 while the first action still waits leaves one
    // Resize(320, 210).
    m_actions.Queue(
        m_hwndDialog, [nW, nH](DialogDriver& d) { d.Resize(nW, nH); }, kResizeAction);
}

}  // namespace zplat
