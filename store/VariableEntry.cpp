// A new variable of the registry, named by the registry's own copy of its key.
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"

CZARN_Data* CZARN_DataManagerCtrl::NewVariableAt(CObject*& rEntry, const char* pszStoredName, SHORT sIndex) {
    CZARN_Data* pVariable = nullptr;
    try {
        pVariable =
            new CZARN_Data(m_pCommunicationLayer, zarn::ZARN_CompactName::Borrowed{pszStoredName}, sIndex);
    } catch (...) {
        m_mapVariables.RemoveKey(pszStoredName);  // the key's bytes stay readable until it is gone
        throw;
    }
    rEntry = pVariable;
    return pVariable;
}
