// The whole description load into a control, then a few polling passes on the manual clock.
// The input is: the description text up to the first zero byte, then the processor's answers,
// each one byte of kind (block, no block, error 54, another error) and for a block two bytes
// of length and that many bytes (fewer at the end of the input). The answers are used in order;
// once they run out every read gets an empty block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzHost.h"
#include "fuzz/FuzzInput.h"
#include "platform/loop/MessageLoop.h"

using zarn::fuzz::FuzzInput;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn::fuzz::KeepFilesInWorkingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    FuzzInput input(pData, nSize);
    const std::string strDescription = input.Text();

    zarn::fuzz::FuzzHost host;
    while (!input.Empty()) {
        zarn::test::FakeCommunicationLayer::Read read;
        switch (input.Byte() % 4) {
            case 0: {
                const std::uint16_t nLength = input.Word();
                read.block = input.Bytes(nLength);
                break;
            }
            case 1:
                read.block.reset();
                break;
            case 2:
                read = {std::nullopt, 54, 1};
                break;
            default:
                read = {std::vector<BYTE>{}, static_cast<int>(input.Byte()),
                        static_cast<int>(input.Byte()) - 1};
        }
        host.processor.Script(std::move(read));
    }
    host.ConnectTools();
    host.ctrl->ExtractVariableFromCsvData(strDescription.c_str());
    // The start timer, then polling passes at their usual rates.
    for (int i = 0; i < 8; ++i) zplat::AdvanceTime(zplat::Duration(250));
    return 0;
}
