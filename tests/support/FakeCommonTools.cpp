#include "tests/support/FakeCommonTools.h"

#include "platform/core/AllocationFaults.h"

namespace zarn::test {

FakeCommonTools::FakeCommonTools() {
    // The host's side of a call never runs out of memory: a fault armed for the control's
    // allocations passes over what the fake takes.
    AddMethod("GetTool", ZARN_FORM_GETTOOL, [this](void* pResult, const ZARN_ArgList& args) {
        const zplat::HeapFaultPause pause;
        const std::string strName = args.GetText(0);
        asked.push_back("GetTool:" + strName);
        const auto found = tools.find(strName);
        *static_cast<void**>(pResult) = found == tools.end() ? nullptr : found->second;
        return 1;
    });
    AddMethod("GetInformation", ZARN_FORM_GETINFORMATION, [this](void* pResult, const ZARN_ArgList& args) {
        const zplat::HeapFaultPause pause;
        const std::string strKey = args.GetText(0);
        asked.push_back("GetInformation:" + strKey);
        const auto found = information.find(strKey);
        if (found != information.end()) *static_cast<CString*>(pResult) = found->second.c_str();
        return 1;
    });
}

}  // namespace zarn::test
