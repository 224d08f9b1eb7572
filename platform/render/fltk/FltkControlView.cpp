/*
 * Keeps one control's FLTK widgets in step with the control, and makes the view that suits the
 * control's kind. A view holds handles and an id, and finds the control again through its dialog
 * when asked. Sync compares place, visibility and content revision with what it last showed and
 * passes the differences to virtual hooks that each kind can fill in. User input goes the other
 * way: Act hands an action to the host under the dialog's handle.
 */
#include "platform/render/fltk/FltkControlView.h"

#include <FL/Fl_Group.H>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogState.h"
#include "platform/loop/WindowFunctions.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/fltk/FltkViews.h"

namespace zplat {

FltkControlView::FltkControlView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
    : m_host(host), m_hwndDialog(hwndDialog), m_hwndControl(control.m_hWnd), m_nId(control.Id()) {}

FltkControlView::~FltkControlView() = default;

ControlWindow* FltkControlView::Control() const {
    // Looked up from the handle on each call, so a handle that leads to no open dialog gives null
    // rather than a stale pointer.
    auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandle(m_hwndDialog));
    if (pDialog == nullptr || !pDialog->State().IsOpen()) return nullptr;
    return pDialog->State().ControlOf(m_hwndControl);
}

std::string FltkControlView::ShownText() {
    const char* pszLabel = Widget().label();
    return pszLabel != nullptr ? pszLabel : "";
}

void FltkControlView::Act(FltkUserActions::Action action) {
    m_host.Act(m_hwndDialog, std::move(action));
}

void FltkControlView::Place(int x, int y, int w, int h) {
    Widget().resize(x, y, w, h);
}

void FltkControlView::ShowVisible(bool bVisible) {
    if (bVisible)
        Widget().show();
    else
        Widget().hide();
}

bool FltkControlView::Sync(const ControlWindow& control, const DialogState& state, bool bDialogShown,
                           bool bForce) {
    bool bShown = false;
    RECT rect{};
    control.GetWindowRect(&rect);
    const POINT origin = m_host.Origin();
    const RECT place{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
                     rect.bottom - origin.y};
    // With the origin at (100, 50), a control at (110, 70)-(185, 84) on the screen gets Place(10,
    // 20, 75, 14). The starting m_shownPlace has a width of -1, which no real rectangle has, so a
    // new view is placed on its first sync.
    if (bForce || place.left != m_shownPlace.left || place.top != m_shownPlace.top ||
        place.right != m_shownPlace.right || place.bottom != m_shownPlace.bottom) {
        m_shownPlace = place;
        Place(place.left, place.top, place.right - place.left, place.bottom - place.top);
        m_host.Window().redraw();
        bShown = true;
    }
    // Its own style, within its dialog: the top-level dialog decides whether the window shows.
    const int nVisible = bDialogShown && (control.GetStyle() & WS_VISIBLE) != 0 ? 1 : 0;
    // m_nShownVisible starts at -1, neither 0 nor 1, so the first sync sets the visibility either
    // way.
    if (bForce || nVisible != m_nShownVisible) {
        m_nShownVisible = nVisible;
        ShowVisible(nVisible != 0);
        m_host.Window().redraw();
        bShown = true;
    }
    // A revision of 0 could equal the starting m_nShownRevision, so m_bShownOnce is what makes the
    // first content show.
    if (bForce || !m_bShownOnce || control.Revision() != m_nShownRevision) {
        m_bShownOnce = true;
        m_nShownRevision = control.Revision();
        ShowContent(control);
        bShown = true;
    }
    // Runs on each sync and does not count in the result, because the dialog's state can change
    // without moving the control's revision.
    ShowDialogState(control, state);
    return bShown;
}

std::unique_ptr<FltkControlView> MakeFltkControlView(FltkViewHost& host, HWND hwndDialog,
                                                     const ControlWindow& control) {
    switch (control.Kind()) {
        case DialogItemKind::PushButton:
        case DialogItemKind::DefPushButton:
            return MakeFltkPushButtonView(host, hwndDialog, control);
        case DialogItemKind::AutoRadioButton:
            return MakeFltkRadioButtonView(host, hwndDialog, control);
        case DialogItemKind::GroupBox:
            return MakeFltkGroupBoxView(host, hwndDialog, control);
        case DialogItemKind::Static:
            return MakeFltkTextView(host, hwndDialog, control);
        case DialogItemKind::Icon:
            return MakeFltkIconView(host, hwndDialog, control);
        case DialogItemKind::Edit:
            return MakeFltkEditView(host, hwndDialog, control);
        case DialogItemKind::ComboBox:
            return MakeFltkComboBoxView(host, hwndDialog, control);
        case DialogItemKind::ListView:
            return MakeFltkListView(host, hwndDialog, control);
    }
    // A kind without a case gets no view; Rebuild in the dialog window skips the null.
    return nullptr;
}

}  // namespace zplat
