#include "platform/dialogs/MessageBox.h"

#include "platform/dialogs/Presenter.h"

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    zplat::MessageBoxRequest request;
    request.strCaption = lpCaption != nullptr ? lpCaption : "";
    request.strText = lpText != nullptr ? lpText : "";
    request.uStyle = uType;
    request.hOwner = hWnd;
    return zplat::RunMessageBox(request);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT /*nIDHelp*/) {
    return MessageBoxA(nullptr, lpszText, "", nType);
}
