// Where the demo host finds what it needs when the command line does not say: the module of the
// same tree, built or installed, and the examples (description, templates, project folder), each
// relative to the program (cmake/ZarnLayout.cmake).
#pragma once

#include <string>

// The folder of the running program.
std::string ZARN_DemoProgramFolder();
// <program folder>/../lib/zarn/ZARN_DataManager.OCX: where the build and an install put the module.
std::string ZARN_DemoDefaultModule();
// <program folder>/../share/zarn/examples when it exists (a program installed with its
// examples), else the examples/ folder of the source tree the program was built from.
std::string ZARN_DemoExamplesFolder();
// The per-user registry the run uses when --registry is not given: ZARN_REGISTRY, else the
// default file; "" when none can be named.
std::string ZARN_DemoDefaultRegistry();
