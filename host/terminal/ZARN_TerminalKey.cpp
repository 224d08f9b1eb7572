/*
 * Bytes read from a terminal become keys here, and a key becomes a number for a posted message or
 * a name for display. Feed walks the bytes once, makes keys of plain ones itself and hands the
 * final byte and parameter of an escape sequence to SequenceKey. The decoder's only state is the
 * tail of an unfinished sequence, so the reads of one terminal must go to the same decoder in the
 * order they came. Packed and Unpacked are inverses and have to change together.
 */
#include "host/terminal/ZARN_TerminalKey.h"

namespace {

constexpr char kEscape = '\x1b';

struct Named {
    EZARN_TerminalKey eKey;
    const char* pszName;
};
// Char has no row because Name answers it before the search. A key added to the enum without a row
// here is named "?".
constexpr Named kNames[] = {
    {EZARN_TerminalKey::Enter, "Enter"},
    {EZARN_TerminalKey::Escape, "Esc"},
    {EZARN_TerminalKey::Tab, "Tab"},
    {EZARN_TerminalKey::BackTab, "Shift-Tab"},
    {EZARN_TerminalKey::Backspace, "Backspace"},
    {EZARN_TerminalKey::Up, "Up"},
    {EZARN_TerminalKey::Down, "Down"},
    {EZARN_TerminalKey::Left, "Left"},
    {EZARN_TerminalKey::Right, "Right"},
    {EZARN_TerminalKey::PageUp, "PgUp"},
    {EZARN_TerminalKey::PageDown, "PgDn"},
    {EZARN_TerminalKey::Home, "Home"},
    {EZARN_TerminalKey::End, "End"},
    {EZARN_TerminalKey::Delete, "Delete"},
};

ZARN_TerminalKey Special(EZARN_TerminalKey eKey) {
    return ZARN_TerminalKey{eKey, 0};
}

// The key of a complete CSI ("ESC [") or SS3 ("ESC O") sequence's final byte and parameter.
bool SequenceKey(char chFinal, std::string_view parameter, ZARN_TerminalKey& rKey) {
    // The letters decide alone, whatever the parameter says: "ESC [ 1;5 A" is still Up, its
    // modifier dropped.
    switch (chFinal) {
        case 'A':
            rKey = Special(EZARN_TerminalKey::Up);
            return true;
        case 'B':
            rKey = Special(EZARN_TerminalKey::Down);
            return true;
        case 'C':
            rKey = Special(EZARN_TerminalKey::Right);
            return true;
        case 'D':
            rKey = Special(EZARN_TerminalKey::Left);
            return true;
        case 'H':
            rKey = Special(EZARN_TerminalKey::Home);
            return true;
        case 'F':
            rKey = Special(EZARN_TerminalKey::End);
            return true;
        case 'Z':
            rKey = Special(EZARN_TerminalKey::BackTab);
            return true;
        case '~':
            break;
        default:
            return false;
    }
    // Keeps what stands before the first ';', so "3;5" is read as "3", Delete. Without a ';' find
    // gives npos and substr takes the whole parameter.
    const std::string_view number = parameter.substr(0, parameter.find(';'));
    if (number == "1" || number == "7")
        rKey = Special(EZARN_TerminalKey::Home);
    else if (number == "3")
        rKey = Special(EZARN_TerminalKey::Delete);
    else if (number == "4" || number == "8")
        rKey = Special(EZARN_TerminalKey::End);
    else if (number == "5")
        rKey = Special(EZARN_TerminalKey::PageUp);
    else if (number == "6")
        rKey = Special(EZARN_TerminalKey::PageDown);
    else
        return false;
    return true;
}

}  // namespace

WPARAM ZARN_TerminalKey::Packed() const {
    // The kind sits above the low byte and the character in it: 'r' packs to 0x72, Up (6) to
    // 0x600. Going through unsigned char keeps a negative char from spreading its sign over the
    // kind's bits.
    return (static_cast<WPARAM>(eKey) << 8) | static_cast<unsigned char>(ch);
}

ZARN_TerminalKey ZARN_TerminalKey::Unpacked(WPARAM wParam) {
    return ZARN_TerminalKey{static_cast<EZARN_TerminalKey>(wParam >> 8), static_cast<char>(wParam & 0xFF)};
}

std::string ZARN_TerminalKey::Name() const {
    if (eKey == EZARN_TerminalKey::Char) return ch == ' ' ? std::string("Space") : std::string(1, ch);
    for (const Named& named : kNames)
        if (named.eKey == eKey) return named.pszName;
    return "?";
}

std::vector<ZARN_TerminalKey> CZARN_TerminalKeyDecoder::Feed(std::string_view bytes) {
    std::string buffer = std::move(m_pending);
    // A moved-from string may hold anything, so it is emptied explicitly before new bytes are
    // judged.
    m_pending.clear();
    buffer.append(bytes);
    std::vector<ZARN_TerminalKey> keys;
    std::size_t i = 0;
    while (i < buffer.size()) {
        const char ch = buffer[i];
        if (ch != kEscape) {
            ++i;
            if (ch == '\r' || ch == '\n')
                keys.push_back(Special(EZARN_TerminalKey::Enter));
            else if (ch == '\t')
                keys.push_back(Special(EZARN_TerminalKey::Tab));
            else if (ch == '\x7f' || ch == '\b')
                keys.push_back(Special(EZARN_TerminalKey::Backspace));
            else if (ch >= 0x20 && ch <= 0x7e)
                keys.push_back(ZARN_TerminalKey{EZARN_TerminalKey::Char, ch});
            continue;
        }
        if (i + 1 == buffer.size()) {  // a lone Escape ends what came
            keys.push_back(Special(EZARN_TerminalKey::Escape));
            ++i;
            continue;
        }
        const char chIntro = buffer[i + 1];
        if (chIntro != '[' && chIntro != 'O') {  // Escape, then a key of its own
            keys.push_back(Special(EZARN_TerminalKey::Escape));
            // Steps over the Escape alone; the next byte gets its own turn. ESC ESC [ A thus gives
            // Escape, then Up.
            ++i;
            continue;
        }
        // The parameter bytes, then one final byte from 0x40 to 0x7E.
        std::size_t nEnd = i + 2;
        while (nEnd < buffer.size() && buffer[nEnd] >= 0x20 && buffer[nEnd] <= 0x3f) ++nEnd;
        if (nEnd == buffer.size()) {  // the rest comes with the next read
            // Kept from its Escape on, so the next call parses the sequence from the start: "ESC [
            // 5" now and "~" later give one PgUp.
            m_pending = buffer.substr(i);
            break;
        }
        ZARN_TerminalKey key;
        if (SequenceKey(buffer[nEnd], std::string_view(buffer).substr(i + 2, nEnd - i - 2), key))
            keys.push_back(key);
        // Moves past the final byte even when the sequence is unknown, or its bytes would come out
        // as typed characters.
        i = nEnd + 1;
    }
    return keys;
}
