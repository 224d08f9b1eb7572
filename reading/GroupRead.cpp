// Reading one group's block from the processor and spreading it over the group's variables:
// shared by the first read of a description, the polling cycle and the reloads.
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CBstr.h"
#include "outside/CZARN_Group.h"
#include "outside/CZARN_OleWndEx.h"
#include "reading/ByteDistribution.h"

int CZARN_DataManagerCtrl::ReadGroupBlock(CZARN_Group& group, CBstr*& rpBlock, int& rnError) {
    rpBlock = nullptr;
    if (m_pCommunicationLayer == nullptr) return 0;
    // The processor's call takes the low 8 bits of the location and the low 16 bits of the
    // address and of the size.
    return m_pCommunicationLayer->InvokeHelperEx(m_strGetData, &rpBlock,
                                                 static_cast<int>(LOBYTE(group.GetStartLocation())),
                                                 static_cast<int>(LOWORD(group.GetStartAdress())),
                                                 static_cast<int>(LOWORD(group.GetSize())), &rnError);
}

void CZARN_DataManagerCtrl::DistributeGroupBlock(CZARN_Group& group, const CBstr& block, bool bFirstRead) {
    zarn::DistributeBlock(group, block.GetData(), static_cast<std::size_t>(block.GetLength()), bFirstRead);
}
