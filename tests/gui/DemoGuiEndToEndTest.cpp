// The demo host's window front end driven as a person would, under a virtual X display that the
// test starts (XvfbDisplay.h) and stops at its end: zarn-demo --gui --debug runs against the built
// module; xdotool moves the pointer, clicks and types into its windows, found by their names. The
// viewer picks a group from its drop-down, switches to HEX and shows a known value in its list; a
// right-click on a row opens the configuration dialog, where a wrong number brings the complaint
// box and OK writes the description file, whose bytes are checked; the fault switch of the main
// window makes the processor stop answering, the question box comes, the fault key switches the
// fault off under it and Retry makes the control read on; the quit key ends the run with status 0.
//
// Where to click comes from the program's test mode (ZARN_DEMO_GUI_TRACE): the widgets of its main
// window and of the control's windows with their places and what they show. Every wait watches
// that file (inotify) until what is waited for is in it, and fails after 30 s; nothing sleeps.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using std::chrono::steady_clock;
using ::testing::HasSubstr;

constexpr std::chrono::seconds kWait{30};
constexpr const char* kViewer = "Variable";
constexpr const char* kConfiguration = "Control configuration";
// The renderer's pixel numbers (platform/render/fltk): a combo box's field and its drop-down's
// entries, a list view's frame, header and rows.
constexpr int kComboFieldHeight = 21;
constexpr int kComboArrowWidth = 17;
constexpr int kComboEntryHeight = 13;
constexpr int kListInset = 2;
constexpr int kListLine = 13;
// Dialog control ids (ui/ViewerTemplate.h, ui/ConfigTemplate.h, the system's IDOK, IDRETRY).
constexpr int kGroupCombo = 202;
constexpr int kVariableList = 201;
constexpr int kRadioHex = 215;
constexpr int kPhysicalUpper = 206;
constexpr int kPhysicalLower = 207;
constexpr int kOk = 1;
constexpr int kRetry = 4;

// What OK writes for INPUT1_GAIN with 9 as its physical upper bound: the first template
// (examples/Templates/Fader.desc) filled with the variable and the dialog's numbers, CR LF lines.
constexpr const char* kExpectedDescription =
    "// A fader for INPUT1_GAIN\r\n"
    "CONTROL;Fader;INPUT1_GAIN\r\n"
    "PHYSICAL;0.0;9.0\r\n"
    "REAL;0.0;255.0\r\n"
    "DISPLAY;0.0;255.0;25.0\r\n";

