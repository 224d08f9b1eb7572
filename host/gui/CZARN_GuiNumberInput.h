// CZARN_GuiNumberInput: the field of the window front end where a preset value is typed. It takes
// the focus only when clicked, so the main window's keys stay commands until then; while it has
// it, the keys it does not use are kept from the commands (a letter typed there quits nothing).
// Enter sends what it holds; Esc gives the keys back to the commands.
#pragma once

#include <FL/Fl_Int_Input.H>

#include <functional>

class CZARN_GuiNumberInput final : public Fl_Int_Input {
public:
    CZARN_GuiNumberInput(int x, int y, int w, int h);

    void SetOnEnter(std::function<void()> onEnter) { m_onEnter = std::move(onEnter); }
    int handle(int nEvent) override;

private:
    std::function<void()> m_onEnter;
    bool m_bClicked = false;  // in the handling of a click
};
