/*
 * Keeps the parameter text and default button that CreateMessageBox copies into its request, so
 * both must be set before that call; the common tools pointer is just stored and handed back.
 */
#include "outside/CZARN_Dialog.h"

CZARN_Dialog::CZARN_Dialog() = default;

CZARN_Dialog::~CZARN_Dialog() = default;

void CZARN_Dialog::SetCommonTools(CZARN_OleWndEx* pCommonTools) {
    m_pCommonTools = pCommonTools;
}

void CZARN_Dialog::SetParam(const char* pszParam) {
    m_strParam = pszParam;
}

void CZARN_Dialog::SetDefaultButton(int nButtonId) {
    m_nDefaultButton = nButtonId;
}

CZARN_OleWndEx* CZARN_Dialog::GetCommonTools() const {
    return m_pCommonTools;
}

CString CZARN_Dialog::GetParam() const {
    return m_strParam;
}

int CZARN_Dialog::GetDefaultButton() const {
    return m_nDefaultButton;
}
