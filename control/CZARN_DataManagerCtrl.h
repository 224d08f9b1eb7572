// CZARN_DataManagerCtrl: the data manager control, the host's single store of processor values.
// It is one class; each subsystem folder defines the member functions it owns in its own files.
#pragma once

#include "platform/com/COleControl.h"
#include "platform/com/COleObjectFactory.h"
#include "platform/core/CMapStringToOb.h"
#include "platform/core/CObArray.h"
#include "platform/core/CString.h"
#include "platform/core/CriticalSection.h"
#include "platform/loop/MessageMap.h"

class CBstr;
class CZARN_Data;
class CZARN_Dialog;
class CZARN_Group;
class CZARN_OleWndEx;
class CZARN_VariableKey;
class CVariableDlg;

namespace zarn {
struct CsvGroupRecord;
struct CsvVariableRecord;
}  // namespace zarn

class CZARN_DataManagerCtrl : public COleControl {
    DECLARE_DYNCREATE(CZARN_DataManagerCtrl)

public:
    CZARN_DataManagerCtrl();
    ~CZARN_DataManagerCtrl() override;

    // The control's class factory: CLSID_ZARN_DataManager, ProgID
    // "ZARNDATAMANAGER.ZARNDataManagerCtrl.1", registered as a control of the module's version.
    // Its one object, factory, is a global of the module alone (control/DataManagerCtrlFactory.cpp).
    class CZARN_DataManagerCtrlFactory final : public COleObjectFactory {
    public:
        CZARN_DataManagerCtrlFactory();
        BOOL UpdateRegistry(BOOL bRegister) override;
    };
    static CZARN_DataManagerCtrlFactory factory;

    // Variable registry and value access (store/VariableAccess.cpp).
    void AddVariable(LPCSTR a_lpVarName);
    void SetSingleValue(LPCSTR a_lpControlName, LPCSTR a_lpVarName, LONG a_lValue, SHORT a_sPos);
    void SetValues(LPCSTR a_lpControlName, LPCSTR a_lpVarName, LONG_PTR a_lValueTab, SHORT a_sLength,
                   SHORT a_sPos);
    LONG GetSingleValue(LPCSTR a_lpVarName, SHORT a_sPos);
    LONG GetValue(LPCSTR a_lpVarName, LONG_PTR a_lVarTab, SHORT a_sLength, SHORT a_sPos);
    LONG GetValueSize(LPCSTR a_szVarName);
    void GetVarLocAdr(LPCSTR a_szVarName, SHORT* a_psLoc, LONG* a_psAdr);

    // Control links (store/ControlLinks.cpp).
    SHORT LinkToVariable(LPCSTR a_lpVarName, SHORT a_sIndexVar, LPCSTR a_lpControlName,
                         LONG_PTR a_lControlPtr);
    void DetachToVariable(LPCSTR a_lpVarName, LPCSTR a_lpControlName);

    // Description ingestion (description/DescriptionLoad.cpp).
    void ExtractVariableFromCsvData(LPCSTR a_lpCsvData);

    // Common tools binding (reading/CommonToolsBinding.cpp).
    void SetCommonTools(LONG_PTR a_pOleWndEx);

    // Polling cycle (reading/PollingCycle.cpp).
    void SuspendRead();
    void ResumeRead();

    // Reloads (reading/GroupReload.cpp): ReloadPresets does nothing; the messages read.
    void ReloadPresets();

    // Group and on-air data queries (reading/GroupQueries.cpp). The CBstr that GetOnAirData and
    // GetOnAirDataEx return belongs to the caller, who frees it with delete.
    LONG_PTR GetGroup(LPCSTR a_szGroupName);
    LONG_PTR GetOnAirData();
    LONG_PTR GetOnAirDataEx(LPCSTR a_szGroupName);
    LONG GetOffsetForData(LPCSTR a_szVarName);

    // Shows the about box (dialog 1) modally, with no parent; returns when it is closed.
    void AboutBox();

    // Saved data (control/ControlPersistence.cpp): the version 0x20000, and nothing else of the
    // control's own.
    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;

