#include "platform/render/fltk/FltkDisplay.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/x.H>

#include <cstdio>
#include <mutex>

#include "platform/render/fltk/FltkControlView.h"

namespace zplat {
namespace {

std::once_flag g_opening;
bool g_bOpen = false;

extern "C" int ReportProtocolError(Display* pDisplay, XErrorEvent* pError) {
    char text[128] = "";
    XGetErrorText(pDisplay, pError->error_code, text, sizeof(text));
    std::fprintf(stderr, "zarn fltk: X error (request %d): %s\n", static_cast<int>(pError->request_code),
                 text);
    return 0;
}

void Open() {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) return;
    XSetErrorHandler(ReportProtocolError);
    // FLTK takes the display as it is; it never opens one of its own once fl_display is set.
    fl_open_display(pDisplay);
    Fl::scheme("gtk+");
    // The widgets' face (kFltkTextFont): narrow enough for the templates' widths, which were laid
    // out for the 8-point dialog font; fontconfig takes the nearest face where this one is missing.
    Fl::set_font(kFltkTextFont, "DejaVu Sans Condensed");
    // Tooltips would run FLTK timeouts when the pointer rests on a widget; the dialogs have none.
    Fl_Tooltip::disable();
    g_bOpen = true;
}

}  // namespace

bool OpenFltkDisplay() {
    std::call_once(g_opening, Open);
    return g_bOpen;
}

bool IsFltkDisplayOpen() {
    return g_bOpen;
}

int FltkDisplayDescriptor() {
    return g_bOpen ? ConnectionNumber(fl_display) : -1;
}

}  // namespace zplat
