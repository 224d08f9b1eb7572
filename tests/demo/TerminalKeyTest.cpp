// What the terminal sends for its keys, read into keys: characters, control keys, escape
// sequences whole or cut between two reads, a lone Escape, and what is dropped.
#include <gmock/gmock.h>

#include "host/terminal/ZARN_TerminalKey.h"

namespace {

using K = EZARN_TerminalKey;

ZARN_TerminalKey Ch(char c) {
    return {K::Char, c};
}
// Keys that are not characters carry a zero character, so that two equal keys also compare equal
// in that field.
ZARN_TerminalKey Sp(K eKey) {
    return {eKey, 0};
}

// Keys are compared by name so that a failing test prints readable lists.
std::vector<std::string> Names(const std::vector<ZARN_TerminalKey>& keys) {
    std::vector<std::string> names;
    for (const ZARN_TerminalKey& key : keys) names.push_back(key.Name());
    return names;
}

TEST(TerminalKeys, BytesOfOneReadBecomeKeys) {
    const struct {
        const char* pszName;
        std::string bytes;
        std::vector<ZARN_TerminalKey> keys;
    } cases[] = {
        {"characters", "q1 +", {Ch('q'), Ch('1'), Ch(' '), Ch('+')}},
        {"Enter as CR or LF, Tab, Backspace as DEL or BS",
         "\r\n\t\x7f\b",
         {Sp(K::Enter), Sp(K::Enter), Sp(K::Tab), Sp(K::Backspace), Sp(K::Backspace)}},
        {"arrows, CSI and SS3",
         "\x1b[A\x1b[B\x1bOC\x1bOD",
         {Sp(K::Up), Sp(K::Down), Sp(K::Right), Sp(K::Left)}},
        {"Shift-Tab, Home, End",
         "\x1b[Z\x1b[H\x1b[F\x1b[1~\x1b[4~",
         {Sp(K::BackTab), Sp(K::Home), Sp(K::End), Sp(K::Home), Sp(K::End)}},
        {"pages and Delete", "\x1b[5~\x1b[6~\x1b[3~", {Sp(K::PageUp), Sp(K::PageDown), Sp(K::Delete)}},
        {"an arrow with a modifier is the arrow", "\x1b[1;2A", {Sp(K::Up)}},
        {"a lone Escape at the end", "r\x1b", {Ch('r'), Sp(K::Escape)}},
        {"Escape then a character (Alt)", "\x1bx", {Sp(K::Escape), Ch('x')}},
        {"two Escapes", "\x1b\x1b", {Sp(K::Escape), Sp(K::Escape)}},
        {"unknown sequences and control bytes are dropped",
         "\x1b[15~a\x01\x1b[Q\xc3\xa9z",
         {Ch('a'), Ch('z')}},
    };
    for (const auto& c : cases) {
        // A new decoder for each case, as an unfinished sequence kept from one would join the
        // bytes of the next.
        CZARN_TerminalKeyDecoder decoder;
        EXPECT_EQ(Names(decoder.Feed(c.bytes)), Names(c.keys)) << c.pszName;
    }
}

// All reads go to the same decoder, which holds the unfinished bytes between calls. Unlike a lone
// Escape, which is given out at the end of its read, Escape with '[' or 'O' after it waits for
// more.
TEST(TerminalKeys, ASequenceCutBetweenReadsIsKeptForTheNext) {
    CZARN_TerminalKeyDecoder decoder;
    EXPECT_EQ(Names(decoder.Feed("a\x1b[")), Names({Ch('a')}));
    // Parameters alone do not end a sequence, so there is still no key.
    EXPECT_EQ(Names(decoder.Feed("1;5")), Names({}));
    // 'C' completes the sequence begun two reads earlier. The modifier 1;5 is dropped, and 'b' is
    // an ordinary character again.
    EXPECT_EQ(Names(decoder.Feed("Cb")), Names({Sp(K::Right), Ch('b')}));
    EXPECT_EQ(Names(decoder.Feed("\x1bO")), Names({}));
    EXPECT_EQ(Names(decoder.Feed("A")), Names({Sp(K::Up)}));
}

// Packing must keep both the kind of key and its character. The blank and '~' are the two ends of
// the printable ASCII range.
TEST(TerminalKeys, AKeyGoesThroughAMessageParameterUnchanged) {
    for (const ZARN_TerminalKey& key :
         {Ch('q'), Ch('~'), Ch(' '), Sp(K::Escape), Sp(K::Delete), Sp(K::BackTab)}) {
        EXPECT_EQ(ZARN_TerminalKey::Unpacked(key.Packed()), key) << key.Name();
    }
}

}  // namespace
