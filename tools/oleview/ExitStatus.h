// The exit statuses of zarn-oleview, one for each way it can fail (docs/tools.md lists them).
#pragma once

namespace zarn_oleview {

enum ExitStatus : int {
    kExitListed = 0,         // the listing is on standard output
    kExitOutputFailed = 1,   // standard output could not be written
    kExitUsage = 2,          // the command line is wrong
    kExitNoFile = 3,         // no file at the path
    kExitNotAModule = 4,     // the file is not a module this process can load
    kExitNoResources = 5,    // the module has no resource directory, or an empty one
    kExitNoTypeLibrary = 6,  // no type library, or one the platform cannot serve
};

}  // namespace zarn_oleview
