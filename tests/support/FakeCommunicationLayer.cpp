#include "tests/support/FakeCommunicationLayer.h"

#include "outside/CBstr.h"

namespace zarn::test {

FakeCommunicationLayer::FakeCommunicationLayer() {
    AddMethod("GetData", ZARN_FORM_GETDATA, [this](void* pResult, const ZARN_ArgList& args) {
        requests.push_back({args.GetInt(0), args.GetInt(1), args.GetInt(2)});
        if (onRead) onRead();
        Read read = fallback;
        if (!m_script.empty()) {
            read = std::move(m_script.front());
            m_script.pop_front();
        }
        if (int* pnError = args.GetIntPtr(3)) *pnError = read.nError;
        auto** ppBlock = static_cast<CBstr**>(pResult);
        *ppBlock = read.block ? new CBstr(read.block->data(), static_cast<int>(read.block->size())) : nullptr;
        return read.nResult;
    });
    AddMethod("SetData", ZARN_FORM_SETDATA, [this](void*, const ZARN_ArgList& args) {
        const BYTE* pBytes = args.GetBytes(3);
        const int nCount = args.GetInt(2);
        writes.push_back({args.GetInt(0), args.GetInt(1),
                          pBytes ? std::vector<BYTE>(pBytes, pBytes + nCount) : std::vector<BYTE>{}});
        return 1;
    });
}

}  // namespace zarn::test
