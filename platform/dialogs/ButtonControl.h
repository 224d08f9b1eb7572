// ButtonControl: push buttons, the default push button, automatic radio buttons and group boxes.
#pragma once

#include "platform/dialogs/ControlWindow.h"

namespace zplat {

class ButtonControl final : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    bool IsRadio() const { return Kind() == DialogItemKind::AutoRadioButton; }
    bool IsPushButton() const {
        return Kind() == DialogItemKind::PushButton || Kind() == DialogItemKind::DefPushButton;
    }
    bool IsChecked() const { return m_bChecked; }
    bool TakesFocus() const override { return Kind() != DialogItemKind::GroupBox; }

    // The user clicks it: a radio button is checked and the others of its group cleared; a push
    // button or radio button then tells its parent BN_CLICKED. The focus is the caller's.
    void UserClick();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Check();
    void SetChecked(bool bChecked);

    bool m_bChecked = false;
};

}  // namespace zplat
