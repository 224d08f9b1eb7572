// What every variant operation needs to know about a value: whether its type is one a VARIANT
// may hold, the value behind a by-reference variant, and an owned duplicate of a value.
#pragma once

#include "platform/com/Variant.h"

namespace zplat {

// A plain type (VT_EMPTY .. VT_UINT, without VT_VARIANT), VT_BYREF with a type a reference may
// name (any plain type but VT_EMPTY and VT_NULL, or VT_VARIANT), or VT_ARRAY of an element type.
bool IsVariantType(VARTYPE vt);

// The value var holds, with a reference followed (through a referenced VARIANT too): a shallow,
// non-owning copy, valid while the referenced storage is. E_POINTER for a null reference (it is
// never read), E_INVALIDARG for a reference to a VARIANT that is itself VT_BYREF|VT_VARIANT,
// DISP_E_BADVARTYPE for a type a VARIANT may not hold. An array by reference stays a reference.
HRESULT ReferencedValue(const VARIANT& var, VARIANT& value);

// An owned copy of value (not by reference, or by reference as a plain pointer copy): a BSTR is
// copied with its byte length, an interface AddRef'ed. E_OUTOFMEMORY, DISP_E_BADVARTYPE for a
// type it cannot copy (an array: this platform has no safe arrays). copy is set only on success.
HRESULT DuplicateValue(const VARIANT& value, VARIANT& copy);

}  // namespace zplat
