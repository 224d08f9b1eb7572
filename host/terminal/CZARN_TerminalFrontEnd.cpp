#include "host/terminal/CZARN_TerminalFrontEnd.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "host/ZARN_DemoDescriptionFile.h"
#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/CZARN_TerminalDialogPresenter.h"
#include "host/terminal/CZARN_TerminalPresenter.h"
#include "host/terminal/CZARN_TerminalScreen.h"
#include "host/terminal/ZARN_TerminalDialogView.h"
#include "host/terminal/ZARN_TerminalMainScreen.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/loop/Clock.h"
#include "platform/render/TextRenderer.h"

namespace {

constexpr UINT_PTR kRedrawTimer = 1;
constexpr UINT kKeyMessage = WM_USER + 1;
constexpr UINT kRedrawMessage = WM_USER + 2;
constexpr const char* kDialogKeys =
    "Tab/Shift-Tab move the focus  type into a field, Backspace  Up/Down choose in a list  Space presses a "
    "button  Enter OK  Esc Cancel";

// The lines a viewer's drawing needs to show every row of its list.
int ViewerLinesFor(const CDialog& viewer, int nPanelLines) {
    for (const auto& pControl : viewer.State().Controls()) {
        if (pControl->Kind() != zplat::DialogItemKind::ListView) continue;
        const auto& list = static_cast<const zplat::ListViewControl&>(*pControl);
        const ZARN_TerminalCells cells = ZARN_TerminalCellsOf(viewer, list);
        const int nRows = static_cast<int>(list.Rows().size());
        // The frame and header lines, the rows, the frame's bottom line, the dialog's bottom line.
        return std::max(nPanelLines, ZARN_TerminalListRowLine(cells, true, nRows) + 2);
    }
    return nPanelLines;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZARN_TerminalFrontEnd, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(kKeyMessage, OnKeyMessage)
    ON_MESSAGE(kRedrawMessage, OnRedrawMessage)
END_MESSAGE_MAP()

CZARN_TerminalFrontEnd::CZARN_TerminalFrontEnd(CZARN_DemoHost& host, CZARN_TerminalScreen& screen,
                                               CZARN_TerminalPresenter& boxes,
                                               CZARN_TerminalDialogPresenter& dialogs,
                                               CZARN_DemoSignals& signals)
    : m_host(host),
      m_screen(screen),
      m_boxes(boxes),
      m_dialogs(dialogs),
      m_signals(signals),
      m_commands(host),
      m_strStatus(CZARN_DemoCommands::kStartStatus) {}

CZARN_TerminalFrontEnd::~CZARN_TerminalFrontEnd() {
    EndScreen();
    m_boxes.SetOnOpen(nullptr);
    m_dialogs.SetOnChange(nullptr);
    m_keyboard.End();
    m_signals.Unwatch();
    m_fatalSignals.End();
    DestroyWindow();
}

bool CZARN_TerminalFrontEnd::Begin(std::string& strError) {
    if (!CreateTargetWindow(nullptr, "zarn-demo terminal")) {
        strError = "cannot create the terminal's window";
        return false;
    }
    if (!m_signals.Watch([this](int nSignal) { OnSignal(nSignal); })) {
        strError = "cannot watch the signal pipe in the loop";
        return false;
    }
    if (!m_fatalSignals.Begin(&CZARN_TerminalScreen::EndAtFatalSignal, strError)) return false;
    if (!m_screen.Begin(strError)) return false;
    // The keys and signals only post: the work happens in this window's handlers, so a box they
    // open runs its loop where the keyboard's watch is live.
    if (!m_keyboard.Begin(
            STDIN_FILENO, [this](const ZARN_TerminalKey& key) { PostMessage(kKeyMessage, key.Packed()); },
            [this] { Leave(EZARN_TerminalEnd::TerminalGone, SIGHUP); })) {
        strError = "cannot watch the terminal's keys";
        EndScreen();
        return false;
    }
    // A box is drawn from inside its own loop, where it counts as open.
    m_boxes.SetOnOpen([this] { PostMessage(kRedrawMessage); });
    m_dialogs.SetOnChange([this] { Draw(); });
    SetTimer(kRedrawTimer, kRedrawMs);
    Draw();
    return true;
}

void CZARN_TerminalFrontEnd::EndScreen() {
    KillTimer(kRedrawTimer);
    m_screen.End();
}

void CZARN_TerminalFrontEnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRedrawTimer) {
        Draw();
        return;
    }
    Default();
}

void CZARN_TerminalFrontEnd::OnSignal(int nSignal) {
    if (nSignal == SIGWINCH) {
        m_screen.Resize();
        Draw();
        return;
    }
    if (CZARN_DemoSignals::IsEnding(nSignal)) Leave(EZARN_TerminalEnd::Signal, nSignal);
}

