#include "reading/ByteDistribution.h"

#include <algorithm>

#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "reading/GroupWalk.h"

namespace zarn {

std::size_t DistributeBlock(CZARN_Group& group, const BYTE* pBytes, std::size_t nLength,
                            bool bRecordOffsets) {
    if (pBytes == nullptr) nLength = 0;
    const CString strAll("All");
    std::size_t nByte = 0;
    ForEachMember(group, [&](CZARN_Data& variable) {
        if (bRecordOffsets) variable.m_wGroupOffset = static_cast<WORD>(nByte);
        const int nCount = variable.m_sValueCount;
        if (nCount > 0) {
            // Values whose bytes lie past the block keep theirs; the byte index still moves on.
            const auto nTaken = static_cast<std::size_t>(nCount);
            if (nByte < nLength)
                variable.SetLeadingBytes(pBytes + nByte, static_cast<int>(std::min(nTaken, nLength - nByte)));
            nByte += nTaken;
        }
        if (variable.IsLinked()) variable.UpdateLinkControl(strAll, false);
        return true;
    });
    return nByte;
}

}  // namespace zarn
