/*
 * Paints one line per meter: its name, a coloured bar with a peak mark, and both numbers.
 * SetMeters keeps a copy of the values and asks for a redraw when they differ; FLTK later calls
 * draw, which works out the line height and bar width from the widget's size and hands each bar to
 * DrawBar.
 */
#include "host/gui/CZARN_GuiMetersView.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>

#include "host/ZARN_DemoMeterScale.h"

namespace {

constexpr int kLine = 26;
constexpr int kBarHeight = 14;
constexpr int kPad = 8;
constexpr int kNumbersWidth = 84;  // "255 / 255"
constexpr int kFontSize = 13;

Fl_Color ZoneColour(EZARN_DemoMeterZone eZone) {
    switch (eZone) {
        case EZARN_DemoMeterZone::Low:
            return fl_rgb_color(46, 160, 67);
        case EZARN_DemoMeterZone::High:
            return fl_rgb_color(222, 180, 30);
        case EZARN_DemoMeterZone::Top:
            break;
    }
    return fl_rgb_color(205, 45, 40);
}

bool SameValues(const std::vector<ZARN_DemoLinkedValues>& a, const std::vector<ZARN_DemoLinkedValues>& b) {
    // The form with both ends also finds lists of different length unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ZARN_DemoLinkedValues& x, const ZARN_DemoLinkedValues& y) {
                          return x.strName == y.strName && x.values == y.values;
                      });
}

}  // namespace

CZARN_GuiMetersView::CZARN_GuiMetersView(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
    box(FL_DOWN_BOX);
    color(FL_WHITE);
}

void CZARN_GuiMetersView::SetMeters(const std::vector<ZARN_DemoLinkedValues>& meters) {
    if (SameValues(meters, m_meters)) return;
    m_meters = meters;
    redraw();
}

void CZARN_GuiMetersView::DrawBar(int x, int y, int w, int h, int nLevel, int nPeak) const {
    fl_color(fl_rgb_color(232, 232, 232));
    fl_rectf(x, y, w, h);
    const int nFilled = ZARN_DemoMeterFill(nLevel, w);
    // The filled part in the zones it reaches: each zone's colour from where it begins.
    for (int nAt = 0; nAt < nFilled;) {
        const EZARN_DemoMeterZone eZone = ZARN_DemoMeterZoneAt(nAt, w);
        // Joins neighbouring pixels of one zone into a single rectangle: with 90 filled and a new
        // zone at 60, it paints 0 to 59, then 60 to 89.
        int nEnd = nAt + 1;
        while (nEnd < nFilled && ZARN_DemoMeterZoneAt(nEnd, w) == eZone) ++nEnd;
        fl_color(ZoneColour(eZone));
        fl_rectf(x + nAt, y, nEnd - nAt, h);
        nAt = nEnd;
    }
    if (std::clamp(nPeak, 0, kZARN_DemoFullScale) > 0) {
        // The mark is two pixels wide and ends where the peak's fill ends: a fill of 100 puts it
        // at 98. The max keeps a fill below 2 from starting left of the bar.
        const int nPeakAt = std::max(ZARN_DemoMeterFill(nPeak, w), 2) - 2;
        // A peak the level already covers gets no mark.
        if (nPeakAt + 2 > nFilled) {
            fl_color(fl_rgb_color(40, 40, 40));
            fl_rectf(x + nPeakAt, y - 2, 2, h + 4);
        }
    }
    fl_color(fl_rgb_color(160, 160, 160));
    fl_rect(x, y, w, h);
}

void CZARN_GuiMetersView::draw() {
    draw_box();
    fl_push_clip(x() + 2, y() + 2, w() - 4, h() - 4);
    // Has to come before fl_width, which measures in the current font.
    fl_font(FL_HELVETICA, kFontSize);
    int nName = 0;
    for (const ZARN_DemoLinkedValues& meter : m_meters)
        nName = std::max(nName, static_cast<int>(fl_width(meter.strName.c_str())));
    // Lines close up when the height is short: 8 meters in 160 pixels get (160 - 16) / 8 = 18
    // instead of 26. The empty case avoids a division by zero.
    const int nLine =
        m_meters.empty() ? kLine : std::min(kLine, (h() - 2 * kPad) / static_cast<int>(m_meters.size()));
    const int nBarX = x() + kPad + nName + kPad;
    // At a width of 400 and names 60 wide, the bar begins 76 from the left and is 400 - 8 - 84 -
    // 76 = 232 wide.
    const int nBarWidth = x() + w() - kPad - kNumbersWidth - nBarX;
    for (std::size_t i = 0; i < m_meters.size(); ++i) {
        const ZARN_DemoLinkedValues& meter = m_meters[i];
        const int nTop = y() + kPad + static_cast<int>(i) * nLine;
        fl_color(FL_BLACK);
        fl_draw(meter.strName.c_str(), x() + kPad, nTop, nName, nLine, FL_ALIGN_LEFT);
        const bool bShown = !meter.values.empty();
        const int nLevel = bShown ? static_cast<int>(meter.values[0]) : 0;
        const int nPeak = meter.values.size() > 1 ? static_cast<int>(meter.values[1]) : 0;
        if (nBarWidth > 4)
            DrawBar(nBarX, nTop + (nLine - kBarHeight) / 2, nBarWidth, kBarHeight, nLevel, nPeak);
        char sz[32];
        if (bShown) {
            std::snprintf(sz, sizeof(sz), "%d / %d", nLevel, nPeak);
        } else {
            std::snprintf(sz, sizeof(sz), "- / -");
        }
        fl_color(bShown ? FL_BLACK : FL_INACTIVE_COLOR);
        fl_draw(sz, x() + w() - kPad - kNumbersWidth, nTop, kNumbersWidth, nLine, FL_ALIGN_RIGHT);
    }
    fl_pop_clip();
}
