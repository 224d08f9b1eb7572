// The window functions the system calls by handle. An invalid or destroyed handle does nothing:
// SendMessageA gives 0, the others FALSE or 0. Any thread may call them; the window procedure
// always runs on the window's owner thread (see MessageLoop.h for when).
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/loop/WindowMessages.h"

// On the owner thread: calls the window procedure at once. From another thread: waits until the
// owner has handled it and gives its result, handling meanwhile what other threads send to the
// caller's own windows; 0 when the window goes before the owner handles it.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the owner thread and returns at once. FALSE, and nothing queued, when
// the owner's queue already holds zplat::kPostedMessageLimit posted messages.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

namespace zplat {
// How many posted messages a thread's queue holds at most, for all its windows together.
inline constexpr UINT kPostedMessageLimit = 10000;
}  // namespace zplat

// Starts or restarts the window's timer nIDEvent: it fires every uElapse ms (clamped to
// USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM) from now, as WM_TIMER or, when lpTimerFunc is set,
// as a call of lpTimerFunc. Non-zero on success (nIDEvent, or 1 for id 0).
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// Stops the timer; it delivers nothing more, even when it is already due. FALSE when there is none.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// TRUE from creation until destruction has finished (so also inside the window's WM_DESTROY and
// WM_NCDESTROY).
BOOL IsWindow(HWND hWnd);
// Destroys the window and its children; only its owner thread may. FALSE when the handle is
// invalid, the window is already being destroyed, or the caller is not the owner.
BOOL DestroyWindow(HWND hWnd);
// The default handling: WM_CLOSE destroys the window, every other message gives 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
