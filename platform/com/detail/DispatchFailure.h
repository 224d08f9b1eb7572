// Why a late-bound call failed, as IDispatch::Invoke found it, and the sentence that says so: the
// method, the argument and its parameter, what was passed and what was wanted. The host gets the
// sentence in EXCEPINFO and in the thread's error object (ControlErrors.h).
#pragma once

#include <span>
#include <string>

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"

namespace zplat {

enum class DispatchFault {
    WrongThread,       // the call came from a thread other than the control's (RPC_E_WRONG_THREAD)
    NotNullInterface,  // riid is not IID_NULL (DISP_E_UNKNOWNINTERFACE)
    UnknownMember,     // no method has the DISPID (DISP_E_MEMBERNOTFOUND)
    NotAMethod,        // a property put, or a property get alone (DISP_E_MEMBERNOTFOUND)
    NoArgumentArray,   // cArgs > 0 with a null rgvarg (E_INVALIDARG)
    NoNamedArray,      // cNamedArgs > 0 with a null rgdispidNamedArgs (E_INVALIDARG)
    WrongCount,        // cArgs differs from the method's parameter count (DISP_E_BADPARAMCOUNT)
    TooManyNamed,      // cNamedArgs > cArgs (DISP_E_BADPARAMCOUNT)
    NamedParameter,    // a named argument names no free parameter (DISP_E_PARAMNOTFOUND)
    Conversion,        // an argument does not become its parameter's type (the coercion's HRESULT)
    OutOfMemory,       // memory ran out in the call (DISP_E_EXCEPTION, scode E_OUTOFMEMORY)
    Unexpected,        // the method threw something else (DISP_E_EXCEPTION, scode E_UNEXPECTED)
};

struct DispatchFailure {
    DispatchFault fault;
    HRESULT hr;  // what the failing method of IDispatch returns
    DISPID dispid;
    const DispatchMapEntry* pEntry;  // the method the DISPID names, or null
    WORD wFlags;
    const DISPPARAMS* pParams;  // the call's arguments (never null: an empty set when none came)
    UINT nArg;                  // NamedParameter, Conversion: the argument's index in rgvarg
    UINT nParam;                // Conversion: the parameter it was bound to (from 0)
};

// The sentence: "<method>: <what went wrong>." paramNames are the method's parameter names, first
// to last, when the type library gives them (otherwise empty: parameters are named by position).
// Throws std::bad_alloc when memory runs out.
std::string DescribeDispatchFailure(const DispatchFailure& failure, std::span<const std::string> paramNames);

// "VT_BSTR", "VT_BYREF|VT_I2", "VT_ARRAY|VT_I4"; a number no VARIANT type has: "type 0x0FFF".
std::string VarTypeName(VARTYPE vt);

}  // namespace zplat
