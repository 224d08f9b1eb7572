/*
 * Runs the window front end on the host's message loop. Input from the main window, and fault keys
 * pressed under a message box, are posted as messages to this object's own target window; the
 * handlers then run the command, keep its status text and redraw. A timer redraws between
 * commands. Quitting, closing the window and an ending signal meet in Leave, which closes the
 * host's main frame and so ends the loop. Begin must succeed before there is a window to draw on.
 */
#include "host/gui/CZARN_GuiFrontEnd.h"

#include <FL/Fl.H>

#include "host/gui/CZARN_GuiMainWindow.h"
#include "host/gui/CZARN_GuiTrace.h"
#include "host/gui/ZARN_GuiKeys.h"

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kCommandMessage = WM_USER + 1;
constexpr UINT kPickMessage = WM_USER + 2;
constexpr UINT kSetValueMessage = WM_USER + 3;
constexpr UINT kCloseBoxMessage = WM_USER + 4;

// The front end whose fault keys FLTK's unused keys may be (one at a time in a process).
CZARN_GuiFrontEnd* g_pFrontEnd = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CZARN_GuiFrontEnd, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(kCommandMessage, OnCommandMessage)
    ON_MESSAGE(kPickMessage, OnPickMessage)
    ON_MESSAGE(kSetValueMessage, OnSetValueMessage)
    ON_MESSAGE(kCloseBoxMessage, OnCloseBoxMessage)
END_MESSAGE_MAP()

CZARN_GuiFrontEnd::CZARN_GuiFrontEnd(CZARN_DemoHost& host, CZARN_DemoSignals& signals, CZARN_GuiTrace* pTrace)
    : m_host(host),
      m_signals(signals),
      m_pTrace(pTrace),
      m_commands(host),
      m_strStatus(CZARN_DemoCommands::kStartStatus) {}

// The key handler and the global pointer go first, so FLTK can no longer reach this object. The
// main window goes before the target window because its callbacks post there, and the signal watch
// is dropped because its callback holds this pointer.
CZARN_GuiFrontEnd::~CZARN_GuiFrontEnd() {
    if (m_bHandlerAdded) Fl::remove_handler(&CZARN_GuiFrontEnd::OnUnusedKey);
    if (g_pFrontEnd == this) g_pFrontEnd = nullptr;
    if (m_pWindow) m_pWindow->hide();
    m_pWindow.reset();
    m_signals.Unwatch();
    DestroyWindow();
}

// The target window comes first, since the callbacks and the timer below depend on it. After a
// failure the object can simply be destroyed: the destructor checks what was set up here.
bool CZARN_GuiFrontEnd::Begin(std::string& strError) {
    if (!CreateTargetWindow(nullptr, "zarn-demo window")) {
        strError = "cannot create the front end's window";
        return false;
    }
    if (!m_signals.Watch([this](int nSignal) { OnSignal(nSignal); })) {
        strError = "cannot watch the signal pipe in the loop";
        return false;
    }
    // The window is laid out for the numbers of meters and groups present now, so these are read
    // before it is created.
    ZARN_GuiLayoutNeeds needs;
    const ZARN_DemoScreenState state = m_commands.State();
    needs.nMeters = static_cast<int>(state.meters.size());
    needs.nGroups = static_cast<int>(state.groups.size());
    // The main window's input only posts: the work happens in this window's handlers.
    CZARN_GuiMainWindow::Callbacks callbacks;
    callbacks.onCommand = [this](EZARN_DemoCommand eCommand) {
        PostMessage(kCommandMessage, static_cast<WPARAM>(eCommand));
    };
    // A pick travels in two halves, the variable in WPARAM and the position in LPARAM;
    // OnPickMessage must put them together in the same way.
    callbacks.onPick = [this](ZARN_DemoPick pick) {
        PostMessage(kPickMessage, pick.nVariable, static_cast<LPARAM>(pick.nPosition));
    };
    callbacks.onSetValue = [this](LONG lValue) { PostMessage(kSetValueMessage, 0, lValue); };
    callbacks.onClose = [this] { PostMessage(kCloseBoxMessage); };
    m_pWindow = std::make_unique<CZARN_GuiMainWindow>(needs, std::move(callbacks));
    g_pFrontEnd = this;
    Fl::add_handler(&CZARN_GuiFrontEnd::OnUnusedKey);
    m_bHandlerAdded = true;
    m_pWindow->show();
    // Drawing once here fills the window at once instead of after the timer's first interval.
    Refresh();
    SetTimer(kRefreshTimer, kRefreshMs);
    return true;
}

