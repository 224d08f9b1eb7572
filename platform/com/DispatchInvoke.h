// IDispatch::Invoke over a dispatch map, with the answers OLE gives: the member by DISPID, the
// call kind, the argument count, named arguments by parameter index, the coercions, and the
// automation exception when memory runs out inside the method.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"

namespace zplat {

// DISP_E_MEMBERNOTFOUND for an unknown DISPID, or a property put or a property get alone on a
// method (methods are called with DISPATCH_METHOD, optionally with DISPATCH_PROPERTYGET);
// DISP_E_UNKNOWNINTERFACE when riid is not IID_NULL; DISP_E_BADPARAMCOUNT when cArgs differs
// from the parameter count; DISP_E_PARAMNOTFOUND for a named argument that is no parameter
// index, is named twice, or names a parameter that a positional argument already fills;
// DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW for an argument that cannot become its parameter's
// type, with its index in rgvarg in *puArgErr; DISP_E_EXCEPTION with *pExcepInfo filled (scode
// E_OUTOFMEMORY) when memory runs out in the call, or (scode E_UNEXPECTED) for any other
// exception, which never passes the interface. pVarResult, when given, is cleared first and
// receives the result.
HRESULT InvokeDispatchMap(const DispatchMap* pMap, COleControl* pTarget, DISPID dispIdMember, REFIID riid,
                          WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                          UINT* puArgErr);

// Fills an EXCEPINFO for the automation exception: the source, the description and the scode.
void FillExceptionInfo(EXCEPINFO* pExcepInfo, SCODE scode, const char* pszSource, const char* pszDescription);

}  // namespace zplat
