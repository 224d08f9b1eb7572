// The host tools of zarn/zarn_tools.h: a CZARN_OleWndEx whose methods call a C host's callbacks,
// turning the call forms' C++ arguments and results (CString, CBstr*, CZARN_OleWndEx*, CWnd*)
// into plain C ones. No exception leaves a function here: what runs out of memory answers as
// zarn_tools.h says.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_OleWndEx.h"
#include "outside/ZARN_CallForm.h"
#include "platform/core/CString.h"
#include "platform/loop/CWnd.h"
#include "zarn/zarn_tools.h"

static_assert(ZARN_GETDATA_NOT_RESPONDING == ZARN_ERROR_PROCESSOR_NOT_RESPONDING);

struct ZarnTool final : CZARN_OleWndEx {
    explicit ZarnTool(void* pContext) : m_pContext(pContext) {}

    using CZARN_OleWndEx::AddMethod;

    void* const m_pContext;
};

namespace {

CZARN_OleWndEx* ToolObject(ZarnTool* pTool) {
    return pTool;
}

int GetTool(void* pContext, ZARN_GETTOOL_CALLBACK pfnCallback, void* pResult, const ZARN_ArgList& args) {
    HWND hwndWindow = nullptr;
    ZarnTool* pTool = pfnCallback(pContext, args.GetText(0), &hwndWindow);
    void* pAnswer = hwndWindow != nullptr ? static_cast<void*>(CWnd::FromHandle(hwndWindow))
                                          : static_cast<void*>(ToolObject(pTool));
    *static_cast<void**>(pResult) = pAnswer;
    return 1;
}

int GetInformation(void* pContext, ZARN_GETINFORMATION_CALLBACK pfnCallback, void* pResult,
                   const ZARN_ArgList& args) {
    const char* pszText = pfnCallback(pContext, args.GetText(0));
    if (pszText == nullptr || *pszText == '\0') return 1;
    try {
        CString strText(pszText);
        *static_cast<CString*>(pResult) = std::move(strText);
    } catch (const std::bad_alloc&) {
        // Not set, as the holder came.
    }
    return 1;
}

int GetData(void* pContext, ZARN_GETDATA_CALLBACK pfnCallback, void* pResult, const ZARN_ArgList& args) {
    auto** ppBlock = static_cast<CBstr**>(pResult);
    int* pnCallersError = args.GetIntPtr(3);
    *ppBlock = nullptr;
    if (pnCallersError != nullptr) *pnCallersError = 0;

    const int nSize = args.GetInt(2);
    std::vector<BYTE> buffer;
    try {
        // One byte at least, so that the callback always gets an address.
        buffer.assign(static_cast<std::size_t>(std::max(nSize, 1)), 0);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    int nError = 0;
    const int nRead = pfnCallback(pContext, args.GetInt(0), args.GetInt(1), nSize, buffer.data(), &nError);
    if (pnCallersError != nullptr) *pnCallersError = nError;
    if (nRead < 0) return 1;
    try {
        *ppBlock = new CBstr(buffer.data(), std::min(nRead, nSize));
    } catch (const std::bad_alloc&) {
        *ppBlock = nullptr;
    }
    return 1;
}

int SetData(void* pContext, ZARN_SETDATA_CALLBACK pfnCallback, void* /*pResult: scratch*/,
            const ZARN_ArgList& args) {
    const BYTE* pBytes = args.GetBytes(3);
    pfnCallback(pContext, args.GetInt(0), args.GetInt(1), pBytes != nullptr ? args.GetInt(2) : 0, pBytes);
    return 1;
}

int AppendDescription(void* pContext, ZARN_APPENDDESCRIPTION_CALLBACK pfnCallback, void* /*pResult: scratch*/,
                      const ZARN_ArgList& args) {
    pfnCallback(pContext, args.GetText(0));
    return 1;
}

// Enters (or replaces) the tool's method: Answer(context, callback, result, arguments) answers
// each call that fits the form, and a null callback makes a method that refuses every call. 0,
// the tool unchanged, for a null tool or name, or when memory runs out.
template <auto Answer, class Callback>
int EnterMethod(ZarnTool* pTool, const char* pszMethod, const ZARN_CallForm& form, Callback pfnCallback) {
    if (pTool == nullptr || pszMethod == nullptr) return 0;
    void* const pContext = pTool->m_pContext;
    try {
        CZARN_OleWndEx::Handler handler;
        if (pfnCallback != nullptr)
            handler = [pContext, pfnCallback](void* pResult, const ZARN_ArgList& args) {
                return Answer(pContext, pfnCallback, pResult, args);
            };
        pTool->AddMethod(pszMethod, form, std::move(handler));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace

ZarnTool* ZarnToolCreate(void* pContext) {
    try {
        return new ZarnTool(pContext);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ZarnToolDestroy(ZarnTool* pTool) {
    delete pTool;
}

intptr_t ZarnToolAddress(const ZarnTool* pTool) {
    return reinterpret_cast<intptr_t>(static_cast<const CZARN_OleWndEx*>(pTool));
}

int ZarnToolAddGetTool(ZarnTool* pTool, const char* pszMethod, ZARN_GETTOOL_CALLBACK pfnCallback) {
    return EnterMethod<GetTool>(pTool, pszMethod, ZARN_FORM_GETTOOL, pfnCallback);
}

int ZarnToolAddGetInformation(ZarnTool* pTool, const char* pszMethod,
                              ZARN_GETINFORMATION_CALLBACK pfnCallback) {
    return EnterMethod<GetInformation>(pTool, pszMethod, ZARN_FORM_GETINFORMATION, pfnCallback);
}

int ZarnToolAddGetData(ZarnTool* pTool, const char* pszMethod, ZARN_GETDATA_CALLBACK pfnCallback) {
    return EnterMethod<GetData>(pTool, pszMethod, ZARN_FORM_GETDATA, pfnCallback);
}

int ZarnToolAddSetData(ZarnTool* pTool, const char* pszMethod, ZARN_SETDATA_CALLBACK pfnCallback) {
    return EnterMethod<SetData>(pTool, pszMethod, ZARN_FORM_SETDATA, pfnCallback);
}

int ZarnToolAddAppendDescription(ZarnTool* pTool, const char* pszMethod,
                                 ZARN_APPENDDESCRIPTION_CALLBACK pfnCallback) {
    return EnterMethod<AppendDescription>(pTool, pszMethod, ZARN_FORM_APPENDDESCRIPTION, pfnCallback);
}
