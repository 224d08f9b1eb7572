// The dispatch map of the data manager: the methods a host calls late-bound, with their DISPIDs
// in the order of the dispatch interface. Text parameters arrive in Windows-1252; addresses are
// pointer-sized.
#include "control/CZARN_DataManagerCtrl.h"
#include "platform/com/DispatchArguments.h"

// clang-format off
BEGIN_DISPATCH_MAP(CZARN_DataManagerCtrl, COleControl)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "AddVariable", 1, AddVariable, VT_EMPTY, VTS_BSTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "SetSingleValue", 2, SetSingleValue, VT_EMPTY, VTS_BSTR VTS_BSTR VTS_I4 VTS_I2)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "SetValues", 3, SetValues, VT_EMPTY, VTS_BSTR VTS_BSTR VTS_PTR VTS_I2 VTS_I2)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetSingleValue", 4, GetSingleValue, VT_I4, VTS_BSTR VTS_I2)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetValue", 5, GetValue, VT_I4, VTS_BSTR VTS_PTR VTS_I2 VTS_I2)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "LinkToVariable", 6, LinkToVariable, VT_I2, VTS_BSTR VTS_I2 VTS_BSTR VTS_PTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "DetachToVariable", 7, DetachToVariable, VT_EMPTY, VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "ExtractVariableFromCsvData", 8, ExtractVariableFromCsvData, VT_EMPTY, VTS_BSTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "SetCommonTools", 9, SetCommonTools, VT_EMPTY, VTS_PTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "ReloadPresets", 10, ReloadPresets, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetGroup", 11, GetGroup, VT_I8, VTS_BSTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetOnAirData", 12, GetOnAirData, VT_I8, VTS_NONE)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetOffsetForData", 13, GetOffsetForData, VT_I4, VTS_BSTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "SuspendRead", 14, SuspendRead, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "ResumeRead", 15, ResumeRead, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetValueSize", 16, GetValueSize, VT_I4, VTS_BSTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetOnAirDataEx", 17, GetOnAirDataEx, VT_I8, VTS_BSTR)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "GetVarLocAdr", 18, GetVarLocAdr, VT_EMPTY, VTS_BSTR VTS_PI2 VTS_PI4)
    DISP_FUNCTION_ID(CZARN_DataManagerCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()
// clang-format on
