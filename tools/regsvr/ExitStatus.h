// The process's exit status zarn-regsvr gives for a result, for scripts. The printed line names
// the result itself (zplat::DescribeHResult, platform/com/ErrorText.h).
#pragma once

#include "platform/com/ComBase.h"

namespace zarn_regsvr {

// 0 for success; otherwise the HRESULT's low 8 bits, which is all of an exit status a shell
// keeps. A failure whose low 8 bits are 0 (SELFREG_E_TYPELIB is 0x80040200) would read as
// success, so it gives 255 instead.
int ExitStatus(HRESULT hr);

}  // namespace zarn_regsvr
