/*
 * Maps FLTK keys to the demo's command keys and back, with arrows matched by key code and the rest
 * by the text typed.
 */
#include "host/gui/ZARN_GuiKeys.h"

#include <FL/Enumerations.H>

std::optional<ZARN_DemoCommandKey> ZARN_GuiCommandKeyOf(int nFlKey, const char* pszText, int nState) {
    // Shift is not among these, so a capital letter still gets through as itself.
    if ((nState & (FL_CTRL | FL_ALT | FL_META)) != 0) return std::nullopt;
    switch (nFlKey) {
        case FL_Up:
            return ZARN_DemoCommandKey{EZARN_DemoKey::Up, 0};
        case FL_Down:
            return ZARN_DemoCommandKey{EZARN_DemoKey::Down, 0};
        case FL_Left:
            return ZARN_DemoCommandKey{EZARN_DemoKey::Left, 0};
        case FL_Right:
            return ZARN_DemoCommandKey{EZARN_DemoKey::Right, 0};
        default:
            break;
    }
    // One printable character typed (the keypad's too: FLTK gives its text).
    if (pszText == nullptr || pszText[0] < 0x20 || pszText[0] > 0x7e || pszText[1] != '\0')
        return std::nullopt;
    // Empty text fails the test above, as its first byte 0 is below 0x20; so does a character of
    // several UTF-8 bytes.
    return ZARN_DemoCommandKey{EZARN_DemoKey::Char, pszText[0]};
}

int ZARN_GuiShortcutOf(const ZARN_DemoCommandKey& key) {
    switch (key.eKey) {
        case EZARN_DemoKey::Up:
            return FL_Up;
        case EZARN_DemoKey::Down:
            return FL_Down;
        case EZARN_DemoKey::Left:
            return FL_Left;
        case EZARN_DemoKey::Right:
            return FL_Right;
        case EZARN_DemoKey::Char:
            break;
    }
    // Without the cast, a char above 0x7f would turn negative where char is signed.
    return static_cast<unsigned char>(key.ch);
}
