#include "tests/support/FakeCommonTools.h"

namespace zarn::test {

FakeCommonTools::FakeCommonTools() {
    AddMethod("GetTool", ZARN_FORM_GETTOOL, [this](void* pResult, const ZARN_ArgList& args) {
        const std::string strName = args.GetText(0);
        asked.push_back("GetTool:" + strName);
        const auto found = tools.find(strName);
        *static_cast<void**>(pResult) = found == tools.end() ? nullptr : found->second;
        return 1;
    });
    AddMethod("GetInformation", ZARN_FORM_GETINFORMATION, [this](void* pResult, const ZARN_ArgList& args) {
        const std::string strKey = args.GetText(0);
        asked.push_back("GetInformation:" + strKey);
        const auto found = information.find(strKey);
        if (found != information.end()) *static_cast<CString*>(pResult) = found->second.c_str();
        return 1;
    });
}

}  // namespace zarn::test
