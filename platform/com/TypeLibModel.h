// A type library as plain constant data, written by hand as a module's static tables and served
// through ITypeLib / ITypeInfo (TypeLibObject.h). The objects read the tables in place, never copy them.
#pragma once

#include <span>
#include <string_view>

#include "platform/com/TypeInfo.h"

namespace zplat {

// One parameter of a dispatch method. A by-reference parameter carries VT_BYREF in its type
// (VT_BYREF | VT_I2 for short*); the type info shows it as VT_PTR to the base type.
struct TypeParam {
    std::u16string_view name;
    VARTYPE vt = VT_EMPTY;
    USHORT wParamFlags = PARAMFLAG_NONE;
};

// One method of a dispinterface. VT_EMPTY and VT_VOID both mean "no result".
struct TypeFunction {
    std::u16string_view name;
    DISPID dispid = 0;
    INVOKEKIND invkind = INVOKE_FUNC;
    VARTYPE vtResult = VT_VOID;
    std::span<const TypeParam> params = {};
    std::u16string_view helpString = {};
    DWORD dwHelpContext = 0;
    WORD wFuncFlags = 0;
};

// An interface a coclass implements: another type of the same library, by its name.
struct TypeImplType {
    std::u16string_view typeName;
    INT implTypeFlags = 0;
};

// A dispinterface (functions) or a coclass (implemented types); other kinds are refused.
struct TypeModel {
    TYPEKIND kind = TKIND_DISPATCH;
    std::u16string_view name;
    GUID guid = {};
    std::u16string_view helpString = {};
    DWORD dwHelpContext = 0;
    WORD wTypeFlags = 0;
    WORD wMajorVerNum = 0;
    WORD wMinorVerNum = 0;
    std::span<const TypeFunction> functions = {};
    std::span<const TypeImplType> implTypes = {};
};

struct TypeLibModel {
    std::u16string_view name;
    GUID libid = {};
    WORD wMajorVerNum = 0;
    WORD wMinorVerNum = 0;
    LCID lcid = 0;
    std::u16string_view helpString = {};
    std::u16string_view helpFile = {};
    DWORD dwHelpContext = 0;
    WORD wLibFlags = 0;
    std::span<const TypeModel> types = {};
};

}  // namespace zplat
