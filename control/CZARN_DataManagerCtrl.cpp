// Construction and destruction of the control, and its message map.
#include "control/CZARN_DataManagerCtrl.h"

#include "control/DataManagerIds.h"
#include "control/DataManagerMessages.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Dialog.h"
#include "outside/CZARN_Group.h"
#include "outside/ZARN_ErrorHandling.h"
#include "platform/com/OleVerbMap.h"
#include "ui/CVariableDlg.h"

IMPLEMENT_DYNCREATE(CZARN_DataManagerCtrl, COleControl)

BEGIN_MESSAGE_MAP(CZARN_DataManagerCtrl, COleControl)
    ON_WM_TIMER()
    ON_OLEVERB(AFX_IDS_VERB_PROPERTIES, OnProperties)
    ON_REGISTERED_MESSAGE(UM_UPDATEDATA, OnUpdateData)
    ON_REGISTERED_MESSAGE(UM_UPDATEDATASEND2HARD, OnUpdateDataSend2Hard)
    ON_REGISTERED_MESSAGE(UM_ADDNEWDESCRIPTION, OnAddNewDescription)
    ON_REGISTERED_MESSAGE(UM_RELOAD_PRESET, OnReloadPreset)
    ON_REGISTERED_MESSAGE(UM_INITCONTROL, OnInitControl)
    ON_REGISTERED_MESSAGE(UM_RELOAD_SETTINGS, OnReloadSettings)
END_MESSAGE_MAP()

CZARN_DataManagerCtrl::CZARN_DataManagerCtrl()
    : m_strGetTool("GetTool"),
      m_strAppendDescription("AppendDescription"),
      m_strGetInformation("GetInformation"),
      m_strGetData("GetData"),
      m_bNoMsgBox(false),
      m_pVariableDlg(nullptr),
      m_bReadPlugIns(false),
      m_nCycleCount(0),
      m_pMessageBox(nullptr),
      m_pCommonTools(nullptr),
      m_pCommunicationLayer(nullptr),
      m_pDisplayManager(nullptr) {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::CZARN_DataManagerCtrl");
    InitializeIIDs(&IID_DZARN_DataManager, &IID_DZARN_DataManagerEvents);
    InitializeCriticalSection(&m_csAccess);
}

CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl() {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl");

    // The viewer reads the groups on every refresh: its window (and so its timer) goes, and it
    // lets go of them, before they are deleted. It deletes none of them itself. When the host let
    // the control go from inside one of the viewer's handlers, the viewer itself goes once that
    // handler has returned.
    if (m_pVariableDlg != nullptr) m_pVariableDlg->DestroyAndDelete();
    m_pVariableDlg = nullptr;

    // Variables first: a group's destructor never touches its elements, and a variable placed
    // in two groups is in the map once, so it is deleted once.
    POSITION pos = m_mapVariables.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CObject* pVariable = nullptr;
        m_mapVariables.GetNextAssoc(pos, strName, pVariable);
        delete pVariable;
    }
    m_mapVariables.RemoveAll();

    for (INT_PTR i = 0; i < m_arrGroups.GetSize(); ++i) delete m_arrGroups.GetAt(i);
    m_arrGroups.SetSize(0);
    for (INT_PTR i = 0; i < m_arrRetiredGroups.GetSize(); ++i) delete m_arrRetiredGroups.GetAt(i);
    m_arrRetiredGroups.SetSize(0);

    DeleteCriticalSection(&m_csAccess);
    delete m_pMessageBox;
    m_pMessageBox = nullptr;
}
