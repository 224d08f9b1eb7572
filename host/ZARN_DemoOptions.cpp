/*
 * Turns the command line into the options of a run, or into an exit status when the run should not
 * happen. The defaults are put into the options first, then each command-line option is bound to
 * its field, so parsing overwrites just what the user gave. Numbers go through a validator
 * stricter than the library's own conversion. After a successful parse the fault's name is turned
 * into its enum value and the paths are made absolute.
 */
#include "host/ZARN_DemoOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string_view>

#include "host/ZARN_DemoDefaults.h"

namespace {

// Differs from the 1 that a headless run returns when its host cannot start, so a script can tell
// the two apart.
constexpr int kWrongCommandLine = 2;
// The longest window timer, in seconds (USER_TIMER_MAXIMUM ms): a run, or a fault's wait and
// length, of more would not fit one.
constexpr double kMaxSeconds = 2147483.647;

// Digits, and where bFraction a point and digits after them: "10", "2.5", "0.25". No sign,
// blank, exponent, hexadecimal, "inf" or "nan", and nothing before or after.
bool IsPlainDecimal(std::string_view str, bool bFraction) {
    // Takes the digits off the front and tells whether there was at least one. Used on both sides
    // of the point, it refuses "5." and ".5" alike.
    const auto digits = [&str] {
        std::size_t n = 0;
        while (n < str.size() && str[n] >= '0' && str[n] <= '9') ++n;
        str.remove_prefix(n);
        return n > 0;
    };
    if (!digits()) return false;
    if (bFraction && !str.empty() && str.front() == '.') {
        str.remove_prefix(1);
        if (!digits()) return false;
    }
    // Anything left over, such as the "e3" of "1e3" or a second point, makes the text no plain
    // decimal.
    return str.empty();
}

// Ten significant digits are just enough to show the largest limit, 2147483.647, in full, while
// 60000 appears without a point or zeros.
std::string Number(double dValue) {
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%.10g", dValue);
    return sz;
}

// A number option: plain decimal (whole numbers only unless bFraction), from dLow (excluded
// where bLowExcluded) to dHigh. CLI11 alone takes "nan", "inf", "1e3" and "0x10".
CLI::Validator DecimalIn(double dLow, bool bLowExcluded, double dHigh, bool bFraction) {
    // The words used in the error message; for --seconds they read "more than 0, at most
    // 2147483.647".
    const std::string strRange = bLowExcluded ? "more than " + Number(dLow) + ", at most " + Number(dHigh)
                                              : Number(dLow) + " to " + Number(dHigh);
    const std::string strKind = bFraction ? "DECIMAL" : "WHOLE";
    // The lambda copies the limits and the range text, because the validator is kept by the option
    // and called long after this function has returned. An empty string from it means that the
    // value is accepted; other text is the error shown to the user.
    return CLI::Validator(
        [=](std::string& str) -> std::string {
            if (!IsPlainDecimal(str, bFraction)) {
                return "\"" + str + "\" is not " +
                       (bFraction ? "a decimal number (digits, then a point and digits if need be)"
                                  : "a whole number (digits only)");
            }
            double dValue = 0;
            // The syntax is already checked, so where the conversion stopped need not be looked
            // at, but its error code must be. A number too big for a double, say 400 nines, leaves
            // dValue at 0, which a range starting at 0 would accept.
            const auto result = std::from_chars(str.data(), str.data() + str.size(), dValue);
            const bool bLow = dValue < dLow || (bLowExcluded && dValue == dLow);
            if (result.ec != std::errc() || bLow || dValue > dHigh)
                return str + " is out of range (" + strRange + ")";
            return std::string();
        },
        strKind + " in " + (bLowExcluded ? "(" : "[") + Number(dLow) + ", " + Number(dHigh) + "]");
}

// Only joins the names; whether the file exists is not looked at here.
std::string InExamples(const char* pszName) {
    return (std::filesystem::path(ZARN_DemoExamplesFolder()) / pszName).string();
}

}  // namespace

// The paths are worked out anew at each call, from the program's folder and from whether installed
// examples exist at that moment. The registry is not among them: parsing only describes its
// default in the help.
ZARN_DemoOptions ZARN_DemoOptions::Defaults() {
    ZARN_DemoOptions options;
    options.strModule = ZARN_DemoDefaultModule();
    options.strDescription = InExamples("description.csv");
    options.strMemory = InExamples("memory.csv");
    options.strAppPath = ZARN_DemoExamplesFolder();
    options.strProjectDir = InExamples("project");
    return options;
}

