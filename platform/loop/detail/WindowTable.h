// The life of a window in the process's table: creation on the calling thread, destruction of a
// window with its children, and what happens when a window's object goes first.
#pragma once

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

// Enters wnd into the table, owned by the calling thread, and sets wnd.m_hWnd. Null when the
// parent is given but has no window (or its window is being destroyed).
HWND CreateWindowEntry(CWnd& wnd, CWnd* parent, WindowAttributes attributes = {});
// Makes wnd the object of an own window of the calling thread that is not being destroyed, and
// gives the object it had; null (and nothing changed) otherwise. wnd.m_hWnd is left to the caller.
CWnd* RebindWindowObject(HWND hwnd, CWnd& wnd);
// WM_DESTROY to the window, then to each child before its own children, the whole tree still in
// the table; then, children first, WM_NCDESTROY, after which each window leaves the table. Only
// its owner thread may.
BOOL DestroyWindowTree(HWND hwnd);
// From the object's destructor: destroys its window, or lets go of it when it cannot.
void ReleaseWindowObject(CWnd& wnd);

CWnd* WindowObject(HWND hwnd);
CWnd* ParentObject(HWND hwnd);

}  // namespace zplat::detail
