/*
 * Looks up verb entries along a chain of message maps, by name id or by position, and runs one
 * through its thunk.
 */
#include "platform/com/OleVerbMap.h"

namespace zplat {

namespace {

template <class Match>
const MessageMapEntry* FindVerb(const MessageMap* map, Match match) {
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->thunk != nullptr; ++entry) {
            // The zero test comes first, so a counting match skips entries that are not verbs.
            if (entry->oleVerbName != 0 && match(*entry)) return entry;
        }
    }
    return nullptr;
}

}  // namespace

const MessageMapEntry* FindOleVerbByName(const MessageMap* map, UINT nNameId) {
    return FindVerb(map, [nNameId](const MessageMapEntry& entry) { return entry.oleVerbName == nNameId; });
}

const MessageMapEntry* FindOleVerbByIndex(const MessageMap* map, LONG nIndex) {
    LONG nSeen = 0;
    // For nIndex 2 the first verb counts 1 and fails, the second matches; zero or less matches
    // nothing.
    return FindVerb(map, [&nSeen, nIndex](const MessageMapEntry&) { return ++nSeen == nIndex; });
}

BOOL RunOleVerb(const MessageMapEntry& entry, CWnd* pWnd, LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect) {
    const OleVerbCall call{lpMsg, hWndParent, lpRect};
    // The thunk casts lParam back to this OleVerbCall, which lives on the stack until the member
    // returns.
    return entry.thunk(pWnd, 0, reinterpret_cast<LPARAM>(&call)) != 0 ? TRUE : FALSE;
}

const char* OleVerbNameText(UINT nNameId) {
    return nNameId == AFX_IDS_VERB_PROPERTIES ? "&Properties" : nullptr;
}

}  // namespace zplat
