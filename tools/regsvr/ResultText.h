// How zarn-regsvr reports a result: the HRESULT in hex with a short meaning for people, and the
// process's exit status for scripts.
#pragma once

#include <string>

#include "platform/com/ComBase.h"

namespace zarn_regsvr {

// "0x80040200 (SELFREG_E_TYPELIB: the module could not register its type library)".
std::string DescribeResult(HRESULT hr);

// 0 for success; otherwise the HRESULT's low 8 bits, which is all of an exit status a shell
// keeps. A failure whose low 8 bits are 0 (SELFREG_E_TYPELIB is 0x80040200) would read as
// success, so it gives 255 instead.
int ExitStatus(HRESULT hr);

}  // namespace zarn_regsvr
