// Registered window messages: numbers that every module and host of the process agree on
// because they register the same text. C linkage: hosts written in C call it too
// (zarn/zarn_com.h).
#pragma once

#include "platform/core/WinTypes.h"

// The same text always gives the same number, whatever the case of its letters (ASCII and the
// other letters of the Windows-1252 code page; other bytes match only themselves); a new text
// gets the next number from 0xC000 up. Null or empty text, or a new text once the numbers up to
// 0xFFFF are used up, gives 0. Process-wide and thread-safe, usable from static initialisers.
extern "C" UINT RegisterWindowMessageA(LPCSTR lpString);
