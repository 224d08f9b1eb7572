#include "host/gui/CZARN_GuiNumberInput.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

CZARN_GuiNumberInput::CZARN_GuiNumberInput(int x, int y, int w, int h) : Fl_Int_Input(x, y, w, h) {
    // Not in the keyboard's focus order: a click gives it the focus (Fl_Input_ takes it then).
    clear_visible_focus();
}

int CZARN_GuiNumberInput::handle(int nEvent) {
    if (nEvent != FL_KEYBOARD) return Fl_Int_Input::handle(nEvent);
    switch (Fl::event_key()) {
        case FL_Enter:
        case FL_KP_Enter:
            if (m_onEnter) m_onEnter();
            return 1;
        case FL_Escape:
            // The focus goes back to the window: its keys are commands again.
            if (window() != nullptr) Fl::focus(window());
            redraw();
            return 1;
        default:
            break;
    }
    if (Fl_Int_Input::handle(nEvent) != 0) return 1;
    // What the field does not take stays here (Tab moves on).
    return Fl::event_key() == FL_Tab ? 0 : 1;
}
