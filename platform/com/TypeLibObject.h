// A type library object served from a module's static model, and the name and DISPID lookups a
// control's IDispatch shares with it, so both answer a host from the same tables.
#pragma once

#include <memory>
#include <string_view>

#include "platform/com/TypeInfo.h"
#include "platform/com/TypeLibModel.h"

namespace zplat {

// Builds a reference-counted ITypeLib over the model, which must outlive every object handed out
// (it is a module's static data). Each ITypeInfo keeps its library alive. E_POINTER for a null
// out-pointer; E_INVALIDARG for a model the objects cannot serve (a kind other than dispinterface
// or coclass, an implemented type that names no type of the library, two types of one name, two
// functions of one DISPID in a type, a parameter with a default value, counts beyond the records).
HRESULT CreateTypeLibFromModel(const TypeLibModel& model, ITypeLib** ppTypeLib);
// The same for a model in memory that pKeepAlive keeps there (a module's file): the library holds
// it until its last reference and its type infos' last go. A failure drops it at once.
HRESULT CreateTypeLibFromModel(const TypeLibModel& model, ITypeLib** ppTypeLib,
                               std::shared_ptr<const void> pKeepAlive);

// Names compare case-blind over ASCII and the letters of Windows-1252 (as UTF-16), the same rule
// type info and IDispatch use; other characters compare exactly.
bool NamesEqualCaseBlind(std::u16string_view a, std::u16string_view b);

// Null when the type has no such function.
const TypeFunction* FindFunctionByDispid(const TypeModel& type, DISPID dispid);
const TypeFunction* FindFunctionByName(const TypeModel& type, std::u16string_view name);
// The parameter's position (0 for the first), or -1.
int FindParamByName(const TypeFunction& function, std::u16string_view name);

// GetIDsOfNames over the model: rgszNames[0] names a function, the further names its parameters
// (their positions). An unknown name leaves DISPID_UNKNOWN in its slot and gives
// DISP_E_UNKNOWNNAME; an unknown function name fills every slot so. E_INVALIDARG for null arrays
// or no names.
HRESULT GetIDsOfNamesFromModel(const TypeModel& type, const LPOLESTR* rgszNames, UINT cNames,
                               DISPID* rgDispId);

}  // namespace zplat
