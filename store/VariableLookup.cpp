// The look-up rule by which every operation finds a variable.
#include "store/VariableLookup.h"

CZARN_Data* CZARN_DataManagerCtrl::FindVariable(LPCSTR a_lpVarName) const {
    return FindVariable(CZARN_VariableKey(a_lpVarName));
}
