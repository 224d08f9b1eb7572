// CZARN_GuiTrace: the window front end's test mode. With ZARN_DEMO_GUI_TRACE naming a file, the
// front end writes there, a line at a time and at once, what a test driving it with a mouse and a
// keyboard needs to know: where the main window's widgets are (window coordinates), the status
// line after each command, the polled group's reads, the fault and the settings whenever one of
// them changed, and the control's windows that show (FLTK's dialog and box windows: where each
// control's widgets are and what they show, a box's text and buttons) whenever that changed; at
// most five times a second each.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "host/ZARN_DemoScreenState.h"
#include "platform/loop/Clock.h"

class CZARN_GuiMainWindow;

class CZARN_GuiTrace {
public:
    // The trace of ZARN_DEMO_GUI_TRACE; null when it is not set, or when the file cannot be
    // written (the reason in strError then).
    static std::unique_ptr<CZARN_GuiTrace> FromEnvironment(std::string& strError);
    ~CZARN_GuiTrace();
    CZARN_GuiTrace(const CZARN_GuiTrace&) = delete;
    CZARN_GuiTrace& operator=(const CZARN_GuiTrace&) = delete;

    void Shown(const CZARN_GuiMainWindow& window, const ZARN_DemoScreenState& state);
    void Status(const std::string& strStatus);
    // Any other line ("dialog ...", "box ...").
    void Line(const std::string& line);

private:
    explicit CZARN_GuiTrace(std::FILE* pFile) : m_pFile(pFile) {}
    void Widgets(const CZARN_GuiMainWindow& window);
    void Windows(zplat::TimePoint now);

    std::FILE* m_pFile;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::string m_lastState;
    zplat::TimePoint m_lastStateAt{};
    std::string m_lastWindows;
    zplat::TimePoint m_lastWindowsAt{};
};
