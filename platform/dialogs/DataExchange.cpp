#include "platform/dialogs/DataExchange.h"

#include <cstdint>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/detail/WholeNumberText.h"
#include "platform/loop/CWnd.h"

HWND CDataExchange::PrepareCtrl(int nIDC) {
    // An id without a control gives null and leaves the last prepared control as it was.
    const HWND hWnd = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (hWnd != nullptr) m_hWndLastControl = hWnd;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    return PrepareCtrl(nIDC);
}

void CDataExchange::Fail() {
    // The focus moves before the throw; without a CDialog or a prepared control, only the throw
    // happens.
    if (auto* pDialog = dynamic_cast<CDialog*>(m_pDlgWnd); pDialog != nullptr && m_hWndLastControl != nullptr)
        pDialog->GotoDlgCtrl(CWnd::FromHandle(m_hWndLastControl));
    throw zplat::DataExchangeFailure{};
}

namespace {

CString FieldText(HWND hWnd) {
    CString strText;
    if (CWnd* pWnd = CWnd::FromHandle(hWnd)) pWnd->GetWindowText(strText);
    return strText;
}

void ShowInField(HWND hWnd, const CString& strText) {
    if (FieldText(hWnd) != strText) ::SetWindowTextA(hWnd, strText);
}

// Reads the field as a number of the member's range, or complains and fails.
long long ReadNumber(CDataExchange* pDX, HWND hWnd, bool bSigned, long long llMin, long long llMax) {
    long long llValue = 0;
    const zplat::WholeNumberFault fault =
        zplat::ReadWholeNumber(FieldText(hWnd).View(), bSigned, llMin, llMax, llValue);
    if (fault == zplat::WholeNumberFault::None) return llValue;
    const char* pszComplaint = nullptr;
    if (fault == zplat::WholeNumberFault::OutOfRange)
        pszComplaint = bSigned ? zplat::kEnterIntegerInRangeText : zplat::kEnterPositiveIntegerInRangeText;
    else
        pszComplaint = bSigned ? zplat::kEnterIntegerText : zplat::kEnterPositiveIntegerText;
    // The user answers the box before Fail moves the focus. Fail does not return, so this path
    // needs no value.
    AfxMessageBox(pszComplaint, MB_ICONEXCLAMATION | MB_OK);
    pDX->Fail();
}

template <class Number>
void ExchangeNumber(CDataExchange* pDX, int nIDC, Number& value, bool bSigned, long long llMin,
                    long long llMax) {
    const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (hWnd == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        // A refused entry throws inside ReadNumber, before the assignment, so the member keeps its
        // value. The cast loses nothing because the range passed in fits the member's type.
        value = static_cast<Number>(ReadNumber(pDX, hWnd, bSigned, llMin, llMax));
    } else {
        CString strText;
        // Widening first lets one format serve all three number types: a UINT of 4294967295 is
        // shown as such, not as -1.
        strText.Format("%lld", static_cast<long long>(value));
        ShowInField(hWnd, strText);
    }
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // An object that already has a window is skipped, so running the exchange again does not bind
    // it twice.
    if (rControl.m_hWnd != nullptr) return;
    if (const HWND hWnd = pDX->PrepareCtrl(nIDC)) rControl.SubclassWindow(hWnd);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeNumber(pDX, nIDC, value, true, INT32_MIN, INT32_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    ExchangeNumber(pDX, nIDC, value, true, INT32_MIN, INT32_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    ExchangeNumber(pDX, nIDC, value, false, 0, UINT32_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (hWnd == nullptr) return;
    if (pDX->m_bSaveAndValidate)
        value = FieldText(hWnd);
    else
        ShowInField(hWnd, value);
}
