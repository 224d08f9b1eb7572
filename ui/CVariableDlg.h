// CVariableDlg: the debug-mode variable viewer (template 201), a modeless tool window that lists
// the variables of one group with their values. It only reads the groups the control hands it;
// they stay the control's, and the control destroys the viewer before them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CObArray.h"
#include "platform/core/CString.h"
#include "platform/core/CriticalSection.h"
#include "platform/dialogs/CComboBox.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/CListCtrl.h"
#include "ui/ViewerValueFormat.h"

class CZARN_Group;
class CZARN_OleWndEx;

// The viewer's refresh timer: once the group drop-down has been closed, every 100 ms.
inline constexpr UINT_PTR REFRESH_TIMER_ID = 9999;
inline constexpr UINT kRefreshPeriodMs = 100;

class CVariableDlg : public CDialog {
public:
    // Template 201; the window is made later with Create.
    explicit CVariableDlg(CWnd* pParent);
    // Lets go of the borrowed groups and destroys the window, which stops the refresh. A right-click
    // still running (its configuration dialog open) then returns without touching this object.
    ~CVariableDlg() override;

    // The control's end: the window goes (and with it the refresh), and the borrowed groups, the
    // lock and the control are let go at once. The object is deleted now, or, while one of its
    // handlers runs further down the stack (the host let the control go from inside a refresh or
    // a right-click), as soon as that handler has returned.
    void DestroyAndDelete();

    // Takes the control's group array (the same pointers at the same slots) and lists the names of
    // its groups in the combo box. The rows are rebuilt at the next selection.
    void SetGroups(const CObArray& groups);
    // Builds the rows of the selected group, or rewrites their Value cells when they exist.
    // Never throws: memory that runs out ends the refresh, and a list half built goes again.
    void RefreshList();

    CString m_strDescription;  // the description last accepted in the configuration dialog
    CComboBox m_cbGroups;
    CListCtrl m_lcVariables;
    CWnd* m_pRadioAscii;
    CWnd* m_pRadioDec;
    CWnd* m_pRadioHex;
    CWnd* m_pRadioBin;
    CWnd* m_pParent;  // the control: the window's parent and the receiver of UM_ADDNEWDESCRIPTION
    bool m_bRowsBuilt;
    CZARN_OleWndEx* m_pCommonTools;  // set by the creator; only passed on to the configuration dialog
    CObArray m_arrGroups;            // borrowed CZARN_Group pointers, null slots included
    // The control's registry lock, set by the creator: a host may write values from another
    // thread while the viewer reads them. Null: values are read without a lock.
    LPCRITICAL_SECTION m_pcsAccess;

    // Every message of the viewer's window runs with the object held (DestroyAndDelete).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnCloseupGroupCombo();
    void OnSelchangeGroupCombo();
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnRclickVariableList(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    // The texts of a group's rows, read under m_pcsAccess and shown after it: all of them in one
    // buffer, each ended by a zero byte, so that a refresh allocates per refresh, not per cell.
    struct RowTexts {
        struct Row {
            std::size_t nName = 0;  // offset of the name; only while the rows are to be built
            bool bHasValues = false;
            std::size_t nValues = 0;  // offset of the values' text
        };
        std::string strTexts;
        std::vector<Row> rows;
    };
    // The rows of the group, read under m_pcsAccess.
    void ReadRows(CZARN_Group& group, zarn::ViewerFormat format, RowTexts& texts);
    // The group that combo entry nEntry names; null when there is none.
    CObject* GroupOfEntry(int nEntry) const;

    // Slot in m_arrGroups of each combo entry, in the combo's order.
    std::vector<INT_PTR> m_entrySlots;
    // The sizes of the last refresh's texts, reserved at the next one.
    std::size_t m_nTextsReserve = 0;
    std::size_t m_nRowsReserve = 0;
    // False once the object is gone; a handler holds a copy across a nested modal loop.
    std::shared_ptr<bool> m_pAlive;
    // How many of the window's messages are being handled, and whether the object is to go when
    // the last of them returns.
    int m_nHandling;
    bool m_bDeleteWhenHandled;
};
