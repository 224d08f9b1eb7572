// Dialog data exchange: DoDataExchange names, control by control, a member and how it is
// exchanged; UpdateData runs it one way or the other.
//
// Reading a number (m_bSaveAndValidate TRUE) takes a whole decimal number: blanks (spaces, tabs,
// line breaks) around it, a sign ('+', or '-' where the member may be negative) and the digits
// 0-9, nothing else. An empty field, any other text, a minus sign for a UINT and a number outside
// the member's range are refused: the user is told once through the message-box presenter
// (MB_ICONEXCLAMATION | MB_OK, empty caption) with the texts below, the focus goes to the field,
// and the exchange stops there (Fail): the members exchanged before it have their new values,
// that one and those after it keep theirs, and UpdateData gives FALSE. long holds what the
// system's 32-bit long holds. Numbers are shown in plain decimal. A text is written to a field only
// when it differs from what the field shows. An id with no control is passed over.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;

namespace zplat {

inline constexpr const char* kEnterIntegerText = "Please enter an integer.";
inline constexpr const char* kEnterIntegerInRangeText =
    "Please enter an integer between -2147483648 and 2147483647.";
inline constexpr const char* kEnterPositiveIntegerText = "Please enter a positive integer.";
inline constexpr const char* kEnterPositiveIntegerInRangeText =
    "Please enter a positive integer not above 4294967295.";

// What Fail throws and UpdateData catches.
struct DataExchangeFailure {};

}  // namespace zplat

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;

    // The child with that id, remembered as the field a failure goes back to; null when none.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange: the focus goes to the last prepared control, and UpdateData gives FALSE.
    [[noreturn]] void Fail();

private:
    HWND m_hWndLastControl = nullptr;
};

// Binds the object to the control: it has no window yet, and from now on it is the control's
// (CWnd::SubclassWindow), with the control's state and handling behind it. Both directions.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
