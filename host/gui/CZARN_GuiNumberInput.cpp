#include "host/gui/CZARN_GuiNumberInput.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

CZARN_GuiNumberInput::CZARN_GuiNumberInput(int x, int y, int w, int h) : Fl_Int_Input(x, y, w, h) {}

int CZARN_GuiNumberInput::handle(int nEvent) {
    switch (nEvent) {
        case FL_PUSH: {
            // A click gives it the focus (FLTK's input takes it then)...
            m_bClicked = true;
            const int nUsed = Fl_Int_Input::handle(nEvent);
            m_bClicked = false;
            return nUsed;
        }
        case FL_FOCUS:
            // ...and nothing else does: not the window's first focus, nor Tab from elsewhere.
            return m_bClicked || Fl::focus() == this ? Fl_Int_Input::handle(nEvent) : 0;
        case FL_KEYBOARD:
            break;
        default:
            return Fl_Int_Input::handle(nEvent);
    }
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
