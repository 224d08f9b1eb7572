// The cost of windows that are open and idle, measured by hand (docs/dialogs.md, "One loop"):
// opens the variable viewer's and the configuration dialog's templates as FLTK windows (the
// viewer's drop-down open), runs the
// loop for the seconds given, optionally rewriting a list cell every 100 ms as the viewer's
// refresh does, and prints the process's CPU time over that run. Not a test: the numbers depend
// on the machine.
//   gui_fltk_idle_probe [seconds] [--refresh]      (DISPLAY must name a display)
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowFunctions.h"
#include "platform/render/fltk/FltkPresenter.h"
#include "ui/ConfigTemplate.h"
#include "ui/ViewerTemplate.h"

namespace {

void SetCell(HWND hwndList, int nRow, int nColumn, const std::string& text) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = nRow;
    item.iSubItem = nColumn;
    item.pszText = const_cast<LPSTR>(text.c_str());
    if (nColumn == 0)
        ::SendMessageA(hwndList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    else
        ::SendMessageA(hwndList, LVM_SETITEMTEXTA, static_cast<WPARAM>(nRow),
                       reinterpret_cast<LPARAM>(&item));
}

void AddColumn(HWND hwndList, int nColumn, const char* pszHeader) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = 100;
    column.pszText = const_cast<LPSTR>(pszHeader);
    ::SendMessageA(hwndList, LVM_INSERTCOLUMNA, static_cast<WPARAM>(nColumn),
                   reinterpret_cast<LPARAM>(&column));
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class Timers final : public CWnd {
public:
    CDialog* pViewer = nullptr;
    bool bRefresh = false;
    int nTicks = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == 1) zplat::EndMessageLoop(0);
        if (message == WM_TIMER && wParam == 2 && bRefresh) {
            ++nTicks;
            SetCell(pViewer->GetDlgItem(IDC_VARIABLE_LIST)->m_hWnd, 0, 1, std::to_string(nTicks));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int nSeconds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 5;
    const bool bRefresh = argc > 2 && std::strcmp(argv[2], "--refresh") == 0;
    std::unique_ptr<zplat::FltkPresenter> presenter = zplat::FltkPresenter::TryInstall();
    if (!presenter) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    CDialog viewer(IDD_VARIABLE_DIALOG);
    CDialog config(IDD_CONTROL_CONFIG_DIALOG);
    if (!viewer.Create(IDD_VARIABLE_DIALOG) || !config.Create(IDD_CONTROL_CONFIG_DIALOG)) return 1;
    const HWND hwndList = viewer.GetDlgItem(IDC_VARIABLE_LIST)->m_hWnd;
    AddColumn(hwndList, 0, "Variable Name");
    AddColumn(hwndList, 1, "Value");
    SetCell(hwndList, 0, 0, "LEVEL");
    // The two side by side, the viewer with a group list open, for a look at them.
    config.SetWindowPos(nullptr, 0, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    for (const char* pszGroup : {"VUMeters", "Presets", "Settings"})
        ::SendMessageA(viewer.GetDlgItem(IDC_GROUP_COMBO)->m_hWnd, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(pszGroup));
    SetCell(hwndList, 1, 0, "GAIN");
    SetCell(hwndList, 1, 1, "12");
    zplat::DialogDriver(viewer).OpenDropDown(IDC_GROUP_COMBO);
    Timers timers;
    timers.CreateTargetWindow();
    timers.pViewer = &viewer;
    timers.bRefresh = bRefresh;
    // Settle first: the windows map and draw.
    zplat::RunUntil([] { return false; }, zplat::Duration(500));
    const double dBefore = CpuSeconds();
    timers.SetTimer(1, static_cast<UINT>(nSeconds * 1000), nullptr);
    timers.SetTimer(2, 100, nullptr);
    zplat::RunMessageLoop();
    const double dCpu = CpuSeconds() - dBefore;
    std::printf(
        "%d s with two dialogs open%s: %.1f ms of CPU, %.2f %% of a core, %llu idle rounds, %d refreshes\n",
        nSeconds, bRefresh ? " and a cell rewritten every 100 ms" : "", dCpu * 1000.0,
        dCpu * 100.0 / nSeconds, static_cast<unsigned long long>(presenter->Bridge().IdleCount()),
        timers.nTicks);
    return 0;
}
