/*
 * Maps an HRESULT to an exit status from 0 to 255.
 */
#include "tools/regsvr/ExitStatus.h"

namespace zarn_regsvr {

int ExitStatus(HRESULT hr) {
    if (SUCCEEDED(hr)) return 0;
    // E_INVALIDARG, 0x80070057, leaves 0x57 here and so exits with 87.
    const int nLowByte = static_cast<int>(static_cast<DWORD>(hr) & 0xFF);
    return nLowByte != 0 ? nLowByte : 255;
}

}  // namespace zarn_regsvr
