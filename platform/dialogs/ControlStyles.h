// The styles of dialogs and of their controls, with their Win32 values. The window styles
// (WS_...) are in platform/loop/WindowStyles.h.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/loop/WindowStyles.h"

// Dialogs.
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;

// Edits.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_WANTRETURN = 0x1000;  // Enter in a multi-line edit breaks the line

// Combo boxes. Every combo box here is a drop-down with an edit field.
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;  // entries are kept in alphabetical order

// List views. Every list view here shows the report view.
inline constexpr DWORD LVS_REPORT = 0x0001;
