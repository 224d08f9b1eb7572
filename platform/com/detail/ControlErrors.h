// What a control says when one of its IDispatch methods fails: the sentence goes into the
// caller's EXCEPINFO (Invoke) and into a fresh error object on the calling thread (every method),
// both naming the control by its ProgID. The HRESULT returned is never changed by it.
#pragma once

#include "platform/com/detail/DispatchFailure.h"

class COleControl;

namespace zplat {

// The source the control's errors name: the ProgID of the factory that made it, or, for a control
// made directly, its class name.
const char* ControlErrorSource(const COleControl& control);

// Says a failed Invoke: *pExcepInfo (when given) is cleared and filled with the source, the
// sentence and the scode (failure.hr, or for DISP_E_EXCEPTION the exception's own: E_OUTOFMEMORY,
// E_UNEXPECTED), and the error object carries the same. The parameters are named from the
// control's type library, except on a thread other than the control's. Never throws: when memory
// runs out the texts stay null and the thread has no error object.
void ReportDispatchFailure(COleControl& control, const DispatchFailure& failure, EXCEPINFO* pExcepInfo);

// Says the failure of another IDispatch method through the thread's error object alone. Never
// throws; when memory runs out the thread has no error object.
void ReportControlError(const COleControl& control, const std::string& strDescription);

}  // namespace zplat
