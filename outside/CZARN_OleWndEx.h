// CZARN_OleWndEx: a host tool (common tools, communication layer, display manager) as the
// system reaches it: by method name, late-bound, with arguments checked against the method's
// call form. Host tools derive from it and enter their methods in its table.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "outside/ZARN_Arg.h"
#include "outside/ZARN_CallForm.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CZARN_OleWndEx : public CObject {
public:
    using Handler = std::function<int(void* pResult, const ZARN_ArgList& args)>;

    CZARN_OleWndEx();
    ~CZARN_OleWndEx() override;

    // The call sites read as the call forms (ZARN_CallForm.h), e.g.
    // InvokeHelperEx("GetTool", &pTool, "CommunicationLayer"). Nonzero when the call went through.
    template <class... A>
    int InvokeHelperEx(CString strMethod, void* pResult, A... args) {
        const ZARN_Arg aArgs[sizeof...(A) + 1] = {ZARN_MakeArg(args)..., ZARN_Arg{}};
        return InvokeHelperExV(strMethod, pResult, ZARN_ArgList(aArgs, static_cast<int>(sizeof...(A))));
    }

    // Method names match exactly, case included. An unknown method, arguments that do not fit
    // its form, or a null result holder where the form needs one: 0, and the holder untouched.
    virtual int InvokeHelperExV(const CString& strMethod, void* pResult, const ZARN_ArgList& args);

    bool HasMethod(const char* pszName) const;

protected:
    // Enters (or replaces) a method of this tool.
    void AddMethod(const char* pszName, const ZARN_CallForm& form, Handler handler);

private:
    struct Method {
        ZARN_CallForm form;
        Handler handler;
    };
    std::map<std::string, Method, std::less<>> m_methods;
};
