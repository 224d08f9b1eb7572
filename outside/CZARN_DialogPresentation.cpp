// How the host-styled box is shown: through the platform's presenter, like every modal box, with
// the host's style text and the chosen default button.
#include "outside/CZARN_Dialog.h"
#include "platform/dialogs/Presenter.h"
#include "platform/loop/CWnd.h"

UINT CZARN_Dialog::CreateMessageBox(CWnd* pParentWnd, CString strTitle, CString strText, UINT nStyle) {
    zplat::MessageBoxRequest request;
    request.strCaption = strTitle.GetString();
    request.strText = strText.GetString();
    request.uStyle = nStyle;
    request.nDefaultButton = m_nDefaultButton;
    request.hOwner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    request.bHostStyled = true;
    request.strHostStyle = m_strParam.GetString();
    return static_cast<UINT>(zplat::RunMessageBox(request));
}
