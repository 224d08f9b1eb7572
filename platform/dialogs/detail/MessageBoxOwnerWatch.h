// A hidden child window of a message box's owner: when the owner's window tree is destroyed
// while the box is open, the box ends, as an owned box goes with its owner.
#pragma once

#include "platform/loop/CWnd.h"

namespace zplat {

class MessageBoxSession;

class MessageBoxOwnerWatch final : public CWnd {
public:
    // Watches hOwner when it is a live window of this thread; otherwise does nothing.
    MessageBoxOwnerWatch(HWND hOwner, MessageBoxSession& session);
    ~MessageBoxOwnerWatch() override;
    MessageBoxOwnerWatch(const MessageBoxOwnerWatch&) = delete;
    MessageBoxOwnerWatch& operator=(const MessageBoxOwnerWatch&) = delete;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    MessageBoxSession& m_session;
    bool m_bClosing = false;  // the watch itself is going: not the owner's doing
};

}  // namespace zplat
