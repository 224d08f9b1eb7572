/*
 * Drives the terminal user interface from one message window: keys are posted to it, routed to the
 * topmost box, modal dialog, viewer or main screen, and answered with a redraw. Each frame is
 * composed on a fresh canvas from the host's state and the open dialogs, then painted whole. Key
 * routing and drawing compare the same loop depths, so the thing drawn on top is the one that gets
 * the keys. Begin sets up window, signals, screen and keyboard in that order, and the destructor
 * detaches the callbacks before the window goes. Leaving only records the reason and posts a close
 * to the main window, which ends the host's loop.
 */
#include "host/terminal/CZARN_TerminalFrontEnd.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "host/ZARN_DemoDescriptionFile.h"
#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/CZARN_TerminalDialogPresenter.h"
#include "host/terminal/CZARN_TerminalDialogScroll.h"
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

// The timer and message numbers belong to this window alone; the messages start above WM_USER,
// where a window class may define its own.
constexpr UINT_PTR kRedrawTimer = 1;
constexpr UINT kKeyMessage = WM_USER + 1;
constexpr UINT kRedrawMessage = WM_USER + 2;
constexpr const char* kDialogKeys =
    "Tab/Shift-Tab move the focus  type into a field, Backspace  Up/Down choose  Space presses  Enter OK  "
    "Esc Cancel  PgUp/PgDn/Home/End scroll";
constexpr const char* kViewerKeys =
    "Tab/Shift-Tab move the focus  Up/Down choose, move the row cursor  Space presses  g/G f j/k c as on the "
    "main screen  v main screen  Enter/Esc hide the viewer  PgUp/PgDn/Home/End scroll";

// The lines a viewer's drawing needs to show every row of its list.
int ViewerLinesFor(const CDialog& viewer, int nPanelLines) {
    // The first list view found decides the height. A list shorter than the panel gives the
    // panel's own height, and a dialog without a list does too.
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

// The screen under the title line, as a dialog drawn over it has it: the dialog's room, then
// the status line (where there is one), then the dialog's keys.
struct OverScreen {
    std::vector<std::string> keys;
    int nRoomLines = 0;
    int nStatusRow = -1;
};

// Shares out the rows under the title line. With 24 rows, three lines of keys and a status line,
// the keys take rows 21 to 23, the status row 20 and the dialog rows 1 to 19. Below 4 rows the
// keys are dropped, and below 2 there is no room at all.
OverScreen OverScreenOf(const CZARN_TerminalCanvas& canvas, const std::string& strKeys, bool bStatus) {
    OverScreen over;
    const int nRows = canvas.Rows();
    if (nRows < 2) return over;
    if (nRows >= 4) {
        over.keys = ZARN_TerminalWrap(strKeys, canvas.Columns() - 2);
        // The help may take a quarter of the screen, at least one line: 24 rows allow 6 and 5 rows
        // allow 1. Wrapped lines beyond that are cut off, and the min keeps resize from adding
        // empty ones.
        over.keys.resize(std::min(over.keys.size(), static_cast<std::size_t>(std::max(nRows / 4, 1))));
    }
    const int nKeyLines = static_cast<int>(over.keys.size());
    over.nRoomLines = nRows - 1 - nKeyLines;
    // The status line is taken from the dialog's room only when at least 3 lines remain for the
    // dialog.
    if (bStatus && over.nRoomLines > 3) {
        over.nStatusRow = 1 + over.nRoomLines - 1;
        --over.nRoomLines;
    }
    return over;
}

// Fills the screen under the title line and draws the dialog in the middle of its room, scrolled.
ZARN_TerminalDialogPlace DrawOver(CZARN_TerminalCanvas& canvas, const OverScreen& over, const CDialog& dialog,
                                  CZARN_TerminalDialogScroll& scroll, const ZARN_TerminalCells& keep) {
    // The fill wipes whatever was drawn below the title line, so text meant to stay visible, such
    // as the viewer's status line, has to be written after this call.
    canvas.Fill(1, 0, canvas.Rows() - 1, canvas.Columns(), EZARN_TerminalStyle::Normal);
    const int nKeysRow = canvas.Rows() - static_cast<int>(over.keys.size());
    for (std::size_t i = 0; i < over.keys.size(); ++i)
        canvas.Text(nKeysRow + static_cast<int>(i), 1, over.keys[i], EZARN_TerminalStyle::Dim,
                    canvas.Columns() - 2);
    ZARN_TerminalDialogPlace place;
    // The place returned here has been given no window, which DrawViewerForward checks before it
    // marks a row.
    if (over.nRoomLines < 1 || canvas.Columns() < 1) return place;
    const ZARN_TerminalDrawing drawing = ZARN_TerminalDrawing::Of(zplat::RenderDialogText(dialog));
    const int nShownLines = std::min(drawing.Lines(), over.nRoomLines);
    const int nShownColumns = std::min(drawing.nColumns, canvas.Columns());
    place.hDialog = dialog.GetSafeHwnd();
    // A drawing of 10 lines in a room of 20 starts at row 1 + 5 = 6. One larger than the room is
    // cut to it, starts at row 1 and is scrolled by the view instead.
    place.nRow = 1 + (over.nRoomLines - nShownLines) / 2;
    place.nColumn = (canvas.Columns() - nShownColumns) / 2;
    place.view =
        scroll.Fit(dialog.GetSafeHwnd(), drawing.Lines(), drawing.nColumns, nShownLines, nShownColumns, keep);
    ZARN_DrawDialogText(canvas, place.nRow, place.nColumn, place.view, drawing, keep);
    return place;
}

}  // namespace

