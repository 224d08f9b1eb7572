#include "platform/dialogs/MessageBox.h"

#include "platform/dialogs/Presenter.h"
#include "platform/loop/WindowFunctions.h"

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    zplat::MessageBoxRequest request;
    request.strCaption = lpCaption != nullptr ? lpCaption : "";
    request.strText = lpText != nullptr ? lpText : "";
    request.uStyle = uType;
    request.hOwner = hWnd;
    return zplat::RunMessageBox(request);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT /*nIDHelp*/) {
    // Owned by the window whose message the thread is handling, so the box goes with that
    // window; outside any handler it has no owner.
    return MessageBoxA(zplat::WindowBeingHandled(), lpszText, "", nType);
}
