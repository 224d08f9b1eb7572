// IDispatch::Invoke over a dispatch map, with the answers OLE gives: the member by DISPID, the
// call kind, the argument count, named arguments by parameter index, the coercions, and the
// automation exception when memory runs out inside the method.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"

namespace zplat {

// DISP_E_UNKNOWNINTERFACE when riid is not IID_NULL; DISP_E_MEMBERNOTFOUND for an unknown DISPID,
// or a property put or a property get alone on a method (methods are called with
// DISPATCH_METHOD, optionally with DISPATCH_PROPERTYGET); E_INVALIDARG for arguments or named
// arguments counted without their array; DISP_E_BADPARAMCOUNT when cArgs differs from the
// parameter count or cNamedArgs exceeds cArgs; DISP_E_PARAMNOTFOUND for a named argument that is
// no parameter index, is named twice, or names a parameter that a positional argument already
// fills, with that named argument's index in rgvarg in *puArgErr; DISP_E_TYPEMISMATCH,
// DISP_E_OVERFLOW or DISP_E_BADVARTYPE for an argument that cannot become its parameter's type,
// with its index in rgvarg in *puArgErr; DISP_E_EXCEPTION with the scode E_OUTOFMEMORY when
// memory runs out in the call (a conversion or the method), or E_UNEXPECTED for any other
// exception, which never passes the interface. pVarResult, when given, is cleared first and
// receives the result.
//
// Every failure is said as ControlErrors.h says it, for pTarget: *pExcepInfo, when given, is
// filled (the caller frees its BSTRs), and the thread gets a fresh error object. A successful
// call touches neither.
HRESULT InvokeDispatchMap(const DispatchMap* pMap, COleControl* pTarget, DISPID dispIdMember, REFIID riid,
                          WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                          UINT* puArgErr);

}  // namespace zplat
