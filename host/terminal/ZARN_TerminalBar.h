// A level meter drawn as a bar of characters: the level filled from the left, the peak hold as a
// mark, and the zones a meter shows in colour (low, high, top).
#pragma once

#include <string>

#include "host/terminal/CZARN_TerminalCanvas.h"

// nWidth cells for values of 0 to 255: "#" up to the level, "." after it, "|" at the peak's
// cell (when the peak is above 0 and not inside the filled part). Values outside 0-255 are held
// to it; a width below 1 gives "".
std::string ZARN_TerminalBar(int nLevel, int nPeak, int nWidth);
// The zone of a bar's cell: the first 70 % Good, up to 90 % Warn, then Bad.
EZARN_TerminalStyle ZARN_TerminalBarZone(int nCell, int nWidth);
