// Where the window front end's widgets go in its main window of a given size: the menu bar and
// the tool bar at the top; the meters, then the plug-ins and the settings side by side, on the
// left; the preset and its editor on the right; the read statistics across below them; the
// status line and the keys at the bottom. The tables and the meters take what the window gives
// beyond its smallest size; nothing overlaps, and nothing leaves the window at that size or more.
#pragma once

struct ZARN_GuiRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool operator==(const ZARN_GuiRect&) const = default;
};

struct ZARN_GuiLayout {
    ZARN_GuiRect menu;
    ZARN_GuiRect tools;  // the tool bar: the commands' buttons, the fault switches, the run line
    ZARN_GuiRect metersTitle;
    ZARN_GuiRect meters;
    ZARN_GuiRect plugInsTitle;
    ZARN_GuiRect plugIns;
    ZARN_GuiRect settingsTitle;
    ZARN_GuiRect settings;
    ZARN_GuiRect presetTitle;
    ZARN_GuiRect preset;
    ZARN_GuiRect editor;  // the picked value: its name, the steps, a number to send
    ZARN_GuiRect statisticsTitle;
    ZARN_GuiRect statistics;
    ZARN_GuiRect writes;
    ZARN_GuiRect status;
    ZARN_GuiRect help;
};

// What the layout is made for: the rows of the meters and the statistics.
struct ZARN_GuiLayoutNeeds {
    int nMeters = 8;
    int nGroups = 4;
};

inline constexpr int kZARN_GuiMinWidth = 900;
inline constexpr int kZARN_GuiMinHeight = 620;
inline constexpr int kZARN_GuiRowHeight = 22;  // a table's row, a meter's line

// The layout of a window w by h (held to the smallest size: a window is never made smaller).
ZARN_GuiLayout ZARN_GuiLayoutFor(int w, int h, const ZARN_GuiLayoutNeeds& needs);
// The size the window opens at: everything at its rows' height, the meters at 26 pixels a line.
void ZARN_GuiPreferredSize(const ZARN_GuiLayoutNeeds& needs, int& w, int& h);
