// Fixed-width types with the names and widths the system's code is written against.
// LONG stays 32-bit on 64-bit Linux; integers that carry an address are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A window handle names a window in the process's window table. Handles are never reused,
// so a handle of a destroyed window stays invalid for the rest of the process.
struct HWND__;
using HWND = HWND__*;

// A loaded module (a shared library of the process, or the program itself): the handle the
// loader gave it. HINSTANCE and HMODULE name the same thing, as on Windows.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

// Opaque iteration cursor of the collection classes.
struct __POSITION;
using POSITION = __POSITION*;

inline constexpr WORD LOWORD(DWORD v) {
    return static_cast<WORD>(v & 0xFFFFu);
}
inline constexpr WORD HIWORD(DWORD v) {
    return static_cast<WORD>((v >> 16) & 0xFFFFu);
}
inline constexpr BYTE LOBYTE(DWORD v) {
    return static_cast<BYTE>(v & 0xFFu);
}
inline constexpr DWORD MAKELONG(WORD low, WORD high) {
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
inline constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(MAKELONG(low, high));
}
inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(MAKELONG(low, high));
}

// Places and rectangles in pixels; a rectangle holds its left and top edges, not its right and
// bottom ones.
struct POINT {
    LONG x;
    LONG y;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// A width and a height in pixels.
struct SIZE {
    LONG cx;
    LONG cy;
};
