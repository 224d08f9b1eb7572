// zarn-oleview: prints what a module serves, its type library as IDL and its resources, after
// loading it as a host does. Loading runs the module's start; the tool sets nothing else up.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/com/ModuleLoading.h"
#include "platform/com/Resources.h"
#include "tools/oleview/ExitStatus.h"
#include "tools/oleview/ResourceListing.h"
#include "tools/oleview/TypeLibListing.h"

namespace {

using namespace zarn_oleview;

constexpr UINT kTypeLibId = 1;

int Fail(const std::string& strPath, const std::string& strProblem, ExitStatus status) {
    std::cerr << "zarn-oleview: " << strPath << ": " << strProblem << "\n";
    return status;
}

// The loader searches its own folders for a bare file name; a path named here is a file.
std::string LoadablePath(const std::string& strPath) {
    return strPath.find('/') == std::string::npos ? "./" + strPath : strPath;
}

struct Options {
    std::string strPath;
    bool bTypeLibOnly = false;
    bool bResourcesOnly = false;
};

// The text to print, built whole while the module is loaded, so a failure prints nothing on
// standard output and nothing of the module is read after it is unloaded.
int List(const Options& options, std::string& strOut) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(options.strPath, error);
    if (!std::filesystem::exists(status)) return Fail(options.strPath, "no such file", kExitNoFile);
    if (std::filesystem::is_directory(status)) {
        return Fail(options.strPath, "a folder, not a module", kExitNotAModule);
    }

    HMODULE hModule = LoadLibraryA(LoadablePath(options.strPath).c_str());
    if (hModule == nullptr) {
        return Fail(options.strPath, "not a loadable module: " + zplat::LastLoadError(), kExitNotAModule);
    }
    int nStatus = kExitListed;
    if (zplat::ResourceEntries(hModule).empty()) {
        nStatus =
            Fail(options.strPath, "the module has no resources (no resource directory)", kExitNoResources);
    } else {
        if (!options.bResourcesOnly) {
            const TypeLibListing typeLib = TypeLibAsText(hModule, kTypeLibId);
            if (typeLib.bListed) {
                strOut +=
                    "== Type library (\"TYPELIB\" " + std::to_string(kTypeLibId) + ")\n" + typeLib.strText;
            } else {
                nStatus = Fail(options.strPath, typeLib.strText, kExitNoTypeLibrary);
            }
        }
        if (nStatus == kExitListed && !options.bTypeLibOnly) {
            if (!strOut.empty()) strOut += "\n";
            strOut += ResourcesAsText(hModule);
        }
    }
    // Unloading runs the module's end; a failure there changes nothing of what was read.
    FreeLibrary(hModule);
    return nStatus;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints a module's type library as IDL and its resources, after loading it.",
                 "zarn-oleview"};
    Options options;
    app.add_option("module", options.strPath, "the module file, such as ZARN_DataManager.OCX")->required();
    CLI::Option* pTypeLibOnly =
        app.add_flag("--typelib-only", options.bTypeLibOnly, "print the type library only");
    app.add_flag("--resources-only", options.bResourcesOnly, "print the resources only")
        ->excludes(pTypeLibOnly);
    app.footer(
        "Exit status: 0 listed, 1 output not written, 2 wrong command line, 3 no such file,\n"
        "4 not a loadable module, 5 no resources, 6 no type library.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int nCode = app.exit(error);  // prints the help, or the error and a hint
        return nCode == 0 ? kExitListed : kExitUsage;
    }

    std::string strOut;
    const int nStatus = List(options, strOut);
    if (nStatus != kExitListed) return nStatus;
    std::cout << strOut << std::flush;
    if (!std::cout) {
        std::cerr << "zarn-oleview: standard output could not be written\n";
        return kExitOutputFailed;
    }
    return kExitListed;
}
