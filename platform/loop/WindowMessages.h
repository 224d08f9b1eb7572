// The window messages the system sends and handles, with their Win32 numbers, and the form of a
// timer procedure. Registered messages take numbers from 0xC000 up (RegisteredMessages.h).
#pragma once

#include "platform/core/WinTypes.h"

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;

// Called instead of the window procedure when its timer fires: (window, WM_TIMER, timer id,
// the clock's milliseconds truncated to 32 bits).
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Timer periods are clamped to this range: shorter ones are raised, longer ones lowered.
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;
