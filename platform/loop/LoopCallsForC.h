// The loop for hosts written in C (zarn/zarn_com.h declares the same functions): the main loop,
// a pass, a loop until a condition or a time, and a plain window whose messages go to a C
// function. C++ hosts have the same in MessageLoop.h and CWnd.h. Where the C++ form throws
// std::bad_alloc, these give a failure instead; an exception that a C++ window's handler throws
// goes on.
#pragma once

#include "platform/core/WinTypes.h"

// A host window's procedure: its messages with the context it was made with.
using ZARN_WINDOWPROC = LRESULT (*)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pContext);

extern "C" {
// zplat::RunMessageLoop: until a quit reaches it; the quit's code, or -1 when memory ran out.
int ZarnRunMessageLoop();
// zplat::EndMessageLoop.
void ZarnEndMessageLoop(int nExitCode);
// zplat::PumpMessages: TRUE when it handled anything (FALSE when memory ran out).
BOOL ZarnPumpMessages();
// zplat::RunUntil with pfnDone(pContext) as the condition and a timeout in milliseconds on the
// loop's clock: pfnDone's last answer, FALSE for a null pfnDone (the loop runs for the time
// given) or when memory ran out.
BOOL ZarnRunUntil(BOOL (*pfnDone)(void* pContext), void* pContext, DWORD dwTimeoutMs);
// A window of the calling thread whose every message, WM_CREATE first and WM_NCDESTROY last, goes
// to pfnWindowProc with pContext, or to DefWindowProcA when it is null; lpszName is its text. A
// parent must be a window of the calling thread, which then destroys this one with itself (a
// child, WS_CHILD); null makes a top-level window. Null when the parent is not such a window,
// the procedure answered WM_CREATE with -1, or memory ran out. The window's object is freed after
// WM_NCDESTROY.
HWND ZarnCreateWindow(HWND hWndParent, LPCSTR lpszName, ZARN_WINDOWPROC pfnWindowProc, void* pContext);
}  // extern "C"