// Ties the timer and the two posted messages to their handlers; keys and box redraws arrive
// through this map, not by direct calls.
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

// The screen ends while the fatal signal handlers are still installed, so a crash up to that point
// still restores the terminal. The callbacks capture this object and are cleared because the
// presenters are only referenced here and may outlive it. The window goes last, since the timer
// and the posted messages belong to it.
CZARN_TerminalFrontEnd::~CZARN_TerminalFrontEnd() {
    EndScreen();
    m_boxes.SetOnOpen(nullptr);
    m_dialogs.SetOnChange(nullptr);
    m_keyboard.End();
    m_signals.Unwatch();
    m_fatalSignals.End();
    DestroyWindow();
}

// On failure strError holds the reason and the steps already done may still be in place; the
// destructor undoes them.
bool CZARN_TerminalFrontEnd::Begin(std::string& strError) {
    if (!CreateTargetWindow(nullptr, "zarn-demo terminal")) {
        strError = "cannot create the terminal's window";
        return false;
    }
    if (!m_signals.Watch([this](int nSignal) { OnSignal(nSignal); })) {
        strError = "cannot watch the signal pipe in the loop";
        return false;
    }
    // Installed before the screen begins, so that a crash during the screen's own start is covered
    // too.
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
    // This one draws directly instead of posting, so the screen follows an opening or closing
    // before the dialog code continues.
    m_dialogs.SetOnChange([this] { Draw(); });
    SetTimer(kRedrawTimer, kRedrawMs);
    Draw();
    return true;
}

// Draw does nothing once the screen is off, so a redraw message still in the queue is harmless
// after this.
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
        OnResize();
        return;
    }
    // Signals that are neither a resize nor an ending one are ignored.
    if (CZARN_DemoSignals::IsEnding(nSignal)) Leave(EZARN_TerminalEnd::Signal, nSignal);
}

void CZARN_TerminalFrontEnd::OnResize() {
    m_screen.Resize();
    // The dialogs' views fit the new size afresh around what must show, however they were
    // scrolled: the same size always shows the same.
    m_modalScroll.Refit();
    m_viewerScroll.Refit();
    Draw();
}

// The first reason wins: a SIGTERM that comes after the quit command leaves the end as Quit and
// posts no second close.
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

// Hands the key to exactly one receiver, the innermost first. The depths are read before anything
// runs, because handling the key can open or close boxes and dialogs.
LRESULT CZARN_TerminalFrontEnd::OnKeyMessage(WPARAM wParam, LPARAM) {
    const ZARN_TerminalKey key = ZARN_TerminalKey::Unpacked(wParam);
    const int nBoxDepth = m_boxes.OpenDepth();
    CDialog* pModal = m_dialogs.Modal();
    const std::optional<EZARN_TerminalCommand> eCommand =
        ZARN_TerminalCommandOf(key, m_host.Options().bDebug);
    // A depth of -1 means none is open, so the first test is needed: without it, no box and no
    // modal dialog would compare as -1 >= -1 and send the key to a box. A box at depth 2 over a
    // modal dialog at depth 1 takes the key; the other way round, the dialog does.
    if (nBoxDepth >= 0 && nBoxDepth >= m_dialogs.ModalDepth()) {
        // Fault keys go past the box so that a fault can be switched off while the box it caused
        // is waiting. Other keys, quitting included, belong to the box.
        if (eCommand && ZARN_TerminalIsFaultCommand(*eCommand)) {
            Run(*eCommand);
        } else {
            m_boxes.OnKey(key);
        }
    } else if (pModal != nullptr) {
        if (!m_modalScroll.OnKey(key)) {
            // Set before the key is applied, since a box opened by that key runs its loop inside
            // Apply and frames drawn meanwhile already need the view to follow the focus.
            m_modalScroll.Follow();
            // It may end the dialog, or open a box whose loop runs in here.
            m_dialogKeys.Apply(*pModal, key);
        }
    } else if (IsViewerForward()) {
        OnViewerKey(*m_dialogs.Modeless(), key, eCommand);
    } else if (eCommand) {
        Run(*eCommand);
    }
    if (m_screen.IsOn()) Draw();
    return 0;
}

