// CZARN_GuiMetersView: the level meters of the window front end, one line per "VUMeters" variable:
// its name, a bar of its level in the meter's zones (green, then yellow from 70 %, red from 90 % of
// full scale), a mark at the peak hold, and both numbers. A meter not shown yet reads "- / -".
#pragma once

#include <FL/Fl_Widget.H>

#include <vector>

#include "host/ZARN_DemoScreenState.h"

class CZARN_GuiMetersView final : public Fl_Widget {
public:
    CZARN_GuiMetersView(int x, int y, int w, int h);

    // Redrawn only when a value changed.
    void SetMeters(const std::vector<ZARN_DemoLinkedValues>& meters);
    const std::vector<ZARN_DemoLinkedValues>& Meters() const { return m_meters; }

protected:
    void draw() override;

private:
    void DrawBar(int x, int y, int w, int h, int nLevel, int nPeak) const;

    std::vector<ZARN_DemoLinkedValues> m_meters;
};
