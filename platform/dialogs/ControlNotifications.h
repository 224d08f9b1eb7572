// What controls tell their parent, with the Win32 codes, and the message-map entries that take
// them. Buttons, edits and combo boxes send WM_COMMAND (code in the high word of wParam, the
// control's id in the low word, its window in lParam); list views send WM_NOTIFY.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/loop/MessageMap.h"
#include "platform/loop/WindowMessages.h"

inline constexpr WORD BN_CLICKED = 0;

inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;  // after the user changed the edit field's text
inline constexpr WORD CBN_EDITUPDATE = 6;  // the same, just before
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;  // after the text changed
inline constexpr WORD EN_UPDATE = 0x0400;  // the same, just before

inline constexpr UINT NM_RCLICK = 0U - 5U;
inline constexpr UINT NM_SETFOCUS = 0U - 7U;
inline constexpr UINT NM_KILLFOCUS = 0U - 8U;

// NM_RCLICK from a list view: the row under the pointer (-1 outside the rows), its column and
// where the pointer was, in the list's client area.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// Each takes void OnX().
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
