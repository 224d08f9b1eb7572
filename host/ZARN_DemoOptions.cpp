/*
 * Turns the command line into a ZARN_DemoOptions, starting from defaults found beside the program.
 * Options are bound to the fields they fill, then the parse runs, and last the fault name and the
 * paths are converted. An empty result means go on; a number is the exit status the program should
 * end with.
 */
#include "host/ZARN_DemoOptions.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>

#include "host/ZARN_DemoDefaults.h"

namespace {

// Kept apart from status 1, which the headless run returns when the host cannot start.
constexpr int kWrongCommandLine = 2;

std::string InExamples(const char* pszName) {
    return (std::filesystem::path(ZARN_DemoExamplesFolder()) / pszName).string();
}

}  // namespace

ZARN_DemoOptions ZARN_DemoOptions::Defaults() {
    // The registry gets no path here; the parser merely describes its default in the help.
    ZARN_DemoOptions options;
    options.strModule = ZARN_DemoDefaultModule();
    options.strDescription = InExamples("description.csv");
    options.strMemory = InExamples("memory.csv");
    options.strAppPath = ZARN_DemoExamplesFolder();
    options.strProjectDir = InExamples("project");
    return options;
}

std::optional<int> ZARN_DemoParseOptions(int argc, const char* const* argv, ZARN_DemoOptions& options,
                                         std::ostream& out, std::ostream& err) {
    // Anything the caller had set is overwritten. This must come before the options are declared,
    // since capture_default_str copies a field's value into the help at the moment it is called.
    options = ZARN_DemoOptions::Defaults();
    CLI::App app(
        "Runs the data manager control in a host of its own against a simulated processor: the module is "
        "registered when the registry does not name it, the control is created by ProgID, given the "
        "description and the host's tools, and polls the processor. Without --headless it runs full screen "
        "in "
        "the terminal until you leave it; --headless runs for --seconds and prints what happened "
        "(docs/demo.md).",
        "zarn-demo");
    app.get_formatter()->column_width(34);

    app.add_option("--module", options.strModule, "the module file")
        ->type_name("PATH")
        ->capture_default_str();
    // Looked up for the help text alone: default_str changes what is shown and leaves
    // options.strRegistry as it is.
    const std::string strRegistry = ZARN_DemoDefaultRegistry();
    app.add_option("--registry", options.strRegistry, "the registry file for the run (sets ZARN_REGISTRY)")
        ->type_name("PATH")
        ->default_str("ZARN_REGISTRY or the per-user registry" +
                      (strRegistry.empty() ? std::string() : " (now " + strRegistry + ")"));
    app.add_option("--description", options.strDescription, "the CSV description handed to the control")
        ->type_name("FILE")
        ->capture_default_str();
    app.add_option("--memory", options.strMemory,
                   "the simulated processor's memory at power-on (\"\": all zero)")
        ->type_name("FILE")
        ->capture_default_str();
    app.add_option("--app-path", options.strAppPath,
                   "the application folder, the \"APPPATH\" answer (templates in its Templates folder)")
        ->type_name("DIR")
        ->capture_default_str();
    app.add_option(
           "--project-dir", options.strProjectDir,
           "the project folder, the \"ProjectDir\" answer (debug descriptions go to its DEBUG folder)")
        ->type_name("DIR")
        ->capture_default_str();
    app.add_flag("--debug", options.bDebug,
                 "debug mode: \"DEBUG\" answers DEBUG and the viewer opens (default: off)");
    app.add_flag(
        "--no-msgbox", options.bNoMsgBox,
        "\"NoMsgBox\" answers true: no processor question, the control retries every second (default: off)");
    app.add_option(
           "--message-box", options.strMessageBox,
           "the \"MESSAGEBOX\" answer: the host's message-box style (default: not set, the system box)")
        ->type_name("TEXT");
    app.add_flag(
        "--headless", options.bHeadless,
        "no terminal: run for --seconds, then print the statistics (default: off, the terminal front "
        "end)");
    // Zero is refused here, while the two fault times below accept it because 0 has a meaning
    // there.
    app.add_option("--seconds", options.dSeconds, "how long a headless run lasts, in seconds")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_flag(
        "--simulated-time", options.bSimulatedTime,
        "run the loop on a manual clock: the seconds pass as fast as the machine allows (default: off)");
    // The parser fills this local text, not the enum; it has to live until the parse is over and
    // is converted afterwards.
    std::string strFault = ZARN_DemoFaultName(options.eFault);
    // The list repeats the names in the table behind ZARN_DemoFaultFromName and must change with
    // it. A name added only to the table is refused here; one added only here is accepted and ends
    // as no fault.
    app.add_option("--fault", strFault,
                   "the processor fault to switch on: none, not-responding, no-block, short-block, slow")
        ->type_name("KIND")
        ->check(CLI::IsMember({"none", "not-responding", "no-block", "short-block", "slow"}))
        ->capture_default_str();
    app.add_option("--fault-after", options.dFaultAfter, "seconds into the run before the fault begins")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--fault-for", options.dFaultFor, "seconds the fault lasts (0: to the end of the run)")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    // Both ends are allowed: 0 gives a slow answer that does not block, 60000 one that blocks for
    // a minute.
    app.add_option("--slow-ms", options.nSlowMs, "how long a slow answer blocks, in milliseconds")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::Range(0, 60000));

    try {
        // CallForHelp derives from ParseError, so it must be caught first, or asking for help
        // would end as a wrong command line.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Prints the help on out and returns 0, which becomes the program's status.
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        // Called for its message; its own code is dropped so that all command-line errors share
        // one status.
        app.exit(e, out, err);
        return kWrongCommandLine;
    }
    options.eFault = ZARN_DemoFaultFromName(strFault).value_or(EZARN_DemoFault::None);
    // In debug mode the control moves the process's current folder into the project's DEBUG
    // folder each time it stores a description; the paths of the run must not depend on it.
    for (std::string* pPath : {&options.strModule, &options.strRegistry, &options.strDescription,
                               &options.strMemory, &options.strAppPath, &options.strProjectDir}) {
        std::error_code error;
        // With /home/u as current folder, "../x/a.csv" becomes "/home/x/a.csv". An empty path is
        // left alone, because for some options "" is a setting of its own, such as a memory
        // without an image.
        if (!pPath->empty()) *pPath = std::filesystem::absolute(*pPath, error).lexically_normal().string();
    }
    return std::nullopt;
}
