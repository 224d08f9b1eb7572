// The X display the FLTK renderer draws on. It is opened here, by Xlib, before FLTK sees it: FLTK
// opening a display itself ends the process when there is none, and sets the process's locale.
#pragma once

namespace zplat {

// Opens the display DISPLAY names and hands it to FLTK, once per process: later calls give the
// first call's answer. False, and FLTK left alone, when no display can be opened. X protocol
// errors (a request on a window the server has dropped) are written to standard error and the
// program goes on; losing the connection itself ends the process, as Xlib does.
bool OpenFltkDisplay();
// Whether OpenFltkDisplay has opened the display.
bool IsFltkDisplayOpen();
// The display's connection, the descriptor the loop waits on; -1 when it is not open.
int FltkDisplayDescriptor();

}  // namespace zplat