// Quit and the viewer's commands need this object's own state and are handled here; the rest goes
// to the shared commands.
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
    // An empty answer means the command has nothing to say, and the former status line stays.
    if (std::string strStatus = m_commands.Run(eCommand); !strStatus.empty())
        m_strStatus = std::move(strStatus);
}

// Works on the first modeless dialog that is visible, so a hidden viewer counts as not open and
// only changes the status text.
void CZARN_TerminalFrontEnd::RunViewerCommand(EZARN_TerminalCommand eCommand) {
    CDialog* pViewer = m_dialogs.Modeless();
    if (pViewer == nullptr) {
        m_strStatus = "The viewer is not open (it opens with --debug; Enter or Esc in it hides it).";
        return;
    }
    switch (eCommand) {
        case EZARN_TerminalCommand::ViewerForward:
            m_bViewerForward = !m_bViewerForward;
            // The two places differ in size, so the view must find the cursor or focus again after
            // the switch.
            m_viewerScroll.Follow();
            m_strStatus = m_bViewerForward
                              ? "Viewer over the screen: Tab moves its focus, v gives the main screen back."
                              : "Viewer back in its panel (under the statistics, where the screen has room).";
            return;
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
            // The name is taken before the dialog runs, so the messages below speak of the row
            // that was clicked even if the cursor moves meanwhile.
            const std::string strName = m_viewerKeys.RowName(*pViewer);
            if (strName.empty()) {
                m_strStatus = "Viewer: pick a group first (g).";
                return;
            }
            // The dialog's result is read from the number of descriptions: 3 before and 4 after
            // means a new one arrived, and it is the last. An unchanged number is taken as
            // cancelled.
            const std::size_t nBefore = m_host.DisplayManager().Descriptions().size();
            // The configuration dialog runs its loop in here; the keys reach it as messages.
            m_viewerKeys.RightClick(*pViewer);
            const std::vector<std::string>& descriptions = m_host.DisplayManager().Descriptions();
            if (descriptions.size() > nBefore) {
                const std::string strProjectDir = m_host.CommonTools().Information("ProjectDir").value_or("");
                // The status tells of success only after the file has been compared with the
                // description just received, because the display manager can have it although the
                // file was not written.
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

bool CZARN_TerminalFrontEnd::IsViewerForward() const {
    // The flag alone is not enough: OnKeyMessage dereferences the viewer as soon as this is true,
    // and the viewer can be hidden while the flag is still set.
    return m_bViewerForward && m_dialogs.Modeless() != nullptr;
}

// The order decides what a key means here: scrolling first, then the row cursor, then the dialog's
// own keys, and only then commands. A letter typed into a field is therefore not also run as a
// command.
void CZARN_TerminalFrontEnd::OnViewerKey(CDialog& viewer, const ZARN_TerminalKey& key,
                                         std::optional<EZARN_TerminalCommand> eCommand) {
    if (m_viewerScroll.OnKey(key)) return;
    m_viewerScroll.Follow();
    const zplat::ControlWindow* pFocused = viewer.State().FocusedControl();
    const bool bOnList = pFocused != nullptr && pFocused->Kind() == zplat::DialogItemKind::ListView;
    // With the focus on the list, the arrows move the viewer's row cursor. On other controls they
    // fall through to the dialog, where they choose in a combo box or radio group.
    if (bOnList && (key.eKey == EZARN_TerminalKey::Up || key.eKey == EZARN_TerminalKey::Down)) {
        m_viewerKeys.MoveRow(viewer, key.eKey == EZARN_TerminalKey::Down ? 1 : -1);
        m_strStatus = "Viewer: row " + m_viewerKeys.RowName(viewer) + " (c configures it).";
        return;
    }
    // The viewer's own keys first (Enter and Esc hide it); then the viewer's commands, the
    // faults and leaving, as on the main screen.
    if (m_dialogKeys.Apply(viewer, key)) {
        // Enter or Esc may just have hidden the viewer. Dropping the flag gives the keys back to
        // the main screen and lets the viewer reappear in its panel.
        if (m_dialogs.Modeless() == nullptr) m_bViewerForward = false;
        return;
    }
    // Commands outside these three kinds are dropped while the viewer covers the main screen.
    if (eCommand && (ZARN_TerminalIsViewerCommand(*eCommand) || ZARN_TerminalIsFaultCommand(*eCommand) ||
                     *eCommand == EZARN_TerminalCommand::Quit))
        Run(*eCommand);
}

ZARN_TerminalScreenState CZARN_TerminalFrontEnd::State() const {
    ZARN_TerminalScreenState state = m_commands.State();
    state.strStatus = m_strStatus;
    return state;
}

void CZARN_TerminalFrontEnd::Draw() {
    if (!m_screen.IsOn()) return;
    CZARN_TerminalCanvas canvas(m_screen.Rows(), m_screen.Columns());
    Draw(canvas);
    m_screen.Paint(canvas);
}

// Composes from back to front: the main screen, the viewer, then the box and the modal dialog with
// the inner one last.
void CZARN_TerminalFrontEnd::Draw(CZARN_TerminalCanvas& canvas) {
    ZARN_TerminalScreenState state = State();
    CDialog* pModal = m_dialogs.Modal();
    const int nBoxDepth = m_boxes.OpenDepth();
    const bool bBoxInner = nBoxDepth >= 0 && nBoxDepth >= m_dialogs.ModalDepth();
    if (bBoxInner) {
        // Only this frame's copy is changed; m_strStatus keeps its text and shows again when the
        // box closes.
        state.strStatus =
            "A message box: press a button's letter, or Enter for the marked one. The fault keys "
            "still work (1 switches not-responding off, 0 every fault).";
    }
    // Cleared for each frame, then set by whichever dialog is drawn last, so it describes no
    // dialog from an earlier frame.
    m_shown = ZARN_TerminalDialogPlace{};
    const ZARN_TerminalLayout layout = ZARN_DrawMainScreen(canvas, state);
    CDialog* pViewer = m_dialogs.Modeless();
    if (pViewer == nullptr) m_bViewerForward = false;  // a viewer shown again starts in its panel
    if (pViewer != nullptr) {
        if (IsViewerForward()) {
            // In a layout without room for the panel the viewer is left out, but bringing it
            // forward still shows it.
            DrawViewerForward(canvas, *pViewer, state.strStatus);
        } else if (!layout.viewer.IsEmpty()) {
            DrawViewer(canvas, layout.viewer, *pViewer);
        }
    }

    // The innermost of an open box and a modal dialog is drawn last, over the other.
    if (pModal != nullptr && bBoxInner) DrawModal(canvas, *pModal);
    if (CZARN_TerminalBox* pBox = m_boxes.Open()) pBox->Draw(canvas);
    if (pModal != nullptr && !bBoxInner) DrawModal(canvas, *pModal);
}

// Resizes the real dialog so that its text drawing fills the place. The opening width is measured
// once for each window, before the first resize, and serves as the lower limit: a viewer opened
// 600 pixels wide stays at 600 in a 400 pixel panel and grows to 800 in an 800 pixel one.
void CZARN_TerminalFrontEnd::SizeViewer(CDialog& viewer, int nColumns, int nLines) {
    if (viewer.GetSafeHwnd() != m_hViewerMeasured) {
        RECT client{};
        viewer.GetClientRect(&client);
        m_hViewerMeasured = viewer.GetSafeHwnd();
        m_nViewerWidth = client.right - client.left;
    }
    // A resize does nothing when the size is the same.
    zplat::DialogDriver(viewer).Resize(std::max(ZARN_TerminalPixelsAcross(nColumns), m_nViewerWidth),
                                       ZARN_TerminalPixelsDown(ViewerLinesFor(viewer, nLines)));
}

// Picks the cells that scrolling must keep visible. When the list has the focus, its cursor row
// stands in for it, because the whole list can be higher than the view. With no focus to follow
// and no row, empty cells are returned.
ZARN_TerminalCells CZARN_TerminalFrontEnd::ViewerKeep(const CDialog& viewer, bool bFocus) const {
    const std::optional<ZARN_TerminalCells> row = m_viewerKeys.RowCells(viewer);
    const zplat::ControlWindow* pFocused = viewer.State().FocusedControl();
    if (!bFocus || pFocused == nullptr || (row && pFocused->Kind() == zplat::DialogItemKind::ListView))
        return row.value_or(ZARN_TerminalCells{});
    return ZARN_TerminalCellsOf(viewer, *pFocused);
}

void CZARN_TerminalFrontEnd::MarkViewerRow(CZARN_TerminalCanvas& canvas, const CDialog& viewer,
                                           const ZARN_TerminalDialogPlace& place) const {
    const std::optional<ZARN_TerminalCells> row = m_viewerKeys.RowCells(viewer);
    // A row scrolled out of view has no line on the canvas and is not marked.
    if (!row || row->nLine < place.view.nTop || row->nLine >= place.view.nTop + place.view.LinesShown())
        return;
    const int nLine = place.nRow + row->nLine - place.view.nTop;
    // Between the list's frame columns, within the view.
    const int nFirst = std::max(row->nColumn + 1, place.view.nLeft);
    // The end is exclusive. A row at column 2 with 40 columns has its frame at 2 and 41, so 3 to
    // 40 are marked; a view from column 10 showing 20 narrows that to 10 to 29.
    const int nEnd = std::min(row->nColumn + row->nColumns - 1, place.view.nLeft + place.view.ColumnsShown());
    if (nEnd > nFirst)
        canvas.Restyle(nLine, place.nColumn + nFirst - place.view.nLeft, nEnd - nFirst,
                       EZARN_TerminalStyle::Selected);
}

void CZARN_TerminalFrontEnd::DrawViewer(CZARN_TerminalCanvas& canvas, const ZARN_TerminalRect& panel,
                                        CDialog& viewer) {
    // As wide as its panel (at least as it opened) and as high as its rows need; the panel
    // scrolls to the cursor's row.
    SizeViewer(viewer, panel.nColumns, panel.nRows);
    const ZARN_TerminalDrawing drawing = ZARN_TerminalDrawing::Of(zplat::RenderDialogText(viewer));
    const ZARN_TerminalCells keep = ViewerKeep(viewer, false);
    m_shown.hDialog = viewer.GetSafeHwnd();
    m_shown.nRow = panel.nRow;
    m_shown.nColumn = panel.nColumn;
    m_shown.view = m_viewerScroll.Fit(viewer.GetSafeHwnd(), drawing.Lines(), drawing.nColumns, panel.nRows,
                                      panel.nColumns, keep);
    ZARN_DrawDialogText(canvas, panel.nRow, panel.nColumn, m_shown.view, drawing, keep);
    MarkViewerRow(canvas, viewer, m_shown);
}

void CZARN_TerminalFrontEnd::DrawViewerForward(CZARN_TerminalCanvas& canvas, CDialog& viewer,
                                               const std::string& strStatus) {
    const OverScreen over = OverScreenOf(canvas, kViewerKeys, true);
    // As wide as the screen (at least as it opened) and as high as its rows need.
    SizeViewer(viewer, canvas.Columns(), over.nRoomLines);
    const ZARN_TerminalCells keep = ViewerKeep(viewer, true);
    m_shown = DrawOver(canvas, over, viewer, m_viewerScroll, keep);
    // Written after DrawOver, whose fill would erase it; the row is -1 when the screen is too low
    // for a status line.
    if (over.nStatusRow >= 0)
        canvas.Text(over.nStatusRow, 1, strStatus, EZARN_TerminalStyle::Normal, canvas.Columns() - 2);
    if (m_shown.hDialog != nullptr) MarkViewerRow(canvas, viewer, m_shown);
}

void CZARN_TerminalFrontEnd::DrawModal(CZARN_TerminalCanvas& canvas, CDialog& dialog) {
    // Over everything but the title line; the last lines hold the dialog's keys.
    ZARN_TerminalCells keep;
    // Without a focused control the cells stay empty, and the view has nothing particular to
    // follow.
    if (const zplat::ControlWindow* pFocused = dialog.State().FocusedControl())
        keep = ZARN_TerminalCellsOf(dialog, *pFocused);
    m_shown = DrawOver(canvas, OverScreenOf(canvas, kDialogKeys, false), dialog, m_modalScroll, keep);
}
