/*
 * Carries calls made by window handle to the thread that owns the window, looking the window up
 * under the shared mutex. A message sent to the caller's own window goes straight to its
 * procedure, one for another thread's window is handed over and waited for, and a posted one joins
 * the owner's queue. Posting and setting a timer also wake the owner, so that a sleeping loop
 * notices them. The default handling turns close and text messages into calls on the window table.
 */
#include "platform/loop/WindowFunctions.h"

#include "platform/loop/detail/LoopState.h"
#include "platform/loop/detail/MessageDispatch.h"
#include "platform/loop/detail/SentMessages.h"
#include "platform/loop/detail/TimerTable.h"
#include "platform/loop/detail/WindowAttributes.h"
#include "platform/loop/detail/WindowTable.h"

using zplat::detail::FindWindowLocked;
using zplat::detail::State;
using zplat::detail::WindowRecord;

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    zplat::detail::ThreadState& self = zplat::detail::ThisThread();
    std::unique_lock<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hWnd);
    if (record == nullptr || record->wnd == nullptr) return 0;
    if (record->owner.get() == &self) {
        CWnd* wnd = record->wnd;
        // The procedure must run unlocked: it may call the functions here, which take the same
        // mutex, and that mutex is not recursive.
        lock.unlock();
        return zplat::detail::DispatchToWindow(*wnd, Msg, wParam, lParam);
    }
    // A thread that has ended would never answer, and the sender would wait for ever.
    if (!record->owner->alive) return 0;
    // A reference of our own keeps the owner's state in being during the wait, when the mutex is
    // released at times and the window's record may go.
    const std::shared_ptr<zplat::detail::ThreadState> owner = record->owner;
    return zplat::detail::SendToOtherThread(lock, self, owner, hWnd, Msg, wParam, lParam);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    zplat::detail::LoopState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const WindowRecord* record = FindWindowLocked(hWnd);
    if (record == nullptr || record->destroying || !record->owner->alive) return FALSE;
    // A thread that does not pump must not make the process grow without bound.
    if (record->owner->posted.size() >= zplat::kPostedMessageLimit) return FALSE;
    record->owner->posted.push_back({hWnd, Msg, wParam, lParam, state.nextPostSeq++});
    zplat::detail::WakeLocked(*record->owner);
    return TRUE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    const zplat::TimePoint now = zplat::CurrentClock().Now();
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hWnd);
    if (record == nullptr || record->destroying || !record->owner->alive) return 0;
    zplat::detail::SetTimerLocked(*record->owner, hWnd, nIDEvent, zplat::detail::ClampedTimerPeriod(uElapse),
                                  now, lpTimerFunc);
    // A loop of the owner that sleeps until a later deadline must look again.
    zplat::detail::WakeLocked(*record->owner);
    return nIDEvent != 0 ? nIDEvent : 1;
}

// Unlike SetTimer, this also works while the window is being destroyed.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hWnd);
    if (record == nullptr) return FALSE;
    return zplat::detail::KillTimerLocked(*record->owner, hWnd, uIDEvent) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hWnd) {
    std::lock_guard<std::mutex> lock(State().mutex);
    return FindWindowLocked(hWnd) != nullptr ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hWnd) {
    return zplat::detail::DestroyWindowTree(hWnd);
}

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command, so 0xF061 still counts as SC_CLOSE
            // (0xF060). Sending WM_CLOSE, rather than destroying at once, lets the window's own
            // procedure handle it first.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_SETTEXT:
            return zplat::detail::StoreWindowText(hWnd, reinterpret_cast<LPCSTR>(lParam)) ? TRUE : FALSE;
        case WM_GETTEXT:
            return zplat::detail::CopyWindowText(hWnd, reinterpret_cast<LPSTR>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return zplat::detail::WindowTextLength(hWnd);
        default:
            return 0;
    }
}
