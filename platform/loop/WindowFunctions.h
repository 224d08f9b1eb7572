// The window functions the system calls by handle. An invalid or destroyed handle does nothing:
// SendMessageA gives 0, the others FALSE or 0. Any thread may call them; the window procedure
// always runs on the window's owner thread (see MessageLoop.h for when). Those that hosts call
// have C linkage, for hosts written in C too (zarn/zarn_com.h).
#pragma once

#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/loop/WindowMessages.h"

extern "C" {
// The window procedure's result: called at once on the owner thread, else by the owner's loop
// while the caller waits; 0 when the window goes first (MessageLoop.h, "Sending").
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the owner thread and returns at once. FALSE, and nothing queued, when
// the owner's queue already holds zplat::kPostedMessageLimit posted messages; once the owner has
// handled some, posts go through again.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
}  // extern "C"

namespace zplat {
// How many posted messages a thread's queue holds at most, for all its windows together.
inline constexpr UINT kPostedMessageLimit = 10000;
}  // namespace zplat

extern "C" {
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
// The default handling: WM_CLOSE destroys the window; WM_SYSCOMMAND with SC_CLOSE sends WM_CLOSE;
// WM_SETTEXT keeps the text (a null one as empty) and gives TRUE, WM_GETTEXT copies as much of it
// as fits with its zero byte into the wParam bytes at lParam and gives the bytes copied before the
// zero, WM_GETTEXTLENGTH gives its length; every other message gives 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
}  // extern "C"

// A window's place, styles, id and text (WindowAttributes.cpp). A window has no frame of its own:
// its client area is the whole window. Places are in pixels, a child's in its parent's client
// area; the stacking order is the creation order.

// Moves and sizes the window as the flags allow (SWP_NOMOVE, SWP_NOSIZE; a negative size counts as
// 0), shows or hides it (SWP_SHOWWINDOW, SWP_HIDEWINDOW), and sends it WM_SIZE (SIZE_RESTORED,
// the new client size) when its size changed. hWndInsertAfter is not looked at.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
// (0, 0, width, height).
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
// The window's place on the screen: a child's place plus its parent's, up to a window that is
// not a child (WS_CHILD), whose place is on the screen.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// SW_HIDE clears WS_VISIBLE, SW_SHOW and SW_SHOWNORMAL set it; gives whether it was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// WS_VISIBLE is set on the window and, for a child (WS_CHILD), on its parent, and so on up.
BOOL IsWindowVisible(HWND hWnd);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);               // sends WM_SETTEXT
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);  // sends WM_GETTEXT
int GetWindowTextLengthA(HWND hWnd);                           // sends WM_GETTEXTLENGTH
// The first child, in creation order, with that control id; null when there is none.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
// GWL_STYLE, GWL_EXSTYLE or GWL_ID; 0 for another index.
LONG GetWindowLongA(HWND hWnd, int nIndex);

namespace zplat {
// What the platform's own parts (the text renderer, message boxes) read of the window table,
// which no call of the system gives in this form.

// The window's children in creation order, the order they are drawn in; none for an invalid
// handle.
std::vector<HWND> ChildWindows(HWND hWnd);
// True for a window of the calling thread whose destruction has not begun (so false from its
// WM_DESTROY on, and for another thread's window).
bool IsLiveWindowOfThisThread(HWND hWnd);
// The window whose message the calling thread is handling now, in its innermost dispatch, as it
// was when the message came (the handler may have destroyed it since); null outside any handler.
HWND WindowBeingHandled();
}  // namespace zplat
