// The main screen of the terminal front end drawn from one frame's state: the title line (the
// run's time, whether reading goes on, the processor's fault), the panels where the layout puts
// them, the status line and the help lines. The viewer's panel is the front end's to fill.
#pragma once

#include <string>
#include <vector>

#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalLayout.h"
#include "host/terminal/ZARN_TerminalScreenState.h"

// The help text cut at blanks into lines of at most nWidth.
std::vector<std::string> ZARN_TerminalWrap(const std::string& text, int nWidth);
// The lines of help the screen shows at that width.
std::vector<std::string> ZARN_TerminalHelpLines(bool bDebug, int nWidth);

// The layout for the canvas's size and the state, then every panel of it.
ZARN_TerminalLayout ZARN_DrawMainScreen(CZARN_TerminalCanvas& canvas, const ZARN_TerminalScreenState& state);
