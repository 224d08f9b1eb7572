#include "platform/loop/CWnd.h"

#include "platform/loop/MessageDispatch.h"
#include "platform/loop/WindowTable.h"

namespace zplat {

MessageHandlerThunk FindMessageHandler(const MessageMap* map, UINT message) {
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->thunk != nullptr; ++entry) {
            if (entry->registeredMessage != nullptr) {
                // Read now: the variable may have been registered after this table was built.
                const UINT registered = *entry->registeredMessage;
                if (registered != 0 && registered == message) return entry->thunk;
            } else if (entry->message == message) {
                return entry->thunk;
            }
        }
    }
    return nullptr;
}

}  // namespace zplat

const zplat::MessageMap* CWnd::GetThisMessageMap() {
    using ThisClass = CWnd;
    // clang-format off
    static const zplat::MessageMapEntry kEntries[] = {
        ON_WM_TIMER()
        ON_WM_CLOSE()
        ON_WM_DESTROY()
        ON_WM_SIZE()
        {0, nullptr, nullptr},
    };
    // clang-format on
    static const zplat::MessageMap kMap = {nullptr, kEntries};
    return &kMap;
}

const zplat::MessageMap* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

CWnd::~CWnd() {
    zplat::detail::ReleaseWindowObject(*this);
}

BOOL CWnd::CreateTargetWindow(CWnd* pParentWnd, LPCSTR) {
    if (m_hWnd != nullptr) return FALSE;
    if (zplat::detail::CreateWindowEntry(*this, pParentWnd) == nullptr) return FALSE;
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    return ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::GetParent() const {
    return zplat::detail::ParentObject(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return zplat::detail::WindowObject(hWnd);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (zplat::MessageHandlerThunk thunk = zplat::FindMessageHandler(GetMessageMap(), message))
        return thunk(this, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const std::optional<zplat::detail::CurrentMessage> current = zplat::detail::MessageBeingHandled();
    if (!current) return 0;
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
