// The registered link messages (UM_UPDATEDATA, UM_UPDATEDATASEND2HARD, UM_INITCONTROL) with any
// text. The input is: a description text (up to a zero byte), loaded first, then messages until
// the input ends, each one byte (which message, and whether either text is a null address)
// followed by the control's name and the variable's name (each up to a zero byte). Before the
// messages, a few fake controls are linked to the variables the names give, so the messages
// find links to show values to; polling runs between the messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "control/DataManagerMessages.h"
#include "fuzz/FuzzHost.h"
#include "fuzz/FuzzInput.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/FakeLinkedControl.h"

using zarn::fuzz::FuzzInput;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn::fuzz::KeepFilesInWorkingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    FuzzInput input(pData, nSize);
    const std::string strDescription = input.Text();
    zarn::fuzz::FuzzHost host;
    std::vector<zarn::test::FakeLinkedControl> linked(3);
    host.ConnectTools();
    host.ctrl->ExtractVariableFromCsvData(strDescription.c_str());
    const HWND hWnd = host.ctrl->GetSafeHwnd();
    for (int nMessages = 0; nMessages < 32 && !input.Empty(); ++nMessages) {
        const std::uint8_t nPick = input.Byte();
        const std::string strControl = input.Text();
        const std::string strVariable = input.Text();
        if (nMessages < 3) {
            host.ctrl->LinkToVariable(strVariable.c_str(), static_cast<SHORT>(nPick), strControl.c_str(),
                                      linked[nMessages].AsLinkPointer());
        }
        const UINT messages[] = {UM_UPDATEDATA, UM_UPDATEDATASEND2HARD, UM_INITCONTROL, UM_UPDATEDATA};
        const UINT uMessage = messages[nPick & 3];
        const WPARAM wParam = (nPick & 0x10) != 0 ? 0 : reinterpret_cast<WPARAM>(strControl.c_str());
        const LPARAM lParam = (nPick & 0x20) != 0 ? 0 : reinterpret_cast<LPARAM>(strVariable.c_str());
        SendMessageA(hWnd, uMessage, wParam, lParam);
        if ((nPick & 0x40) != 0) zplat::AdvanceTime(zplat::Duration(100));
    }
    return 0;
}