void CZARN_TerminalFrontEnd::Leave(EZARN_TerminalEnd eEnd, int nSignal) {
    if (m_eEnd != EZARN_TerminalEnd::Running) return;
    m_eEnd = eEnd;
    m_nEndSignal = nSignal;
    // As the control does when the user leaves: the main frame's close ends the host's loop, and
    // every box and dialog still open ends with it.
    m_host.MainWindow().PostMessage(WM_CLOSE);
}

LRESULT CZARN_TerminalFrontEnd::OnRedrawMessage(WPARAM, LPARAM) {
    Draw();
    return 0;
}

LRESULT CZARN_TerminalFrontEnd::OnKeyMessage(WPARAM wParam, LPARAM) {
    const ZARN_TerminalKey key = ZARN_TerminalKey::Unpacked(wParam);
    const int nBoxDepth = m_boxes.OpenDepth();
    CDialog* pModal = m_dialogs.Modal();
    const std::optional<EZARN_TerminalCommand> eCommand =
        ZARN_TerminalCommandOf(key, m_host.Options().bDebug);
    if (nBoxDepth >= 0 && nBoxDepth >= m_dialogs.ModalDepth()) {
        if (eCommand && ZARN_TerminalIsFaultCommand(*eCommand)) {
            Run(*eCommand);
        } else {
            m_boxes.OnKey(key);
        }
    } else if (pModal != nullptr) {
        // It may end the dialog, or open a box whose loop runs in here.
        m_dialogKeys.Apply(*pModal, key);
    } else if (eCommand) {
        Run(*eCommand);
    }
    if (m_screen.IsOn()) Draw();
    return 0;
}

void CZARN_TerminalFrontEnd::Run(EZARN_TerminalCommand eCommand) {
    if (eCommand == EZARN_TerminalCommand::Quit) {
        m_strStatus = "Leaving...";
        Leave(EZARN_TerminalEnd::Quit);
        return;
    }
    if (ZARN_DemoIsViewerCommand(eCommand)) {
        RunViewerCommand(eCommand);
        return;
    }
    if (std::string strStatus = m_commands.Run(eCommand); !strStatus.empty())
        m_strStatus = std::move(strStatus);
}

void CZARN_TerminalFrontEnd::RunViewerCommand(EZARN_TerminalCommand eCommand) {
    CDialog* pViewer = m_dialogs.Modeless();
    if (pViewer == nullptr) {
        m_strStatus = "The viewer is not open (it opens with --debug; Enter or Esc in it hides it).";
        return;
    }
    switch (eCommand) {
        case EZARN_TerminalCommand::ViewerNextGroup:
        case EZARN_TerminalCommand::ViewerPreviousGroup:
            m_viewerKeys.NextGroup(*pViewer, eCommand == EZARN_TerminalCommand::ViewerNextGroup ? 1 : -1);
            m_strStatus = "Viewer: group chosen from the drop-down; its rows are refreshed every 100 ms.";
            return;
        case EZARN_TerminalCommand::ViewerNextFormat:
            m_viewerKeys.NextFormat(*pViewer);
            m_strStatus = "Viewer: the next format.";
            return;
        case EZARN_TerminalCommand::ViewerRowDown:
        case EZARN_TerminalCommand::ViewerRowUp:
            m_viewerKeys.MoveRow(*pViewer, eCommand == EZARN_TerminalCommand::ViewerRowDown ? 1 : -1);
            m_strStatus = "Viewer: row " + m_viewerKeys.RowName(*pViewer) + " (c configures it).";
            return;
        case EZARN_TerminalCommand::ViewerRightClick: {
            const std::string strName = m_viewerKeys.RowName(*pViewer);
            if (strName.empty()) {
                m_strStatus = "Viewer: pick a group first (g).";
                return;
            }
            const std::size_t nBefore = m_host.DisplayManager().Descriptions().size();
            // The configuration dialog runs its loop in here; the keys reach it as messages.
            m_viewerKeys.RightClick(*pViewer);
            const std::vector<std::string>& descriptions = m_host.DisplayManager().Descriptions();
            if (descriptions.size() > nBefore) {
                const std::string strProjectDir = m_host.CommonTools().Information("ProjectDir").value_or("");
                m_strStatus = ZARN_DemoDescriptionFileHolds(strProjectDir, strName, descriptions.back())
                                  ? "The description of " + strName +
                                        " went to the display manager and to DEBUG/" + strName +
                                        ".desc in the project folder."
                                  : "The description of " + strName + " went to the display manager; DEBUG/" +
                                        strName + ".desc in the project folder could not be written.";
            } else {
                m_strStatus = "Configuration of " + strName + " cancelled.";
            }
            return;
        }
        default:
            return;
    }
}

