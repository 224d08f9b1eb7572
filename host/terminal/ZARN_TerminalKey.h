// The keys of the terminal front end: what the bytes a terminal sends for a key mean, read
// without waiting (escape sequences come whole from a terminal), and a key as one number for a
// posted message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

enum class EZARN_TerminalKey {
    Char,  // a printable character (ASCII 0x20-0x7E)
    Enter,
    Escape,
    Tab,
    BackTab,  // Shift-Tab
    Backspace,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Delete,
};

struct ZARN_TerminalKey {
    EZARN_TerminalKey eKey = EZARN_TerminalKey::Char;
    char ch = 0;  // for Char

    bool IsChar(char c) const { return eKey == EZARN_TerminalKey::Char && ch == c; }
    bool operator==(const ZARN_TerminalKey&) const = default;

    // One number for wParam, and back.
    WPARAM Packed() const;
    static ZARN_TerminalKey Unpacked(WPARAM wParam);
    // "r", "Enter", "Up", ...: for help lines and test messages.
    std::string Name() const;
};

// Turns what the terminal sends into keys. A sequence cut off at the end of one read is kept for
// the next; an Escape byte that ends a read is the Escape key. Control bytes and sequences it does
// not know, and bytes from 0x80 up, are dropped.
class CZARN_TerminalKeyDecoder {
public:
    std::vector<ZARN_TerminalKey> Feed(std::string_view bytes);

private:
    std::string m_pending;
};
