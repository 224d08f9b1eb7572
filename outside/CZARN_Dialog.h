// CZARN_Dialog: the message box in the host's style. It knows the host's common tools, a
// parameter text for the host, and the button that is the default.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;
class CZARN_OleWndEx;

class CZARN_Dialog : public CObject {
public:
    CZARN_Dialog();
    ~CZARN_Dialog() override;

    // The dialog does not own the common tools.
    void SetCommonTools(CZARN_OleWndEx* pCommonTools);
    // A null text clears the parameter.
    void SetParam(const char* pszParam);
    // 0, the start value, leaves the default to the style's first button.
    void SetDefaultButton(int nButtonId);

    // Shows the box and returns the id of the button chosen. Its presentation lives in
    // CZARN_DialogPresentation.cpp.
    UINT CreateMessageBox(CWnd* pParentWnd, CString strTitle, CString strText, UINT nStyle);

    CZARN_OleWndEx* GetCommonTools() const;
    CString GetParam() const;
    int GetDefaultButton() const;

private:
    CZARN_OleWndEx* m_pCommonTools = nullptr;
    CString m_strParam;
    int m_nDefaultButton = 0;
};
