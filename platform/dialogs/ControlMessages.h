// The messages the system sends to controls, with their Win32 numbers, and the structures they
// carry.
#pragma once

#include "platform/core/WinTypes.h"

// Buttons. BM_SETCHECK with BST_CHECKED on an automatic radio button clears the others of its group.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// Combo boxes: lParam carries the text of CB_ADDSTRING and the buffer of CB_GETLBTEXT (which takes
// the text and its zero byte); wParam the index.
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr LRESULT CB_ERR = -1;

// List views in report view.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;  // lParam: LVITEMA*; gives the row's index or -1
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;  // wParam: the column; lParam: LVCOLUMNA*
inline constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;   // wParam: the row; lParam: LVITEMA*
inline constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;   // wParam: the row; lParam: LVITEMA*

inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;

struct LVCOLUMNA {
    UINT mask;
    int fmt;  // LVCFMT_...
    int cx;   // width in pixels
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
};
using LVCOLUMN = LVCOLUMNA;

struct LVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;  // the column
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;  // the buffer's size for LVM_GETITEMTEXTA, zero byte included
    int iImage;
    LPARAM lParam;
};
using LVITEM = LVITEMA;
