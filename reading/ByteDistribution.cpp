#include "reading/ByteDistribution.h"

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
        for (int i = 0; i < nCount; ++i, ++nByte) {
            if (nByte < nLength) variable.SetSingleValue(pBytes[nByte], i);
        }
        if (variable.IsLinked()) variable.UpdateLinkControl(strAll, false);
        return true;
    });
    return nByte;
}

}  // namespace zarn