    // What the container reads (control/ControlIdentity.cpp): the control's CLSID, type name
    // string 1, misc status 0x20191, the one property page, the type library.
    HRESULT GetClassID(LPCLSID pclsid) override;
    UINT GetUserTypeNameID() override;
    DWORD GetMiscStatus() override;
    LPCLSID GetPropPageIDs(ULONG& cPropPages) override;
    HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) override;

    // What GetMiscStatus gives and the registration writes: activate when visible, client site
    // first, inside-out, no links inside, recompose on resize.
    static constexpr DWORD kMiscStatus = 0x20191;
    // What an absent name reads as.
    static constexpr LONG kAbsentValue = 1168;
    // The highest group index a description may give; higher or negative ones are skipped.
    static constexpr LONG kMaxGroupIndex = 65535;

    // One record of a description, applied as soon as its line has been read, with m_csAccess held.
    void ApplyGroupRecord(const zarn::CsvGroupRecord& record);
    void ApplyVariableRecord(const zarn::CsvVariableRecord& record);

protected:
    // Handlers of the link messages: wParam and lParam carry the addresses of the control name
    // and the variable name. They give the sender 0.
    LRESULT OnUpdateData(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateDataSend2Hard(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitControl(WPARAM wParam, LPARAM lParam);
    // UM_ADDNEWDESCRIPTION (ui/DescriptionFileHandler.cpp): wParam the description text, lParam
    // the variable's name. Gives the sender 0.
    LRESULT OnAddNewDescription(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadPreset(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadSettings(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);

    // One pass of the polling timer. True when the message goes on to the default handling.
    bool RunPollingPass();
    // Error 54: retry silently, or ask the user, with the lock still held; every exit leaves it.
    void AskAfterSilentProcessor(zplat::CriticalSectionScope& lock);
    // Reads the first group of that name at once (the reload of "Preset" or "Settings"); never
    // throws.
    void ReloadGroup(const char* pszGroupName);
    // The first group of that exact name, from slot 0 up, or null.
    CZARN_Group* FindGroup(const char* pszGroupName) const;

    // The registry's look-up rule: copy the name, upper-case it, look it up exactly. The caller
    // holds m_csAccess. Null when the name is absent.
    CZARN_Data* FindVariable(LPCSTR a_lpVarName) const;
    // The same for a key made already (store/VariableLookup.h), inline there.
    inline CZARN_Data* FindVariable(const CZARN_VariableKey& a_key) const;
    // Makes the variable of a name just entered in the registry (store/VariableEntry.cpp): rEntry
    // is the name's new, null entry and pszStoredName the registry's copy of the name, which
    // becomes the variable's name, so the name is stored once. If the variable cannot be made,
    // the name goes again and the failure goes on. The caller holds m_csAccess.
    CZARN_Data* NewVariableAt(CObject*& rEntry, const char* pszStoredName, SHORT sIndex);

    // Reads every group of the array once, from slot 0 up, spreading each block and recording
    // offsets. False when a group's read gave no block (the later groups are not read).
    bool ReadEveryGroupOnce();
    // One "GetData" call for the group's block (reading/GroupRead.cpp). rpBlock receives the new
    // block or null; the caller deletes it. Returns the call's own result.
    int ReadGroupBlock(CZARN_Group& group, CBstr*& rpBlock, int& rnError);
    // Spreads a block over the group's variables and refreshes their linked controls; the first
    // read of a description also records their offsets.
    void DistributeGroupBlock(CZARN_Group& group, const CBstr& block, bool bFirstRead);

    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

public:
    // Members, in this order (tests and the viewer read some of them directly).
    CMapStringToOb m_mapVariables;  // upper-cased name -> CZARN_Data*, owned
    CObArray m_arrGroups;           // CZARN_Group* at their description index, slots may be null, owned
    CRITICAL_SECTION m_csAccess;    // the registry lock, re-entrant
    CString m_strGetTool;
    CString m_strAppendDescription;
    CString m_strGetInformation;
    CString m_strGetData;
    bool m_bNoMsgBox;
    CVariableDlg* m_pVariableDlg;
    bool m_bReadPlugIns;
    SHORT m_nCycleCount;
    CZARN_Dialog* m_pMessageBox;            // owned
    CZARN_OleWndEx* m_pCommonTools;         // the host's
    CZARN_OleWndEx* m_pCommunicationLayer;  // the host's
    CZARN_OleWndEx* m_pDisplayManager;      // the host's
    // Groups that a later description record replaced in their slot: kept, no longer read,
    // freed once with the others when the control is destroyed.
    CObArray m_arrRetiredGroups;

private:
    // Shared by the three link messages: find the variable named by lParam and hand the control
    // name of wParam, in the sender's case, to the action.
    template <class Action>
    void ForLinkMessage(WPARAM wParam, LPARAM lParam, Action action);
};
