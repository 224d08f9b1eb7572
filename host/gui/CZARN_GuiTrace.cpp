/*
 * Writes what the front end shows to a file as lines of text. FromEnvironment opens the file and
 * hands out the owner of its stream; Shown then takes the window and the current state, and passes
 * on to Widgets and Windows. The size, texts and times last written are kept between calls, so
 * that unchanged output can be held back. Everything goes through Line, which ends and flushes it.
 */
#include "host/gui/CZARN_GuiTrace.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "host/gui/CZARN_GuiMainWindow.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/render/fltk/FltkControlView.h"
#include "platform/render/fltk/FltkDialogWindow.h"
#include "platform/render/fltk/FltkMessageBox.h"

namespace {

constexpr std::chrono::milliseconds kStateEvery{200};

// One line: line breaks as "\\n", backslashes doubled.
std::string Escaped(const std::string& text) {
    // A line break in a widget's text would split one record into several. A carriage return is
    // dropped, so a CR LF pair comes out as the two characters "\n".
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string Rect(const Fl_Widget& widget) {
    return std::to_string(widget.x()) + " " + std::to_string(widget.y()) + " " + std::to_string(widget.w()) +
           " " + std::to_string(widget.h());
}

}  // namespace

std::unique_ptr<CZARN_GuiTrace> CZARN_GuiTrace::FromEnvironment(std::string& strError) {
    const char* pszPath = std::getenv("ZARN_DEMO_GUI_TRACE");
    if (pszPath == nullptr || pszPath[0] == '\0') return nullptr;
    // A regular file only: a FIFO would keep the start waiting for a reader, or the loop for one
    // that reads slowly (opened without waiting, then checked).
    const int fd = open(pszPath, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        strError = std::string("cannot write the trace ") + pszPath + ": " +
                   (fd < 0 ? std::strerror(errno) : "not a regular file");
        if (fd >= 0) close(fd);
        return nullptr;
    }
    // Waiting was refused only for the open; with the flag cleared, the stream's writes are
    // ordinary blocking ones.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* pFile = fdopen(fd, "w");
    if (pFile == nullptr) {
        strError = std::string("cannot write the trace ") + pszPath + ": " + std::strerror(errno);
        // A failed fdopen leaves the descriptor with the caller; after a good one, fclose in the
        // destructor closes both.
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<CZARN_GuiTrace>(new CZARN_GuiTrace(pFile));
}

CZARN_GuiTrace::~CZARN_GuiTrace() {
    std::fclose(m_pFile);
}

void CZARN_GuiTrace::Line(const std::string& line) {
    std::fputs(line.c_str(), m_pFile);
    std::fputc('\n', m_pFile);
    std::fflush(m_pFile);
}

void CZARN_GuiTrace::Widgets(const CZARN_GuiMainWindow& window) {
    m_nWidth = window.w();
    m_nHeight = window.h();
    Line("main-window w=" + std::to_string(m_nWidth) + " h=" + std::to_string(m_nHeight));
    for (const auto& [name, r] : window.Widgets()) {
        Line("widget " + name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
             std::to_string(r.w) + " " + std::to_string(r.h));
    }
}

void CZARN_GuiTrace::Shown(const CZARN_GuiMainWindow& window, const ZARN_DemoScreenState& state) {
    // The kept size starts at 0 by 0, so the first call writes the widgets' places, and later
    // calls do so after a resize.
    if (window.w() != m_nWidth || window.h() != m_nHeight) Widgets(window);
    long nReads = 0;
    long nGood = 0;
    for (const ZARN_DemoGroupStatistics& group : state.groups) {
        if (group.strName == "VUMeters") {
            nReads = group.nReads;
            nGood = group.nGood;
        }
    }
    std::string values;
    for (const ZARN_DemoLinkedValues& variable : state.settings) {
        values += " " + variable.strName + "=";
        for (std::size_t i = 0; i < variable.values.size(); ++i)
            values += (i > 0 ? "," : "") + std::to_string(variable.values[i]);
    }
    // The read counts stay out of this text: compared along with it, a rising count would make
    // each call write a line.
    const std::string strState = std::string("fault=") + ZARN_DemoFaultName(state.eFault) +
                                 " reading=" + (state.bReading ? "on" : "off") + values;
    // A change is written on the call that sees it; without one, a line follows once 200 ms have
    // passed and brings the counts up to date.
    if (strState != m_lastState || state.now - m_lastStateAt >= kStateEvery) {
        m_lastState = strState;
        m_lastStateAt = state.now;
        Line("state reads=" + std::to_string(nReads) + " good=" + std::to_string(nGood) + " " + strState);
    }
    Windows(state.now);
}

void CZARN_GuiTrace::Windows(zplat::TimePoint now) {
    std::string windows;
    for (Fl_Window* pWindow = Fl::first_window(); pWindow != nullptr; pWindow = Fl::next_window(pWindow)) {
        const std::string strLabel = pWindow->label() != nullptr ? pWindow->label() : "";
        // A window of neither type leaves no lines.
        if (const auto* pDialog = dynamic_cast<const zplat::FltkDialogWindow*>(pWindow)) {
            windows += "window dialog \"" + strLabel + "\" " + Rect(*pWindow) + "\n";
            for (const auto& pView : pDialog->Views()) {
                windows += "view " + std::to_string(pView->Id()) + " " + Rect(pView->Widget()) + " " +
                           Escaped(pView->ShownText()) + "\n";
            }
        } else if (auto* pBox = dynamic_cast<zplat::FltkMessageBox*>(pWindow)) {
            windows += "window box \"" + strLabel + "\" " + Rect(*pWindow) + "\n";
            windows += "box-text " + Escaped(pBox->ShownText()) + "\n";
            for (const int nButton : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
                if (const Fl_Button* pButton = pBox->ButtonOf(nButton))
                    windows += "button " + std::to_string(nButton) + " " + Rect(*pButton) + "\n";
            }
        }
    }
    // A change within 200 ms of the last one written is held back without being stored, so a later
    // call still finds the difference and writes it; one undone in the meantime is never written.
    // When the last of these windows closes, the text is empty and only "windows" and
    // "end-windows" go out.
    if (windows == m_lastWindows || now - m_lastWindowsAt < kStateEvery) return;
    m_lastWindows = windows;
    m_lastWindowsAt = now;
    Line("windows\n" + windows + "end-windows");
}

void CZARN_GuiTrace::Status(const std::string& strStatus) {
    Line("status " + strStatus);
}
