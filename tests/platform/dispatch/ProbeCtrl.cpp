/*
 * Supplies the throwing methods, the call helper and the two dispatch maps of the test controls. A
 * call packs its arguments into DISPPARAMS and passes them, with the map GetDispatchMap returns,
 * to InvokeDispatchMap for the given DISPID. The derived map lists 3 again, which the base map
 * gives to Half, and lists 8 twice, for Twice and Thrice.
 */
#include "tests/platform/dispatch/ProbeCtrl.h"

#include <new>
#include <stdexcept>

void CProbeCtrl::RunOutOfMemory() {
    throw std::bad_alloc();
}

void CProbeCtrl::RunIntoTrouble() {
    throw std::runtime_error("trouble");
}

HRESULT CProbeCtrl::Call(DISPID dispid, std::vector<VARIANT> args, VARIANT* pResult, UINT* puArgErr,
                         WORD wFlags, EXCEPINFO* pExcepInfo, std::vector<DISPID> named) {
    // The vectors are by-value parameters, so these pointers hold until the call returns. An empty
    // vector gives a null pointer and a count of 0, because data() of an empty vector need not be
    // null.
    DISPPARAMS params{args.empty() ? nullptr : args.data(), named.empty() ? nullptr : named.data(),
                      static_cast<UINT>(args.size()), static_cast<UINT>(named.size())};
    return zplat::InvokeDispatchMap(GetDispatchMap(), this, dispid, IID_NULL, wFlags, &params, pResult,
                                    pExcepInfo, puArgErr);
}

// clang-format off
BEGIN_DISPATCH_MAP(CProbeCtrl, COleControl)
    DISP_FUNCTION_ID(CProbeCtrl, "Store", 1, Store, VT_EMPTY, VTS_BSTR VTS_I4 VTS_I2)
    DISP_FUNCTION_ID(CProbeCtrl, "Address", 2, Address, VT_I8, VTS_PTR)
    DISP_FUNCTION_ID(CProbeCtrl, "Half", 3, Half, VT_I2, VTS_I2)
    DISP_FUNCTION_ID(CProbeCtrl, "Outputs", 4, Outputs, VT_EMPTY, VTS_BSTR VTS_PI2 VTS_PI4)
    DISP_FUNCTION_ID(CProbeCtrl, "RunOutOfMemory", 5, RunOutOfMemory, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CProbeCtrl, "RunIntoTrouble", 6, RunIntoTrouble, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CProbeCtrl, "Nothing", -552, Nothing, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CProbeCtrl, "Far", 300, Far, VT_I4, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CProbeDerivedCtrl, CProbeCtrl)
    DISP_FUNCTION_ID(CProbeDerivedCtrl, "Quarter", 3, Quarter, VT_I2, VTS_I2)
    DISP_FUNCTION_ID(CProbeDerivedCtrl, "Twice", 8, Twice, VT_I2, VTS_I2)
    DISP_FUNCTION_ID(CProbeDerivedCtrl, "Thrice", 8, Thrice, VT_I2, VTS_I2)
END_DISPATCH_MAP()
// clang-format on
