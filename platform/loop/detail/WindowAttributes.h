// The default handling of a window's text, kept in its entry of the window table.
#pragma once

#include "platform/core/WinTypes.h"

namespace zplat::detail {

bool StoreWindowText(HWND hwnd, LPCSTR text);
// As WM_GETTEXT: at most size - 1 bytes and a zero; 0 for a null buffer or size.
LRESULT CopyWindowText(HWND hwnd, LPSTR buffer, WPARAM size);
LRESULT WindowTextLength(HWND hwnd);

}  // namespace zplat::detail
