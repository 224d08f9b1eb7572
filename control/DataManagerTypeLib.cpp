/*
 * Describes the control's type library as constant tables that nest: parameter lists feed the
 * method table, which feeds the dispatch interface, which the library model gathers with the event
 * interface and the coclass. DataManagerTypeLib hands out that model, both to the TYPELIB resource
 * entry and to GetTypeLib when no registered library is found. The method table restates the
 * dispatch map of DataManagerDispatch.cpp, so names, DISPIDs, parameter order and types must
 * change in both places.
 */
#include "control/DataManagerTypeLib.h"

#include "control/DataManagerIds.h"
#include "platform/com/Dispatch.h"

namespace {

using zplat::TypeFunction;
using zplat::TypeImplType;
using zplat::TypeModel;
using zplat::TypeParam;

// Addresses travel pointer-sized: 64-bit integers on this platform.
constexpr VARTYPE kAddress = VT_I8;

constexpr TypeParam kAddVariable[] = {{u"a_lpVarName", VT_BSTR}};
constexpr TypeParam kSetSingleValue[] = {
    {u"a_lpControlName", VT_BSTR}, {u"a_lpVarName", VT_BSTR}, {u"a_lValue", VT_I4}, {u"a_sPos", VT_I2}};
// The table's address travels by value as an integer. a_sLength comes before a_sPos, as in the
// dispatch map; both are VT_I2, so no type check would catch a swap.
constexpr TypeParam kSetValues[] = {{u"a_lpControlName", VT_BSTR},
                                    {u"a_lpVarName", VT_BSTR},
                                    {u"a_lValueTab", kAddress},
                                    {u"a_sLength", VT_I2},
                                    {u"a_sPos", VT_I2}};
constexpr TypeParam kGetSingleValue[] = {{u"a_lpVarName", VT_BSTR}, {u"a_sPos", VT_I2}};
constexpr TypeParam kGetValue[] = {
    {u"a_lpVarName", VT_BSTR}, {u"a_lVarTab", kAddress}, {u"a_sLength", VT_I2}, {u"a_sPos", VT_I2}};
constexpr TypeParam kLinkToVariable[] = {{u"a_lpVarName", VT_BSTR},
                                         {u"a_sIndexVar", VT_I2},
                                         {u"a_lpControlName", VT_BSTR},
                                         {u"a_lControlPtr", kAddress}};
constexpr TypeParam kDetachToVariable[] = {{u"a_lpVarName", VT_BSTR}, {u"a_lpControlName", VT_BSTR}};
constexpr TypeParam kExtractVariableFromCsvData[] = {{u"a_lpCsvData", VT_BSTR}};
constexpr TypeParam kSetCommonTools[] = {{u"a_pOleWndEx", kAddress}};
// Shared by GetGroup and GetOnAirDataEx, as kVarName is by GetOffsetForData and GetValueSize: an
// edit to either list changes two methods.
constexpr TypeParam kGroupName[] = {{u"a_szGroupName", VT_BSTR}};
constexpr TypeParam kVarName[] = {{u"a_szVarName", VT_BSTR}};
// Both results come back through pointers: VT_BYREF with VT_I2 and VT_I4 corresponds to SHORT* and
// LONG* in the method, and to VTS_PI2 and VTS_PI4 in the dispatch map.
constexpr TypeParam kGetVarLocAdr[] = {{u"a_szVarName", VT_BSTR},
                                       {u"a_psLoc", VT_BYREF | VT_I2, PARAMFLAG_FOUT},
                                       {u"a_psAdr", VT_BYREF | VT_I4, PARAMFLAG_FOUT}};

// A method without a result is VT_VOID here but VT_EMPTY in the dispatch map. Early-bound clients
// build the DISPIDs into their code, so a number in use must stay with its method.
constexpr TypeFunction kMethods[] = {
    {u"AddVariable", 1, INVOKE_FUNC, VT_VOID, kAddVariable},
    {u"SetSingleValue", 2, INVOKE_FUNC, VT_VOID, kSetSingleValue},
    {u"SetValues", 3, INVOKE_FUNC, VT_VOID, kSetValues},
    {u"GetSingleValue", 4, INVOKE_FUNC, VT_I4, kGetSingleValue},
    {u"GetValue", 5, INVOKE_FUNC, VT_I4, kGetValue},
    {u"LinkToVariable", 6, INVOKE_FUNC, VT_I2, kLinkToVariable},
    {u"DetachToVariable", 7, INVOKE_FUNC, VT_VOID, kDetachToVariable},
    {u"ExtractVariableFromCsvData", 8, INVOKE_FUNC, VT_VOID, kExtractVariableFromCsvData},
    {u"SetCommonTools", 9, INVOKE_FUNC, VT_VOID, kSetCommonTools},
    {u"ReloadPresets", 10, INVOKE_FUNC, VT_VOID, {}},
    {u"GetGroup", 11, INVOKE_FUNC, kAddress, kGroupName},
    {u"GetOnAirData", 12, INVOKE_FUNC, kAddress, {}},
    {u"GetOffsetForData", 13, INVOKE_FUNC, VT_I4, kVarName},
    {u"SuspendRead", 14, INVOKE_FUNC, VT_VOID, {}},
    {u"ResumeRead", 15, INVOKE_FUNC, VT_VOID, {}},
    {u"GetValueSize", 16, INVOKE_FUNC, VT_I4, kVarName},
    {u"GetOnAirDataEx", 17, INVOKE_FUNC, kAddress, kGroupName},
    {u"GetVarLocAdr", 18, INVOKE_FUNC, VT_VOID, kGetVarLocAdr},
    {u"AboutBox", DISPID_ABOUTBOX, INVOKE_FUNC, VT_VOID, {}},
};

// These entries carry a name and no GUID, so each name must equal that of an interface in kTypes.
// IMPLTYPEFLAG_FSOURCE marks the interface the control would call on its host rather than
// implement.
constexpr TypeImplType kCoclassInterfaces[] = {
    {u"_DZARN_DataManager", IMPLTYPEFLAG_FDEFAULT},
    {u"_DZARN_DataManagerEvents", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};

constexpr TypeModel kTypes[] = {
    {.kind = TKIND_DISPATCH,
     .name = u"_DZARN_DataManager",
     .guid = IID_DZARN_DataManager,
     .helpString = u"Dispatch interface for ZARN_DataManager Control",
     .wTypeFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE,
     .functions = kMethods},
    {.kind = TKIND_DISPATCH,
     .name = u"_DZARN_DataManagerEvents",
     .guid = IID_DZARN_DataManagerEvents,
     .helpString = u"Event interface for ZARN_DataManager Control",
     .wTypeFlags = TYPEFLAG_FDISPATCHABLE},
    {.kind = TKIND_COCLASS,
     .name = u"ZARN_DataManager",
     .guid = CLSID_ZARN_DataManager,
     .helpString = u"ZARN_DataManager Control",
     .wTypeFlags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
     .implTypes = kCoclassInterfaces},
};

}  // namespace

const zplat::TypeLibModel& DataManagerTypeLib() {
    // Static storage is needed because the resource directory keeps this model's address after the
    // call returns.
    static constexpr zplat::TypeLibModel kLibrary{
        .name = u"ZARN_DATAMANAGERLib",
        .libid = LIBID_ZARN_DATAMANAGERLib,
        .wMajorVerNum = 1,
        .wMinorVerNum = 0,
        .lcid = 0x409,
        .helpString = u"ZARN_DataManager ActiveX Control module",
        .helpFile = u"ZARN_DataManager.hlp",
        .wLibFlags = LIBFLAG_FCONTROL,
        .types = kTypes,
    };
    return kLibrary;
}
