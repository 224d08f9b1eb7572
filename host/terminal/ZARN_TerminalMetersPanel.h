// The meters panel: one line per "VUMeters" variable, its name, a bar of its level with the
// peak hold marked, and both numbers.
#pragma once

#include <vector>

#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalScreenState.h"

// Inside the framed rectangle; the bars take the width the names and numbers leave. A meter
// not shown yet reads "-".
void ZARN_DrawMetersPanel(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nRows, int nColumns,
                          const std::vector<ZARN_TerminalVariable>& meters);
