// The window front end's run: the display opened, the FLTK presenters of the control's dialogs
// and boxes installed, the host started, the main window until the user leaves (the quit command,
// the close box, Ctrl-C in the terminal it was started from, the Cancel of the processor
// question), then a line on standard output of how it ended.
#pragma once

#include <iosfwd>

#include "host/CZARN_DemoSignals.h"
#include "host/ZARN_DemoOptions.h"

// Whether the window front end can run here: an X display can be opened (it stays open for the
// run).
bool ZARN_DemoGuiDisplayAvailable();

// The signals have begun. The exit status: 0 after the quit command, the close box or a close by
// the control; 128 + the signal's number after a signal that ends the process
// (CZARN_DemoSignals::kEnding); 1 when the host could not start (the reason on err); 2 without a
// display, or with --simulated-time, which only the headless mode has.
int ZARN_DemoRunGui(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err,
                    CZARN_DemoSignals& signals);