std::string FindProgram(const char* pszName) {
    const char* pszPath = std::getenv("PATH");
    std::stringstream folders(pszPath != nullptr ? pszPath : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + pszName;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
};

// One control's widget in the last listing of the control's windows.
struct View {
    Rect rect;
    std::string text;  // what it shows, lines split
};

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

class DemoGuiEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ZARN_REQUIRE_XVFB();
        m_xdotool = FindProgram("xdotool");
        if (m_xdotool.empty()) GTEST_SKIP() << "xdotool is not installed (Debian: xdotool)";
        ASSERT_FALSE(m_folder.Path().empty());
        std::filesystem::create_directories(m_folder.Path() / "project");
        m_trace = m_folder.Path() / "trace.txt";
        std::ofstream(m_trace).flush();
        m_nInotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(m_nInotify, 0);
        ASSERT_GE(inotify_add_watch(m_nInotify, m_trace.c_str(), IN_MODIFY), 0);
    }

    void TearDown() override {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        if (m_nInotify >= 0) close(m_nInotify);
    }

    void StartDemo() {
        const std::string registry = (m_folder.Path() / "registry.db").string();
        const std::string project = (m_folder.Path() / "project").string();
        const std::string out = (m_folder.Path() / "stdout").string();
        const std::string err = (m_folder.Path() / "stderr").string();
        const std::string log = (m_folder.Path() / "ZARN_ErrorHandling.log").string();
        std::fflush(nullptr);
        m_child = fork();
        ASSERT_GE(m_child, 0);
        if (m_child == 0) {
            setenv("ZARN_DEMO_GUI_TRACE", m_trace.c_str(), 1);
            setenv("ZARN_ERROR_LOG", log.c_str(), 1);
            // In the sanitized build: fontconfig's blocks under FLTK's fonts are no leak of the
            // program's (fltk-libraries.lsan).
            setenv("LSAN_OPTIONS", "suppressions=" ZARN_LSAN_SUPPRESSIONS ":print_suppressions=0", 1);
            const int nOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nIn = open("/dev/null", O_RDONLY);
            dup2(nIn, 0);
            dup2(nOut, 1);
            dup2(nErr, 2);
            execl(ZARN_DEMO_PROGRAM, "zarn-demo", "--gui", "--debug", "--module", ZARN_MODULE_PATH,
                  "--registry", registry.c_str(), "--project-dir", project.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    std::string Trace() const { return zarn_test::ReadBytes(m_trace); }
    std::string Stderr() const { return zarn_test::ReadBytes(m_folder.Path() / "stderr"); }

    // Waits until what holds says yes of the trace; false after kWait, or when the program ended.
    bool WaitFor(const std::function<bool(const std::string& trace)>& holds, const std::string& what) {
        const auto deadline = steady_clock::now() + kWait;
        for (;;) {
            if (holds(Trace())) return true;
            int status = 0;
            if (m_child > 0 && waitpid(m_child, &status, WNOHANG) == m_child) {
                m_child = 0;
                ADD_FAILURE() << "zarn-demo ended while waiting for " << what << "; its errors:\n"
                              << Stderr();
                return false;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
            if (left.count() <= 0) {
                ADD_FAILURE() << "no " << what << " after " << kWait.count() << " s; the trace's end:\n"
                              << Tail(Trace());
                return false;
            }
            pollfd ready{m_nInotify, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
                char buffer[4096];
                while (read(m_nInotify, buffer, sizeof(buffer)) > 0) {
                }
            }
        }
    }

    static std::string Tail(const std::string& trace) {
        return trace.size() > 3000 ? trace.substr(trace.size() - 3000) : trace;
    }

    // The last listing of the control's windows in the trace.
    static std::string LastWindows(const std::string& trace) {
        const std::size_t nStart = trace.rfind("\nwindows\n");
        if (nStart == std::string::npos) return {};
        const std::size_t nEnd = trace.find("\nend-windows", nStart);
        if (nEnd == std::string::npos) return {};
        return trace.substr(nStart + 1, nEnd - nStart);
    }

    // The part of a listing that is the window of that name ("dialog" or "box" windows).
    static std::string WindowPart(const std::string& windows, const std::string& strKind,
                                  const std::string& strName) {
        const std::string head = "window " + strKind + " \"" + strName + "\"";
        const std::size_t nStart = windows.find(head);
        if (nStart == std::string::npos) return {};
        const std::size_t nEnd = windows.find("\nwindow ", nStart + 1);
        return windows.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
    }

    static std::optional<View> ViewOf(const std::string& trace, const std::string& strWindow, int nId) {
        const std::string part = WindowPart(LastWindows(trace), "dialog", strWindow);
        std::istringstream lines(part);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            int n = 0;
            View view;
            if (!(words >> word >> n) || word != "view" || n != nId) continue;
            words >> view.rect.x >> view.rect.y >> view.rect.w >> view.rect.h;
            std::string rest;
            std::getline(words, rest);
            view.text = Unescaped(rest.empty() ? rest : rest.substr(1));
            return view;
        }
        return std::nullopt;
    }

    static bool ViewShows(const std::string& trace, const std::string& strWindow, int nId,
                          const std::string& text) {
        const std::optional<View> view = ViewOf(trace, strWindow, nId);
        return view && view->text.find(text) != std::string::npos;
    }

    // The last box listed: its name, the words of its lines.
    static std::string BoxPart(const std::string& trace) {
        const std::string windows = LastWindows(trace);
        const std::size_t nStart = windows.find("window box \"");
        return nStart == std::string::npos ? std::string() : windows.substr(nStart);
    }

    static std::optional<Rect> BoxButton(const std::string& trace, int nButton) {
        std::istringstream lines(BoxPart(trace));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            int n = 0;
            Rect rect;
            if (words >> word >> n >> rect.x >> rect.y >> rect.w >> rect.h && word == "button" &&
                n == nButton)
                return rect;
        }
        return std::nullopt;
    }

    static std::string BoxName(const std::string& trace) {
        const std::string part = BoxPart(trace);
        const std::size_t nStart = part.find('"');
        const std::size_t nEnd = nStart == std::string::npos ? nStart : part.find('"', nStart + 1);
        return nEnd == std::string::npos ? std::string() : part.substr(nStart + 1, nEnd - nStart - 1);
    }

    // A main window's widget from its last listing.
    static std::optional<Rect> MainWidget(const std::string& trace, const std::string& strName) {
        const std::string head = "\nwidget " + strName + " ";
        const std::size_t nAt = trace.rfind(head);
        if (nAt == std::string::npos) return std::nullopt;
        std::istringstream words(trace.substr(nAt + head.size()));
        Rect rect;
        if (!(words >> rect.x >> rect.y >> rect.w >> rect.h)) return std::nullopt;
        return rect;
    }

    // The last state line's field ("good", "fault").
    static std::string StateField(const std::string& trace, const std::string& strField) {
        const std::size_t nLine = trace.rfind("\nstate ");
        if (nLine == std::string::npos) return {};
        const std::size_t nEnd = trace.find('\n', nLine + 1);
        std::istringstream words(
            trace.substr(nLine + 7, nEnd == std::string::npos ? nEnd : nEnd - nLine - 7));
        for (std::string word; words >> word;) {
            if (word.rfind(strField + "=", 0) == 0) return word.substr(strField.size() + 1);
        }
        return {};
    }

    // Runs xdotool with those words to its end; what it printed.
    std::string Xdotool(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return {};
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("xdotool"));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            execv(m_xdotool.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        std::string out;
        char buffer[512];
        for (ssize_t n = 0; (n = read(fds[0], buffer, sizeof(buffer))) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        if (pid > 0) waitpid(pid, nullptr, 0);
        return out;
    }

    // The window of that exact name; "" when there is none.
    std::string WindowId(const std::string& strName) {
        std::string out = Xdotool({"search", "--name", "^" + strName + "$"});
        const std::size_t nEnd = out.find('\n');
        return nEnd == std::string::npos ? out : out.substr(0, nEnd);
    }

    // Brings the window forward and clicks at a point of it with a button (1 left, 3 right).
    void Click(const std::string& window, int x, int y, int nButton = 1) {
        Xdotool({"windowraise", window});
        Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
        Xdotool({"click", std::to_string(nButton)});
    }

    // Gives the window the keyboard and types keys into it.
    void Keys(const std::string& window, const std::vector<std::string>& keys) {
        Xdotool({"windowfocus", "--sync", window});
        std::vector<std::string> args = {"key", "--clearmodifiers"};
        args.insert(args.end(), keys.begin(), keys.end());
        Xdotool(args);
    }

    zarn_test::ScratchFolder m_folder{"zarn-demo-gui"};
    std::filesystem::path m_trace;
    std::string m_xdotool;
    int m_nInotify = -1;
    pid_t m_child = 0;
};

TEST_F(DemoGuiEndToEnd, TheViewerTheConfigurationDialogTheQuestionAndQuit) {
    StartDemo();
    ASSERT_TRUE(WaitFor([](const std::string& t) { return ViewOf(t, kViewer, kVariableList).has_value(); },
                        "viewer window"));
    ASSERT_TRUE(
        WaitFor([](const std::string& t) { return MainWidget(t, "fault-not-responding").has_value(); },
                "main window"));
    const std::string viewer = WindowId(kViewer);
    ASSERT_FALSE(viewer.empty()) << "xdotool finds no window named " << kViewer;

    // The group from the drop-down: its arrow opens it, a click on the entry closes it with it.
    const View combo = *ViewOf(Trace(), kViewer, kGroupCombo);
    Click(viewer, combo.rect.x + combo.rect.w - kComboArrowWidth / 2, combo.rect.y + kComboFieldHeight / 2);
    ASSERT_TRUE(WaitFor([](const std::string& t) { return ViewShows(t, kViewer, kGroupCombo, "\n Preset"); },
                        "the group drop-down open"));
    const std::string entries = ViewOf(Trace(), kViewer, kGroupCombo)->text;
    std::vector<std::string> names;
    std::istringstream lines(entries.substr(entries.find('\n') + 1));
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(1));
    const auto preset = std::find(names.begin(), names.end(), "Preset");
    ASSERT_NE(preset, names.end()) << entries;
    const int nEntry = static_cast<int>(preset - names.begin());
    Click(viewer, combo.rect.x + 30,
          combo.rect.y + kComboFieldHeight + 1 + nEntry * kComboEntryHeight + kComboEntryHeight / 2);
    ASSERT_TRUE(WaitFor(
        [](const std::string& t) { return ViewShows(t, kViewer, kVariableList, "\nINPUT1_GAIN|180"); },
        "the preset's rows in the viewer"));

    // HEX: the gain's 180 as B4.
    const View hex = *ViewOf(Trace(), kViewer, kRadioHex);
    Click(viewer, hex.rect.x + 8, hex.rect.CentreY());
    ASSERT_TRUE(WaitFor(
        [](const std::string& t) {
            return ViewShows(t, kViewer, kRadioHex, "(*) HEX") &&
                   ViewShows(t, kViewer, kVariableList, "\nINPUT1_GAIN|B4");
        },
        "INPUT1_GAIN shown in hexadecimal"));

    // A right-click on the gain's row opens the configuration dialog.
    const View list = *ViewOf(Trace(), kViewer, kVariableList);
    std::vector<std::string> rows;
    std::istringstream rowLines(list.text);
    for (std::string line; std::getline(rowLines, line);) rows.push_back(line);
    const auto gain = std::find_if(rows.begin(), rows.end(),
                                   [](const std::string& row) { return row.rfind("INPUT1_GAIN|", 0) == 0; });
    ASSERT_NE(gain, rows.end());
    const int nRow = static_cast<int>(gain - rows.begin()) - 1;  // the first line is the header
    Click(viewer, list.rect.x + 40, list.rect.y + kListInset + kListLine + nRow * kListLine + kListLine / 2,
          3);
    ASSERT_TRUE(
        WaitFor([](const std::string& t) { return ViewOf(t, kConfiguration, kPhysicalUpper).has_value(); },
                "the configuration dialog"));
    const std::string configuration = WindowId(kConfiguration);
    ASSERT_FALSE(configuration.empty());

    // A number that does not read: the focus leaving the field brings the complaint box.
    const View upper = *ViewOf(Trace(), kConfiguration, kPhysicalUpper);
    Click(configuration, upper.rect.CentreX(), upper.rect.CentreY());
    Keys(configuration, {"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "x"});
    ASSERT_TRUE(
        WaitFor([](const std::string& t) { return ViewShows(t, kConfiguration, kPhysicalUpper, "x"); },
                "the x typed into the field"));
    const View lower = *ViewOf(Trace(), kConfiguration, kPhysicalLower);
    Click(configuration, lower.rect.CentreX(), lower.rect.CentreY());
    ASSERT_TRUE(WaitFor(
        [](const std::string& t) { return BoxPart(t).find("Please enter an integer") != std::string::npos; },
        "the complaint box"));
    const std::string complaint = WindowId(BoxName(Trace()));
    ASSERT_FALSE(complaint.empty());
    const Rect ok = *BoxButton(Trace(), kOk);
    Click(complaint, ok.CentreX(), ok.CentreY());
    ASSERT_TRUE(WaitFor([](const std::string& t) { return BoxPart(t).empty(); }, "the complaint box gone"));

    // The field keeps the focus and what was typed; a number now, then OK writes the description.
    Keys(configuration, {"End", "BackSpace", "9"});
    ASSERT_TRUE(WaitFor(
        [](const std::string& t) {
            const std::optional<View> view = ViewOf(t, kConfiguration, kPhysicalUpper);
            return view && view->text == "9";
        },
        "the 9 typed into the field"));
    const View okButton = *ViewOf(Trace(), kConfiguration, kOk);
    Click(configuration, okButton.rect.CentreX(), okButton.rect.CentreY());
    const std::filesystem::path file = m_folder.Path() / "project" / "DEBUG" / "INPUT1_GAIN.desc";
    ASSERT_TRUE(WaitFor(
        [&file](const std::string& t) {
            return WindowPart(LastWindows(t), "dialog", kConfiguration).empty() &&
                   std::filesystem::exists(file);
        },
        "the dialog gone and DEBUG/INPUT1_GAIN.desc written"));
    EXPECT_EQ(zarn_test::ReadBytes(file), kExpectedDescription);

    // The processor stops answering: the question box. The fault key still works under it, and
    // Retry makes the control read on.
    const std::string main = WindowId("zarn-demo: the data manager control against a simulated processor");
    ASSERT_FALSE(main.empty());
    const Rect fault = *MainWidget(Trace(), "fault-not-responding");
    Click(main, fault.CentreX(), fault.CentreY());
    ASSERT_TRUE(
        WaitFor([](const std::string& t) { return BoxPart(t).find("not responding") != std::string::npos; },
                "the processor question"));
    ASSERT_TRUE(BoxButton(Trace(), kRetry).has_value()) << BoxPart(Trace());
    const std::string question = WindowId(BoxName(Trace()));
    ASSERT_FALSE(question.empty());
    Keys(question, {"1"});
    ASSERT_TRUE(WaitFor([](const std::string& t) { return StateField(t, "fault") == "none"; },
                        "the fault switched off under the box"));
    const long nGoodBefore = std::stol(StateField(Trace(), "good"));
    const Rect retry = *BoxButton(Trace(), kRetry);
    Click(question, retry.CentreX(), retry.CentreY());
    ASSERT_TRUE(WaitFor(
        [nGoodBefore](const std::string& t) {
            const std::string good = StateField(t, "good");
            return BoxPart(t).empty() && !good.empty() && std::stol(good) > nGoodBefore + 5;
        },
        "good reads again after Retry"));

    // The quit key on the main window.
    Keys(main, {"q"});
    int status = 0;
    ASSERT_EQ(waitpid(m_child, &status, 0), m_child);
    m_child = 0;
    ASSERT_TRUE(WIFEXITED(status)) << Stderr();
    EXPECT_EQ(WEXITSTATUS(status), 0) << Stderr();
    EXPECT_THAT(zarn_test::ReadBytes(m_folder.Path() / "stdout"), HasSubstr("zarn-demo: you left after"));
}

}  // namespace
