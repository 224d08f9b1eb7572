// The views of each kind of control (FltkControlView.h), made by MakeFltkControlView.
#pragma once

#include <FL/Fl_Group.H>

#include <memory>
#include <string>
#include <utility>

#include "platform/render/fltk/FltkControlView.h"

namespace zplat {

std::unique_ptr<FltkControlView> MakeFltkPushButtonView(FltkViewHost& host, HWND hwndDialog,
                                                        const ControlWindow& control);
std::unique_ptr<FltkControlView> MakeFltkRadioButtonView(FltkViewHost& host, HWND hwndDialog,
                                                         const ControlWindow& control);
std::unique_ptr<FltkControlView> MakeFltkGroupBoxView(FltkViewHost& host, HWND hwndDialog,
                                                      const ControlWindow& control);
std::unique_ptr<FltkControlView> MakeFltkTextView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control);
std::unique_ptr<FltkControlView> MakeFltkIconView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control);
std::unique_ptr<FltkControlView> MakeFltkEditView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control);
std::unique_ptr<FltkControlView> MakeFltkComboBoxView(FltkViewHost& host, HWND hwndDialog,
                                                      const ControlWindow& control);
std::unique_ptr<FltkControlView> MakeFltkListView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control);

// The text of a control's window, as FLTK draws it (UTF-8).
std::string FltkWindowText(const ControlWindow& control);

// Makes a widget a child of the host's window, whatever group FLTK takes as current.
template <class Widget, class... Args>
Widget* AddFltkWidget(FltkViewHost& host, Args&&... args) {
    Fl_Group* pCurrent = Fl_Group::current();
    Fl_Group::current(nullptr);
    auto* pWidget = new Widget(std::forward<Args>(args)...);
    Fl_Group::current(pCurrent);
    host.Window().add(pWidget);
    return pWidget;
}

}  // namespace zplat
