// The system's message boxes. Each one is modal: it runs a nested loop on the calling thread
// until the presenter brings the answer, and returns the identifier of the button pressed.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/dialogs/MessageBoxStyles.h"

// The application's box, with an empty caption. Its owner is the window whose message the calling
// thread is handling (none outside any handler), so the box ends when that window is destroyed
// while it is open. nIDHelp is accepted and unused.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
