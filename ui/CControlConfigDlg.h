// CControlConfigDlg: the modal "Control configuration" dialog (template 202). It fills a
// description template for one variable with the seven numbers of a scale and shows the result in
// its description field; after IDOK, m_strDescription holds the text to store.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"
#include "platform/dialogs/CComboBox.h"
#include "platform/dialogs/CDialog.h"

class CZARN_OleWndEx;

class CControlConfigDlg : public CDialog {
public:
    // Template 202 and the defaults; the templates are read when the window is made.
    explicit CControlConfigDlg(CWnd* pParent = nullptr);

    // The name put in place of "TOREPLACE"; set before DoModal.
    void SetVarName(CString strVarName);

    // Fills the template in use with the name and the numbers the fields hold, and shows the
    // result. Nothing happens while no template is in use. A number field that can't be read is
    // complained about once (the focus goes to it) and stops the filling: no field changes.
    void ApplyTemplate();

    CComboBox m_cbTemplates;
    long m_lPhysLower;
    long m_lDisplayLower;
    long m_lDisplayUpper;
    UINT m_uDisplayStep;
    CString m_strDescription;
    long m_lRealLower;
    long m_lRealUpper;
    long m_lPhysUpper;
    CStringArray m_arrTemplates;  // entry i belongs to combo entry i
    CString m_strVarName;
    CZARN_OleWndEx* m_pCommonTools;  // set by the opener before DoModal; only finds the templates
    int m_nTemplate;                 // the template in use, -1 while there is none

protected:
    BOOL OnInitDialog() override;
    // Fills the template once more; the dialog ends with IDOK only when every field reads.
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnCloseupTemplateCombo();
    void OnKillfocusScaleEdit();

    DECLARE_MESSAGE_MAP()

private:
    // ApplyTemplate's work; false when a field was refused.
    bool FillFromFields();
};
