// Late-bound calls of the control: a method by its name (GetIDsOfNames, then Invoke with
// DISPATCH_METHOD), its arguments given first to last, as a script would call it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"

// One argument of a call, which frees what it holds.
class CLateBoundArg {
public:
    CLateBoundArg(const char* pszText);  // a BSTR
    CLateBoundArg(SHORT n);              // VT_I2
    CLateBoundArg(LONG n);               // VT_I4
    CLateBoundArg(LONGLONG n);           // VT_I8: an address in the host's process
    CLateBoundArg(const CLateBoundArg& other);
    CLateBoundArg& operator=(const CLateBoundArg&) = delete;
    ~CLateBoundArg();

    const VARIANT& Get() const { return m_v; }

private:
    VARIANT m_v;
};

// The call's result: hr, and the value it returned (VT_EMPTY for a method without one).
struct LateBoundResult {
    HRESULT hr = E_FAIL;
    LONGLONG nValue = 0;
};

LateBoundResult CallByName(IDispatch* pDispatch, const char* pszMethod,
                           std::initializer_list<CLateBoundArg> args);

// "0x800401F3"
std::string HresultText(HRESULT hr);
