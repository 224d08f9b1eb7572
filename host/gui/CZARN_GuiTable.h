// CZARN_GuiTable: what the window's tables share: a white, framed table with a heading row and
// rows of the window's row height, that takes no keyboard focus (the keys stay the main window's
// commands) and fits its columns to its width whenever it is resized.
#pragma once

#include <FL/Fl_Table.H>

class CZARN_GuiTable : public Fl_Table {
public:
    void resize(int x, int y, int w, int h) override;
    int handle(int nEvent) override;

protected:
    // The derived table fits its columns once it is made (FitColumns is not called from here).
    CZARN_GuiTable(int x, int y, int w, int h, int nColumns);

    // The width the columns share: inside the frame, beside the scroll bar when it shows; at
    // least nMin.
    int InnerWidth(int nMin) const;
    virtual void FitColumns() = 0;
};
