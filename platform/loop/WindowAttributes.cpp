// A window's place, styles, id and text, kept with its entry in the window table.
#include "platform/loop/detail/WindowAttributes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/loop/WindowFunctions.h"
#include "platform/loop/WindowStyles.h"
#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {
namespace {

// Gives a copy made under the mutex, so the caller can read it unlocked and all its values belong
// to one moment; empty when the handle is not in the table.
std::optional<WindowAttributes> AttributesOf(HWND hwnd) {
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hwnd);
    if (record == nullptr) return std::nullopt;
    return record->attributes;
}

}  // namespace

// Takes the mutex itself, as do the two functions below, so none of them may be called with it
// held. The text is copied into the record, and the caller's buffer is not needed afterwards.
bool StoreWindowText(HWND hwnd, LPCSTR text) {
    std::lock_guard<std::mutex> lock(State().mutex);
    WindowRecord* record = FindWindowLocked(hwnd);
    if (record == nullptr) return false;
    record->attributes.text = text != nullptr ? text : "";
    return true;
}

LRESULT CopyWindowText(HWND hwnd, LPSTR buffer, WPARAM size) {
    if (buffer == nullptr || size == 0) return 0;
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hwnd);
    // The caller still gets a valid, empty string when the window is gone.
    if (record == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    const std::string& text = record->attributes.text;
    // size counts the zero byte, so "hello" with size 4 gives "hel" and the result 3. size - 1
    // cannot wrap, because 0 was turned away above.
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT WindowTextLength(HWND hwnd) {
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hwnd);
    return record != nullptr ? static_cast<LRESULT>(record->attributes.text.size()) : 0;
}

}  // namespace zplat::detail

using zplat::detail::FindWindowLocked;
using zplat::detail::State;
using zplat::detail::WindowRecord;

// Place and visibility change together under the mutex, so no other thread sees half of the
// change. WM_SIZE goes out only after the mutex is released, because SendMessageA takes it again
// and the handler may call back into these functions. A window already being destroyed is refused.
BOOL SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
    bool sizeChanged = false;
    RECT rect{};
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        WindowRecord* record = FindWindowLocked(hWnd);
        if (record == nullptr || record->destroying) return FALSE;
        RECT& place = record->attributes.rect;
        // Width and height must be worked out before left and top change, as they come from the
        // old edges. With SWP_NOSIZE, a place of (10, 10, 110, 60) moved to (30, 40) becomes (30,
        // 40, 130, 90).
        const LONG width = (uFlags & SWP_NOSIZE) ? place.right - place.left : std::max(cx, 0);
        const LONG height = (uFlags & SWP_NOSIZE) ? place.bottom - place.top : std::max(cy, 0);
        // Compared before the new edges are stored; a mere move or an unchanged size sends
        // nothing.
        sizeChanged = width != place.right - place.left || height != place.bottom - place.top;
        if (!(uFlags & SWP_NOMOVE)) {
            place.left = X;
            place.top = Y;
        }
        place.right = place.left + width;
        place.bottom = place.top + height;
        if (uFlags & SWP_SHOWWINDOW) record->attributes.style |= WS_VISIBLE;
        // Comes second, so hiding wins when both flags are given.
        if (uFlags & SWP_HIDEWINDOW) record->attributes.style &= ~WS_VISIBLE;
        // Copied for the message below, as the record may change or go once the mutex is released.
        rect = place;
    }
    if (sizeChanged)
        SendMessageA(
            hWnd, WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (lpRect == nullptr) return FALSE;
    const std::optional<zplat::detail::WindowAttributes> attributes = zplat::detail::AttributesOf(hWnd);
    if (!attributes) return FALSE;
    *lpRect = {0, 0, attributes->rect.right - attributes->rect.left,
               attributes->rect.bottom - attributes->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (lpRect == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hWnd);
    if (record == nullptr) return FALSE;
    // Worked on as a copy, so the stored place stays relative to the parent. The mutex is held for
    // the whole walk, which keeps the chain of parents from changing under it.
    RECT rect = record->attributes.rect;
    // A child sits in its parent's client area; a pop-up has its own place on the screen.
    for (const WindowRecord* parent = (record->attributes.style & WS_CHILD) ? FindWindowLocked(record->parent)
                                                                            : nullptr;
         parent != nullptr;
         parent = (parent->attributes.style & WS_CHILD) ? FindWindowLocked(parent->parent) : nullptr) {
        // Both edges shift by the parent's left, and below both by its top, so the size stays the
        // same. A child at (10, 20) inside a child at (5, 5) of a pop-up at (100, 100) ends up at
        // (115, 125).
        rect.left += parent->attributes.rect.left;
        rect.right += parent->attributes.rect.left;
        rect.top += parent->attributes.rect.top;
        rect.bottom += parent->attributes.rect.top;
    }
    *lpRect = rect;
    return TRUE;
}

// Only the style bit changes here and no message is sent. Other commands leave the bit alone but
// still report it.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    std::lock_guard<std::mutex> lock(State().mutex);
    WindowRecord* record = FindWindowLocked(hWnd);
    if (record == nullptr) return FALSE;
    DWORD& style = record->attributes.style;
    // Read before the change, since style refers to the record itself.
    const BOOL wasVisible = (style & WS_VISIBLE) ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE)
        style &= ~WS_VISIBLE;
    else if (nCmdShow == SW_SHOW || nCmdShow == SW_SHOWNORMAL)
        style |= WS_VISIBLE;
    return wasVisible;
}

// Climbs from the window through its parents and stops with FALSE at the first one hidden. The
// climb ends at a window without WS_CHILD, or where the parent is not in the table.
BOOL IsWindowVisible(HWND hWnd) {
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hWnd);
    if (record == nullptr) return FALSE;
    // A child shows only inside a parent that shows; a pop-up shows on its own.
    for (; record != nullptr;
         record = (record->attributes.style & WS_CHILD) ? FindWindowLocked(record->parent) : nullptr)
        if (!(record->attributes.style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!IsWindow(hWnd)) return FALSE;
    // The window procedure decides the result, so a window that handles WM_SETTEXT itself may keep
    // its text elsewhere or refuse it.
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    // Leaves an empty string when no procedure fills the buffer, as for an invalid handle, where
    // SendMessageA gives 0 without touching it.
    lpString[0] = '\0';
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// Looks at direct children only, not at their children in turn.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hDlg);
    if (record == nullptr) return nullptr;
    for (HWND child : record->children) {
        const WindowRecord* childRecord = FindWindowLocked(child);
        if (childRecord != nullptr && childRecord->attributes.id == static_cast<UINT>(nIDDlgItem))
            return child;
    }
    return nullptr;
}

// A result of 0 can mean an invalid handle as well as a control whose id is 0.
int GetDlgCtrlID(HWND hWnd) {
    const std::optional<zplat::detail::WindowAttributes> attributes = zplat::detail::AttributesOf(hWnd);
    return attributes ? static_cast<int>(attributes->id) : 0;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) {
    const std::optional<zplat::detail::WindowAttributes> attributes = zplat::detail::AttributesOf(hWnd);
    if (!attributes) return 0;
    switch (nIndex) {
        case GWL_STYLE:
            return static_cast<LONG>(attributes->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(attributes->exStyle);
        case GWL_ID:
            return static_cast<LONG>(attributes->id);
        default:
            return 0;
    }
}
