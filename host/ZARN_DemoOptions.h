// The demo host's command line: what it drives, what the host's tools answer, how long and on
// which clock it runs, and the processor fault to start with. Every option has a default.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "host/ZARN_DemoFault.h"

struct ZARN_DemoOptions {
    std::string strModule;        // --module: the module file
    std::string strRegistry;      // --registry: the registry file; "" is the per-user registry
    std::string strDescription;   // --description: the CSV description
    std::string strMemory;        // --memory: the processor's memory at power-on; "" is all zero
    std::string strAppPath;       // --app-path: the "APPPATH" answer (templates are under it)
    std::string strProjectDir;    // --project-dir: the "ProjectDir" answer
    bool bDebug = false;          // --debug: "DEBUG" answers "DEBUG"
    bool bNoMsgBox = false;       // --no-msgbox: "NoMsgBox" answers "true"
    std::string strMessageBox;    // --message-box: the "MESSAGEBOX" answer; "" is not set
    bool bHeadless = false;       // --headless: no front end; it excludes --gui and --terminal
    bool bGui = false;            // --gui: the window front end, and no other
    bool bTerminal = false;       // --terminal: the terminal front end, and no other
    double dSeconds = 10.0;       // --seconds: how long a headless run lasts
    bool bSimulatedTime = false;  // --simulated-time: the loop runs on a manual clock
    EZARN_DemoFault eFault = EZARN_DemoFault::None;  // --fault
    double dFaultAfter = 0.0;  // --fault-after: seconds into the run before the fault begins
    double dFaultFor = 0.0;    // --fault-for: seconds it lasts; 0 is to the end
    int nSlowMs = 200;         // --slow-ms: how long a slow answer blocks

    // The defaults of the paths, found from the program's place (ZARN_DemoDefaults.h).
    static ZARN_DemoOptions Defaults();
};

// Fills options from the command line (starting from Defaults()); the paths become absolute (the
// control may change the current folder in debug mode). Nothing when the program is
// to run; otherwise the exit status: 0 after --help (printed to out), 2 after a wrong command
// line (CLI11's message on err).
std::optional<int> ZARN_DemoParseOptions(int argc, const char* const* argv, ZARN_DemoOptions& options,
                                         std::ostream& out, std::ostream& err);