void CZARN_GuiFrontEnd::Refresh() {
    if (!m_pWindow) return;
    ZARN_DemoScreenState state = m_commands.State();
    // The hint about an open box replaces the text only in this local copy. m_strStatus keeps the
    // last command's result, which shows again at the first refresh after the box is answered.
    state.strStatus = m_strStatus;
    if (m_isBoxOpen && m_isBoxOpen()) {
        state.strStatus =
            "A message box is open: answer it with its buttons. The fault keys still work (1 switches "
            "not-responding off, 0 every fault).";
    }
    m_pWindow->Show(state);
    if (m_pTrace != nullptr) m_pTrace->Shown(*m_pWindow, state);
}

void CZARN_GuiFrontEnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRefreshTimer) {
        Refresh();
        return;
    }
    Default();
}

int CZARN_GuiFrontEnd::OnUnusedKey(int nEvent) {
    // FLTK hands here the keys no window's widget took. Under a message box the fault keys still
    // switch the processor's faults (they act on the processor, not on the control); the rest of
    // the commands wait until the box is answered.
    CZARN_GuiFrontEnd* pFrontEnd = g_pFrontEnd;
    // Returning 0 tells FLTK that the key was not used. Without an open box this handler takes
    // nothing.
    if (pFrontEnd == nullptr || nEvent != FL_SHORTCUT || !pFrontEnd->m_isBoxOpen || !pFrontEnd->m_isBoxOpen())
        return 0;
    const auto key = ZARN_GuiCommandKeyOf(Fl::event_key(), Fl::event_text(), Fl::event_state());
    if (!key) return 0;
    const auto eCommand = ZARN_DemoCommandOf(*key, false);
    if (!eCommand || !ZARN_DemoIsFaultCommand(*eCommand)) return 0;
    // The command is posted like the window's own input, so it runs in OnCommandMessage and not
    // inside FLTK's event handling.
    pFrontEnd->PostMessage(kCommandMessage, static_cast<WPARAM>(*eCommand));
    return 1;
}

void CZARN_GuiFrontEnd::OnSignal(int nSignal) {
    if (CZARN_DemoSignals::IsEnding(nSignal)) Leave(EZARN_GuiEnd::Signal, nSignal);
}

// Only the first reason to leave counts. If a signal arrives after Quit, m_eEnd stays Quit, no
// signal number is stored and WM_CLOSE is not posted again.
void CZARN_GuiFrontEnd::Leave(EZARN_GuiEnd eEnd, int nSignal) {
    if (m_eEnd != EZARN_GuiEnd::Running) return;
    m_eEnd = eEnd;
    m_nEndSignal = nSignal;
    // As the control does when the user leaves: the main frame's close ends the host's loop, and
    // every box and dialog still open ends with it.
    m_host.MainWindow().PostMessage(WM_CLOSE);
}

// An empty text means there is nothing new to say: the earlier status stays and the trace gets no
// entry.
void CZARN_GuiFrontEnd::SetStatus(std::string strStatus) {
    if (strStatus.empty()) return;
    m_strStatus = std::move(strStatus);
    if (m_pTrace != nullptr) m_pTrace->Status(m_strStatus);
}

LRESULT CZARN_GuiFrontEnd::OnCommandMessage(WPARAM wParam, LPARAM) {
    const auto eCommand = static_cast<EZARN_DemoCommand>(wParam);
    // Quit is handled here and not passed to m_commands, because leaving has to record the reason
    // in this object.
    if (eCommand == EZARN_DemoCommand::Quit) {
        SetStatus("Leaving...");
        Leave(EZARN_GuiEnd::Quit);
    } else {
        SetStatus(m_commands.Run(eCommand));
    }
    Refresh();
    return 0;
}

LRESULT CZARN_GuiFrontEnd::OnPickMessage(WPARAM wParam, LPARAM lParam) {
    SetStatus(m_commands.Pick(ZARN_DemoPick{static_cast<std::size_t>(wParam), static_cast<int>(lParam)}));
    Refresh();
    return 0;
}

LRESULT CZARN_GuiFrontEnd::OnSetValueMessage(WPARAM, LPARAM lParam) {
    SetStatus(m_commands.SetPreset(static_cast<LONG>(lParam)));
    Refresh();
    return 0;
}

// The close box takes the same way out as Quit, but is recorded as WindowClosed. The window itself
// is not hidden here; that is left to the destructor.
LRESULT CZARN_GuiFrontEnd::OnCloseBoxMessage(WPARAM, LPARAM) {
    SetStatus("Leaving (the window was closed)...");
    Leave(EZARN_GuiEnd::WindowClosed);
    Refresh();
    return 0;
}
