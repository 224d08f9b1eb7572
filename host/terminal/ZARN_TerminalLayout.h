// Where the main screen's panels go for a terminal of a given size: the title line at the top,
// meters and the small value panels on the left, the preset on the right, the statistics across
// below them, the viewer's panel (debug mode) under those, the status line and the help lines at
// the bottom. A panel that does not fit is left out (its rectangle is empty).
#pragma once

#include <cstddef>

struct ZARN_TerminalRect {
    int nRow = 0;
    int nColumn = 0;
    int nRows = 0;
    int nColumns = 0;
    bool IsEmpty() const { return nRows <= 0 || nColumns <= 0; }
    int Bottom() const { return nRow + nRows; }  // the first row below it
    bool operator==(const ZARN_TerminalRect&) const = default;
};

struct ZARN_TerminalLayout {
    ZARN_TerminalRect title;
    ZARN_TerminalRect meters;
    ZARN_TerminalRect plugIns;
    ZARN_TerminalRect settings;
    ZARN_TerminalRect preset;
    ZARN_TerminalRect statistics;
    ZARN_TerminalRect viewer;  // debug mode only
    ZARN_TerminalRect status;
    ZARN_TerminalRect help;
};

struct ZARN_TerminalLayoutNeeds {
    std::size_t nMeters = 0;
    std::size_t nPreset = 0;
    std::size_t nGroups = 0;  // lines of the statistics
    int nHelpLines = 1;
    bool bDebug = false;
};

ZARN_TerminalLayout ZARN_TerminalLayoutFor(int nRows, int nColumns, const ZARN_TerminalLayoutNeeds& needs);
