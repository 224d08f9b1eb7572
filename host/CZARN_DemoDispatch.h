// CZARN_DemoDispatch: late-bound calls of the control's methods, as any automation host makes
// them: the DISPID by name (GetIDsOfNames, kept once found), then Invoke with VARIANT arguments.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

// The arguments of one call, first to last; texts are BSTRs it owns.
class CZARN_DemoArgs {
public:
    CZARN_DemoArgs() = default;
    ~CZARN_DemoArgs();
    CZARN_DemoArgs(const CZARN_DemoArgs&) = delete;
    CZARN_DemoArgs& operator=(const CZARN_DemoArgs&) = delete;

    // Windows-1252 text as a BSTR.
    CZARN_DemoArgs& Text(const std::string& strText);
    CZARN_DemoArgs& Short(SHORT n);
    CZARN_DemoArgs& Long(LONG n);
    // An address of the host's process (VT_I8).
    CZARN_DemoArgs& Address(LONG_PTR n);

    const std::vector<VARIANT>& Values() const { return m_values; }

private:
    std::vector<VARIANT> m_values;
};

class CZARN_DemoDispatch {
public:
    // The interface is the caller's; it must stay valid while calls are made.
    explicit CZARN_DemoDispatch(IDispatch* pDispatch = nullptr) : m_pDispatch(pDispatch) {}
    void Reset(IDispatch* pDispatch);

    // Calls the method; the result, when asked for, is the caller's to clear.
    HRESULT Call(const char16_t* pszName, const CZARN_DemoArgs& args, VARIANT* pResult = nullptr);
    // What the control said of the last call that failed (its error object's sentence), or "".
    const std::string& LastError() const { return m_strLastError; }

private:
    HRESULT Failed(HRESULT hr);

    IDispatch* m_pDispatch;
    std::map<std::u16string, DISPID> m_ids;
    std::string m_strLastError;
};
