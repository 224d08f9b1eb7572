// A panel of value-holding controls (presets, settings, plug-ins): each variable's name and its
// values as numbers, or as a text when they read as one (a preset's name), and the value the keys
// change marked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalScreenState.h"

enum class EZARN_TerminalValuesLayout {
    OnePerLine,  // a line per variable, the values in columns after the names
    Flowing,     // "NAME v v" items one after the other, wrapped at the panel's width
};

// Inside the framed rectangle; what does not fit is cut off. The picked value is drawn as
// "[180]" in the Selected style; in a text, its character in that style.
void ZARN_DrawValuesPanel(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nRows, int nColumns,
                          std::string_view title, const std::vector<ZARN_TerminalVariable>& variables,
                          EZARN_TerminalValuesLayout eLayout,
                          std::optional<ZARN_TerminalPick> pick = std::nullopt);
