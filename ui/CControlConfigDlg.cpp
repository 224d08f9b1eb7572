// The configuration dialog: its templates, the data exchange of its fields and the filling.
#include "ui/CControlConfigDlg.h"

#include <utility>

#include "platform/dialogs/ControlNotifications.h"
#include "platform/dialogs/Focus.h"
#include "ui/ConfigTemplate.h"
#include "ui/DescriptionTemplate.h"
#include "ui/TemplateLoading.h"

// Every number field and the description field apply the template when they lose the focus,
// "Physical Upper" too, so what the user enters there shows as soon as they leave it; not when
// the focus goes to Cancel.
// clang-format off
BEGIN_MESSAGE_MAP(CControlConfigDlg, CDialog)
    ON_CBN_CLOSEUP(IDC_TEMPLATE_COMBO, OnCloseupTemplateCombo)
    ON_EN_KILLFOCUS(IDC_PHYS_LOWER, OnKillfocusScaleEdit)
    ON_EN_KILLFOCUS(IDC_DISPLAY_UPPER, OnKillfocusScaleEdit)
    ON_EN_KILLFOCUS(IDC_DISPLAY_LOWER, OnKillfocusScaleEdit)
    ON_EN_KILLFOCUS(IDC_DISPLAY_STEP, OnKillfocusScaleEdit)
    ON_EN_KILLFOCUS(IDC_DESCRIPTION, OnKillfocusScaleEdit)
    ON_EN_KILLFOCUS(IDC_REAL_UPPER, OnKillfocusScaleEdit)
    ON_EN_KILLFOCUS(IDC_REAL_LOWER, OnKillfocusScaleEdit)
    ON_EN_KILLFOCUS(IDC_PHYS_UPPER, OnKillfocusScaleEdit)
END_MESSAGE_MAP()
// clang-format on

CControlConfigDlg::CControlConfigDlg(CWnd* pParent)
    : CDialog(IDD_CONTROL_CONFIG_DIALOG, pParent),
      m_lPhysLower(0),
      m_lDisplayLower(0),
      m_lDisplayUpper(255),
      m_uDisplayStep(25),
      m_lRealLower(0),
      m_lRealUpper(255),
      m_lPhysUpper(255),
      m_pCommonTools(nullptr),
      m_nTemplate(-1) {}

void CControlConfigDlg::SetVarName(CString strVarName) {
    m_strVarName = std::move(strVarName);
}

void CControlConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATE_COMBO, m_cbTemplates);
    DDX_Text(pDX, IDC_PHYS_LOWER, m_lPhysLower);
    DDX_Text(pDX, IDC_DISPLAY_LOWER, m_lDisplayLower);
    DDX_Text(pDX, IDC_DISPLAY_UPPER, m_lDisplayUpper);
    DDX_Text(pDX, IDC_DISPLAY_STEP, m_uDisplayStep);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_REAL_LOWER, m_lRealLower);
    DDX_Text(pDX, IDC_REAL_UPPER, m_lRealUpper);
    DDX_Text(pDX, IDC_PHYS_UPPER, m_lPhysUpper);
}

BOOL CControlConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    for (const zarn::ZARN_Template& found : zarn::LoadTemplates(m_pCommonTools)) {
        m_cbTemplates.SendMessage(CB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(static_cast<LPCSTR>(found.strName)));
        m_arrTemplates.Add(found.strText);
    }
    if (m_arrTemplates.GetSize() > 0) {
        m_nTemplate = 0;
        m_cbTemplates.SendMessage(CB_SETCURSEL, 0);
        ApplyTemplate();
    }

    UpdateData(FALSE);
    return TRUE;
}

void CControlConfigDlg::ApplyTemplate() {
    FillFromFields();
}

bool CControlConfigDlg::FillFromFields() {
    if (m_nTemplate < 0) return true;
    // A refused field has been complained about and holds the focus; writing the members back
    // now would wipe what the user typed there, so the fields stay as they are.
    if (!UpdateData(TRUE)) return false;

    zarn::ZARN_Scale scale;
    scale.lDisplayUpper = static_cast<LONG>(m_lDisplayUpper);
    scale.lDisplayLower = static_cast<LONG>(m_lDisplayLower);
    scale.lRealUpper = static_cast<LONG>(m_lRealUpper);
    scale.lRealLower = static_cast<LONG>(m_lRealLower);
    scale.lPhysUpper = static_cast<LONG>(m_lPhysUpper);
    scale.lPhysLower = static_cast<LONG>(m_lPhysLower);
    scale.uDisplayStep = m_uDisplayStep;
    m_strDescription = zarn::FillTemplate(m_arrTemplates.GetAt(m_nTemplate), m_strVarName, scale);

    UpdateData(FALSE);
    return true;
}

void CControlConfigDlg::OnCloseupTemplateCombo() {
    const int nSelection = static_cast<int>(m_cbTemplates.SendMessage(CB_GETCURSEL));
    if (nSelection < 0 || nSelection >= m_arrTemplates.GetSize()) return;
    m_nTemplate = nSelection;
    ApplyTemplate();
}

void CControlConfigDlg::OnKillfocusScaleEdit() {
    // Leaving a field for Cancel throws the entries away: a refused one must not stand in the way.
    const CWnd* pCancel = GetDlgItem(IDCANCEL);
    if (pCancel != nullptr && ::GetFocus() == pCancel->m_hWnd) return;
    ApplyTemplate();
}

void CControlConfigDlg::OnOK() {
    // The refusal has been shown once; the default handling would read the same field again and
    // complain a second time, so the dialog simply stays open.
    if (!FillFromFields()) return;
    CDialog::OnOK();
}
