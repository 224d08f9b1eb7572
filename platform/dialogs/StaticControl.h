// StaticControl: a text or an icon; it shows, and takes neither the focus nor input.
#pragma once

#include "platform/dialogs/ControlWindow.h"

namespace zplat {

class StaticControl final : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    bool TakesFocus() const override { return false; }
};

}  // namespace zplat
