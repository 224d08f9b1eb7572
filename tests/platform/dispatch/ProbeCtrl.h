// A control whose dispatch map covers every parameter kind, for the dispatch tests: it records
// what its methods receive and lets a test call them through InvokeDispatchMap.
#pragma once

#include <vector>

#include "platform/com/COleControl.h"
#include "platform/com/DispatchInvoke.h"

class CProbeCtrl : public COleControl {
public:
    void Store(LPCSTR a_lpName, LONG a_lValue, SHORT a_sPos) {
        m_strName = a_lpName;
        m_lValue = a_lValue;
        m_sPos = a_sPos;
        ++m_nCalls;
    }
    LONG_PTR Address(LONG_PTR a_lPtr) {
        ++m_nCalls;
        return a_lPtr + 1;
    }
    SHORT Half(SHORT a_sValue) {
        ++m_nCalls;
        return static_cast<SHORT>(a_sValue / 2);
    }
    void Outputs(LPCSTR, SHORT* a_psLoc, LONG* a_plAdr) {
        ++m_nCalls;
        *a_psLoc = 7;
        *a_plAdr = 70000;
    }
    void RunOutOfMemory();
    void RunIntoTrouble();
    void Nothing() { ++m_nCalls; }
    LONG Far() {
        ++m_nCalls;
        return 300;
    }

    CString m_strName;
    LONG m_lValue = 0;
    SHORT m_sPos = 0;
    int m_nCalls = 0;

    const zplat::DispatchMap* Map() const { return GetDispatchMap(); }

    // The arguments last to first, as rgvarg holds them; named DISPIDs for rgvarg[0], [1], ...
    HRESULT Call(DISPID dispid, std::vector<VARIANT> args, VARIANT* pResult = nullptr,
                 UINT* puArgErr = nullptr, WORD wFlags = DISPATCH_METHOD, EXCEPINFO* pExcepInfo = nullptr,
                 std::vector<DISPID> named = {});

    DECLARE_DISPATCH_MAP()
};

// A control derived from the probe whose map adds methods and takes a DISPID of the base's over.
class CProbeDerivedCtrl : public CProbeCtrl {
public:
    SHORT Quarter(SHORT a_sValue) { return static_cast<SHORT>(a_sValue / 4); }
    SHORT Twice(SHORT a_sValue) { return static_cast<SHORT>(a_sValue * 2); }
    SHORT Thrice(SHORT a_sValue) { return static_cast<SHORT>(a_sValue * 3); }

    DECLARE_DISPATCH_MAP()
};