ZARN_TerminalScreenState CZARN_TerminalFrontEnd::State() const {
    ZARN_TerminalScreenState state = m_commands.State();
    state.strStatus = m_strStatus;
    return state;
}

void CZARN_TerminalFrontEnd::Draw() {
    if (!m_screen.IsOn()) return;
    CZARN_TerminalCanvas canvas(m_screen.Rows(), m_screen.Columns());
    ZARN_TerminalScreenState state = State();
    CDialog* pModal = m_dialogs.Modal();
    const int nBoxDepth = m_boxes.OpenDepth();
    const bool bBoxInner = nBoxDepth >= 0 && nBoxDepth >= m_dialogs.ModalDepth();
    if (bBoxInner) {
        state.strStatus =
            "A message box: press a button's letter, or Enter for the marked one. The fault keys "
            "still work (1 switches not-responding off, 0 every fault).";
    }
    const ZARN_TerminalLayout layout = ZARN_DrawMainScreen(canvas, state);
    if (CDialog* pViewer = m_dialogs.Modeless(); pViewer != nullptr && !layout.viewer.IsEmpty())
        DrawViewer(canvas, layout.viewer, *pViewer);

    // The innermost of an open box and a modal dialog is drawn last, over the other.
    if (pModal != nullptr && bBoxInner) DrawModal(canvas, *pModal);
    if (CZARN_TerminalBox* pBox = m_boxes.Open()) pBox->Draw(canvas);
    if (pModal != nullptr && !bBoxInner) DrawModal(canvas, *pModal);
    m_screen.Paint(canvas);
}

void CZARN_TerminalFrontEnd::DrawViewer(CZARN_TerminalCanvas& canvas, const ZARN_TerminalRect& panel,
                                        CDialog& viewer) {
    // The viewer is as wide as its panel and as high as its rows need; the panel scrolls to the
    // cursor's row. A resize does nothing when the size is the same.
    zplat::DialogDriver(viewer).Resize(ZARN_TerminalPixelsAcross(panel.nColumns),
                                       ZARN_TerminalPixelsDown(ViewerLinesFor(viewer, panel.nRows)));
    const std::optional<ZARN_TerminalCells> row = m_viewerKeys.RowCells(viewer);
    const ZARN_TerminalScroll scroll =
        ZARN_DrawDialogText(canvas, panel.nRow, panel.nColumn, panel.nRows, panel.nColumns,
                            zplat::RenderDialogText(viewer), row.value_or(ZARN_TerminalCells{}));
    if (row) {
        const int nLine = panel.nRow + row->nLine - scroll.nLine;
        if (nLine >= panel.nRow && nLine < panel.Bottom())
            canvas.Restyle(nLine, panel.nColumn + row->nColumn + 1 - scroll.nColumn, row->nColumns - 2,
                           EZARN_TerminalStyle::Selected);
    }
}

void CZARN_TerminalFrontEnd::DrawModal(CZARN_TerminalCanvas& canvas, CDialog& dialog) {
    const std::string drawing = zplat::RenderDialogText(dialog);
    int nLines = 0;
    int nColumns = 0;
    for (std::size_t nStart = 0; nStart < drawing.size();) {
        const std::size_t nEnd = drawing.find('\n', nStart);
        nColumns = std::max(nColumns,
                            static_cast<int>((nEnd == std::string::npos ? drawing.size() : nEnd) - nStart));
        ++nLines;
        if (nEnd == std::string::npos) break;
        nStart = nEnd + 1;
    }
    // Over everything but the title line; the last line holds the dialog's keys.
    const int nRoomLines = canvas.Rows() - 2;
    if (nRoomLines < 3) return;
    canvas.Fill(1, 0, canvas.Rows() - 1, canvas.Columns(), EZARN_TerminalStyle::Normal);
    const int nShownLines = std::min(nLines, nRoomLines);
    const int nShownColumns = std::min(nColumns, canvas.Columns());
    ZARN_TerminalCells keep;
    if (const zplat::ControlWindow* pFocused = dialog.State().FocusedControl())
        keep = ZARN_TerminalCellsOf(dialog, *pFocused);
    ZARN_DrawDialogText(canvas, 1 + (nRoomLines - nShownLines) / 2, (canvas.Columns() - nShownColumns) / 2,
                        nShownLines, nShownColumns, drawing, keep, EZARN_TerminalStyle::Normal);
    canvas.Text(canvas.Rows() - 1, 1, kDialogKeys, EZARN_TerminalStyle::Dim, canvas.Columns() - 2);
}
