// The window messages the system sends and handles, with their Win32 numbers, and the form of a
// timer procedure. Registered messages take numbers from 0xC000 up (RegisteredMessages.h).
#pragma once

#include "platform/core/WinTypes.h"

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE's wParam for a window that is neither minimised nor maximised.
inline constexpr UINT SIZE_RESTORED = 0;
// WM_SYSCOMMAND's wParam for the close box.
inline constexpr UINT SC_CLOSE = 0xF060;

// What every WM_NOTIFY's lParam points to, at the start of a control's larger notification.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Called instead of the window procedure when its timer fires: (window, WM_TIMER, timer id,
// the clock's milliseconds truncated to 32 bits).
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Timer periods are clamped to this range: shorter ones are raised, longer ones lowered.
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;
