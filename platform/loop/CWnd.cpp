/*
 * Routes window messages to C++ objects through message maps and wraps the window calls as methods
 * on m_hWnd. WindowProc looks for a handler along the object's chain of maps and otherwise hands
 * the message to DefWindowProc. That passes it to the object whose window was taken over by
 * SubclassWindow, if there is one, or else to the system's default. An object holds one window at
 * a time, so creating and subclassing both refuse an object that already has one.
 */
#include "platform/loop/CWnd.h"

#include <vector>

#include "platform/loop/WindowStyles.h"
#include "platform/loop/detail/MessageDispatch.h"
#include "platform/loop/detail/WindowTable.h"

namespace zplat {

namespace {

// A WM_COMMAND or WM_NOTIFY entry takes only the notification code and control id it names.
bool MatchesControl(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the notification code in its high word and the control id in its low word:
    // 0x000103E9 is code 1 from control 1001. The entry's id is cut to a word as well, so an id of
    // -1 compares as 0xFFFF.
    if (message == WM_COMMAND)
        return entry.controlCode == HIWORD(static_cast<DWORD>(wParam)) &&
               static_cast<WORD>(entry.controlId) == LOWORD(static_cast<DWORD>(wParam));
    // Everything but WM_COMMAND is read as a notification whose lParam points to an NMHDR, so
    // control entries must be for messages of that shape. A null lParam matches nothing.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return header != nullptr && entry.controlCode == header->code &&
           static_cast<UINT_PTR>(entry.controlId) == header->idFrom;
}

}  // namespace

// Walks from the given map to its bases, and through each table in order up to the entry with a
// null thunk. The first match wins, so a derived class's entry hides its base's entry for the same
// message.
MessageHandlerThunk FindMessageHandler(const MessageMap* map, UINT message, WPARAM wParam, LPARAM lParam) {
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->thunk != nullptr; ++entry) {
            if (entry->oleVerbName != 0) continue;
            if (entry->forControl) {
                if (entry->message == message && MatchesControl(*entry, message, wParam, lParam))
                    return entry->thunk;
            } else if (entry->registeredMessage != nullptr) {
                // Read now: the variable may have been registered after this table was built.
                const UINT registered = *entry->registeredMessage;
                // Zero means that nothing is registered yet; without this test, message 0 would
                // match such an entry.
                if (registered != 0 && registered == message) return entry->thunk;
            } else if (entry->message == message) {
                return entry->thunk;
            }
        }
    }
    return nullptr;
}

}  // namespace zplat

// This map has a null base, which ends the walk in FindMessageHandler. The tables are static, so
// the returned pointer stays valid after the call.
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

// The string argument is ignored and, unlike in CreateEx, no WM_SIZE follows WM_CREATE.
BOOL CWnd::CreateTargetWindow(CWnd* pParentWnd, LPCSTR) {
    if (m_hWnd != nullptr) return FALSE;
    // A link left from an earlier subclassing would send this window's unhandled messages to the
    // old object, so it is cleared before WM_CREATE goes out.
    m_pSuperWnd = nullptr;
    if (zplat::detail::CreateWindowEntry(*this, pParentWnd) == nullptr) return FALSE;
    // A handler refuses the creation by returning -1; the window exists by then and has to be
    // destroyed.
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                    UINT nID) {
    if (m_hWnd != nullptr) return FALSE;
    m_pSuperWnd = nullptr;
    zplat::detail::WindowAttributes attributes;
    attributes.rect = rect;
    attributes.style = dwStyle;
    attributes.exStyle = dwExStyle;
    attributes.id = nID;
    attributes.text = lpszWindowName != nullptr ? lpszWindowName : "";
    if (zplat::detail::CreateWindowEntry(*this, pParentWnd, std::move(attributes)) == nullptr) return FALSE;
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The size travels as two 16-bit halves of lParam: a rect of {10, 10, 110, 60} gives 100 in
    // the low word and 50 in the high word.
    SendMessage(
        WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
    // A WM_SIZE handler may have destroyed the window, so success depends on the handle as it is
    // now.
    return m_hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (m_hWnd != nullptr || hWnd == nullptr) return FALSE;
    // The window must already be bound to an object: that one becomes m_pSuperWnd and gets the
    // messages this object leaves unhandled. The fields are set only after the rebinding has
    // worked, so a failure leaves this object without a window.
    CWnd* previous = zplat::detail::RebindWindowObject(hWnd, *this);
    if (previous == nullptr) return FALSE;
    m_hWnd = hWnd;
    m_pSuperWnd = previous;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    // A window this object created itself has no m_pSuperWnd to go back to, so the result is null
    // for it.
    if (m_hWnd == nullptr || m_pSuperWnd == nullptr) return nullptr;
    const HWND hWnd = m_hWnd;
    if (zplat::detail::RebindWindowObject(hWnd, *m_pSuperWnd) != this) return nullptr;
    m_hWnd = nullptr;
    m_pSuperWnd = nullptr;
    return hWnd;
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

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx,
                          cy, nFlags);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    // When the call fails, the caller gets an empty rectangle instead of whatever its variable
    // held before.
    if (lpRect != nullptr && !::GetClientRect(m_hWnd, lpRect)) *lpRect = {0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    if (lpRect != nullptr && !::GetWindowRect(m_hWnd, lpRect)) *lpRect = {0, 0, 0, 0};
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    ::SetWindowTextA(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    const int nLength = GetWindowTextLength();
    // One byte more than the length leaves room for the terminating zero: 5 characters need a
    // buffer of 6. The count actually copied then sets the string's length.
    std::vector<char> buffer(static_cast<std::size_t>(nLength) + 1, '\0');
    const int nCopied = ::GetWindowTextA(m_hWnd, buffer.data(), nLength + 1);
    rString = CString(buffer.data(), nCopied);
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthA(m_hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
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

IMPLEMENT_DYNAMIC(CWnd, CObject)

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A match ends the routing, so default handling follows only if the handler asks for it, for
    // example through Default.
    if (zplat::MessageHandlerThunk thunk =
            zplat::FindMessageHandler(GetMessageMap(), message, wParam, lParam))
        return thunk(this, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

// Calling the earlier object's WindowProc gives its own map a turn. With several subclassings the
// message passes from object to object until one has no m_pSuperWnd.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The object the window came from goes only when its window has (and this one's m_hWnd is
    // null by then), so a binding that still holds is safe to follow.
    if (m_pSuperWnd != nullptr && m_hWnd != nullptr) return m_pSuperWnd->WindowProc(message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const std::optional<zplat::detail::CurrentMessage> current = zplat::detail::MessageBeingHandled();
    // With no message being handled there is nothing to pass on, and the result is 0.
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
// The arguments are dropped because Default takes the message from MessageBeingHandled, so a
// derived handler that passes other sizes up does not change what the default sees.
void CWnd::OnSize(UINT, int, int) {
    Default();
}