// An empty result means go on with the run; a number is the exit status to end with, the message
// or help having been written already. After an error the options may be partly filled and should
// not be used.
std::optional<int> ZARN_DemoParseOptions(int argc, const char* const* argv, ZARN_DemoOptions& options,
                                         std::ostream& out, std::ostream& err) {
    // Whatever the caller had in options is replaced. This has to come before the options are
    // declared, since capture_default_str copies a field's value into the help at that moment.
    options = ZARN_DemoOptions::Defaults();
    CLI::App app(
        "Runs the data manager control in a host of its own against a simulated processor: the module is "
        "registered when the registry does not name it, the control is created by ProgID, given the "
        "description and the host's tools, and polls the processor. It opens its window when an X display "
        "can be opened (--gui), else runs full screen in the terminal (--terminal), until you leave it; "
        "--headless runs for --seconds and prints what happened (docs/demo.md).",
        "zarn-demo");
    app.get_formatter()->column_width(34);

    // The field is bound by reference, here and in the options below, so options must outlive app.
    app.add_option("--module", options.strModule, "the module file")
        ->type_name("PATH")
        ->capture_default_str();
    // Looked up for the help text only; options.strRegistry is not filled from it, so a registry
    // named by the user can still be told from the default.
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
    CLI::Option* pHeadless = app.add_flag(
        "--headless", options.bHeadless,
        "no window, no terminal: run for --seconds, then print the statistics (default: off, the window "
        "or the terminal)");
    CLI::Option* pGui = app.add_flag(
        "--gui", options.bGui,
        "the window front end; an error when no display can be opened (default: the window when a display "
        "can be opened, else the terminal)");
    CLI::Option* pTerminal = app.add_flag("--terminal", options.bTerminal,
                                          "the terminal front end, even where a display is there");
    // The library applies an exclusion in both directions, so these three pairs make any two of
    // the front-end switches together an error, whatever their order.
    pHeadless->excludes(pGui)->excludes(pTerminal);
    pGui->excludes(pTerminal);
    // The lower limit is excluded: a run of 0 seconds is refused, while 0.25 is accepted. The two
    // fault times below do accept 0, which has a meaning for them.
    app.add_option("--seconds", options.dSeconds, "how long a headless run lasts, in seconds")
        ->type_name("N")
        ->capture_default_str()
        ->check(DecimalIn(0, true, kMaxSeconds, true));
    app.add_flag(
        "--simulated-time", options.bSimulatedTime,
        "run the loop on a manual clock: the seconds pass as fast as the machine allows (default: off)");
    // The option is bound to a text because the user types a name; it becomes the enum after
    // parsing. The names in the check must match those of ZARN_DemoFaultName, or the default shown
    // and the names accepted drift apart.
    std::string strFault = ZARN_DemoFaultName(options.eFault);
    app.add_option("--fault", strFault,
                   "the processor fault to switch on: none, not-responding, no-block, short-block, slow")
        ->type_name("KIND")
        ->check(CLI::IsMember({"none", "not-responding", "no-block", "short-block", "slow"}))
        ->capture_default_str();
    app.add_option("--fault-after", options.dFaultAfter, "seconds into the run before the fault begins")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(DecimalIn(0, false, kMaxSeconds, true));
    app.add_option("--fault-for", options.dFaultFor, "seconds the fault lasts (0: to the end of the run)")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(DecimalIn(0, false, kMaxSeconds, true));
    // Whole milliseconds only, up to one minute: "2.5" and "60001" are both refused.
    app.add_option("--slow-ms", options.nSlowMs, "how long a slow answer blocks, in milliseconds")
        ->type_name("N")
        ->capture_default_str()
        ->check(DecimalIn(0, false, 60000, false));

    // The validators run inside parse, so a number out of range arrives below as a ParseError like
    // any unknown option. The help request is itself derived from ParseError and has to be caught
    // first, or asking for help would end with the status of a wrong command line.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; the library's own status, which varies with the kind
        // of error, is dropped for the single one used here.
        app.exit(e, out, err);
        return kWrongCommandLine;
    }
    // The membership check has already refused other names, so the fallback to None matters only
    // if the two lists differ.
    options.eFault = ZARN_DemoFaultFromName(strFault).value_or(EZARN_DemoFault::None);
    // In debug mode the control moves the process's current folder into the project's DEBUG
    // folder each time it stores a description; the paths of the run must not depend on it.
    for (std::string* pPath : {&options.strModule, &options.strRegistry, &options.strDescription,
                               &options.strMemory, &options.strAppPath, &options.strProjectDir}) {
        // Taking the error code keeps a failure to find the current folder from throwing out of
        // the parser.
        std::error_code error;
        // Started in /home/x, "a/../b" becomes "/home/x/b". Empty paths are left empty because
        // that can be a choice of its own: --memory "" asks for memory that is all zero.
        if (!pPath->empty()) *pPath = std::filesystem::absolute(*pPath, error).lexically_normal().string();
    }
    return std::nullopt;
}
