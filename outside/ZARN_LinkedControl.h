// IZARN_LinkedControl: what a host control implements to show a variable's values. The host
// links it to a variable by name and hands over exactly this interface's address as void*.
#pragma once

#include "platform/core/WinTypes.h"

// The address given to CZARN_Data::AddLinkControl must be static_cast<IZARN_LinkedControl*>(obj)
// converted to void*, not the address of the host object itself (they differ under multiple
// inheritance). The variable calls the control only from inside its own UpdateLinkControl and
// InitLinkControl, on the caller's thread; the control must stay alive until it is unlinked.
// The value array is valid for the duration of the call only.
class IZARN_LinkedControl {
public:
    // New values of the variable: all nCount values it holds, position 0 first.
    virtual void ShowValues(const char* pszVarName, const LONG* plValues, int nCount) = 0;
    // The control is (re)initialised from the variable: sIndex is the position to show first,
    // -1 meaning the whole array; then all nCount values it holds.
    virtual void InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues, int nCount) = 0;

protected:
    // Never deleted through this interface: the host owns its controls.
    ~IZARN_LinkedControl() = default;
};
