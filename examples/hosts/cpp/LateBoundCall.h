// Late-bound calls of the control: a method by its name (GetIDsOfNames, then Invoke with
// DISPATCH_METHOD), its arguments given first to last, as a script would call it.
#pragma once

#include <initializer_list>
#include <string>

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

// The call's result: hr, the value it returned (0 for a method without one), and for a failure
// the argument Invoke named (puArgErr) and the EXCEPINFO's description as ASCII.
struct LateBoundResult {
    HRESULT hr = E_FAIL;
    LONGLONG nValue = 0;
    UINT uArgErr = 0;
    std::string strDescription;
};

LateBoundResult CallByName(IDispatch* pDispatch, const char* pszMethod,
                           std::initializer_list<CLateBoundArg> args);

// The control's names and texts are plain ASCII here: one UTF-16 unit per byte.
BSTR BstrFromAscii(const char* pszText);
// A BSTR as ASCII text, a character outside it as '?'; "" for null.
std::string AsciiFromBstr(BSTR bstr);

// "0x800401F3 CO_E_CLASSSTRING: the ProgID is not registered, or the class text is no CLSID"
std::string HresultText(HRESULT hr);
