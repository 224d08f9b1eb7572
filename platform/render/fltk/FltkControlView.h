// A control of an open dialog shown by FLTK widgets: the view keeps the control's window (never
// its object, which goes with the dialog), shows its place, visibility and what it holds on each
// sync, and turns the user's clicks and keys into actions on its dialog (FltkUserActions.h), the
// same DialogDriver calls a scripted or terminal user makes. One view per control kind:
//   push button   an Fl_Button; the one Enter presses has a dark frame; a click is Click
//   radio button  a round button whose dot is the control's check; a click or space is Click,
//                 the arrow keys click the next or previous button of its group
//   group box     a frame with its text on the top line; takes nothing
//   text, icon    the text (wrapped when taller than a line), the icon drawn; take nothing
//   edit          an Fl_Input, or an Fl_Multiline_Input with ES_MULTILINE; a click is Focus, each
//                 change the user makes is Edit with the field's whole text; Enter breaks the
//                 line only with ES_WANTRETURN
//   combo box     a group of the control's size: the field at its top with an arrow button, and
//                 the drop-down list below it while the control is dropped down; the arrow is
//                 OpenDropDown or CloseDropDown, a click on an entry CloseDropDown with it, typing
//                 Edit, Up and Down with the list closed SelectEntry, Alt+Down and F4 open or close
//   list view     the header and the rows, each column as wide as its pixels, a row 13 pixels high
//                 as the system gives it, a scrollbar when the rows do not fit; a left click is
//                 Focus, a right click RightClickRow with the row under the pointer (-1 below)
#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/WinTypes.h"
#include "platform/render/fltk/FltkUserActions.h"

class Fl_Group;

namespace zplat {

class ControlWindow;
class DialogState;

// What a view needs of the window it stands in.
class FltkViewHost {
public:
    virtual ~FltkViewHost() = default;
    virtual void Act(HWND hwndDialog, FltkUserActions::Action action) = 0;
    // The top-level dialog's place on the screen: controls stand relative to it.
    virtual POINT Origin() const = 0;
    // The window the widgets are children of.
    virtual Fl_Group& Window() = 0;
};

class FltkControlView {
public:
    FltkControlView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control);
    virtual ~FltkControlView();
    FltkControlView(const FltkControlView&) = delete;
    FltkControlView& operator=(const FltkControlView&) = delete;

    HWND DialogHandle() const { return m_hwndDialog; }
    HWND ControlHandle() const { return m_hwndControl; }
    int Id() const { return m_nId; }
    // The control now; null once it went.
    ControlWindow* Control() const;

    // The widget whose rectangle is the control's.
    virtual Fl_Widget& Widget() = 0;
    // The widget that takes the keyboard when the control has the focus.
    virtual Fl_Widget& FocusWidget() { return Widget(); }
    // A widget that stands over all the others when it shows (a combo box's drop-down list), or
    // null; the window keeps it last among its children.
    virtual Fl_Widget* Overlay() { return nullptr; }
    // What the widgets show, as text (UTF-8), for tests: a label, a field's text, a radio button's
    // check ("(*) DEC"), a combo box's field and, when it is open, its entries on the next lines,
    // a list's header and rows, one a line, the cells split by "|".
    virtual std::string ShownText();

    // Shows the control's place (relative to the host's origin), visibility (its own, within a
    // dialog that shows, bDialogShown), and what it holds when its revision moved since it was
    // last shown (or always, with bForce); and what its dialog's state says of it (the default
    // button).
    // True when it showed anything anew.
    bool Sync(const ControlWindow& control, const DialogState& state, bool bDialogShown, bool bForce);

protected:
    // The control's place in the window changed.
    virtual void Place(int x, int y, int w, int h);
    virtual void ShowVisible(bool bVisible);
    // What the control holds.
    virtual void ShowContent(const ControlWindow& control) = 0;
    // What its dialog's state says of it, on every sync.
    virtual void ShowDialogState(const ControlWindow& /*control*/, const DialogState& /*state*/) {}

    void Act(FltkUserActions::Action action);
    FltkViewHost& Host() const { return m_host; }

private:
    FltkViewHost& m_host;
    HWND m_hwndDialog;
    HWND m_hwndControl;
    int m_nId;
    std::uint64_t m_nShownRevision = 0;
    bool m_bShownOnce = false;
    RECT m_shownPlace{0, 0, -1, -1};
    int m_nShownVisible = -1;
};

// The view for the control, of its kind, its widgets made children of the host's window.
std::unique_ptr<FltkControlView> MakeFltkControlView(FltkViewHost& host, HWND hwndDialog,
                                                     const ControlWindow& control);

// The face and size the widgets' text is drawn in: a narrow sans face (FltkDisplay.cpp names it)
// at 11 pixels, which fits the 13-pixel lines and the widths of the dialog font's templates.
inline constexpr Fl_Font kFltkTextFont = FL_FREE_FONT;
inline constexpr int kFltkTextSize = 11;

}  // namespace zplat
