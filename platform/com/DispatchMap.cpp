/*
 * Searches a chain of dispatch maps for the first entry that passes a test. The DISPID lookup and
 * the name lookup each hand their test to one shared walk. Derived entries therefore hide base
 * ones the same way in both.
 */
#include "platform/com/DispatchMap.h"

namespace zplat {

namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNameAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

template <class Match>
const DispatchMapEntry* FindEntry(const DispatchMap* map, Match match) {
    // A null name ends one table and the walk moves to the base map; a null base function ends the
    // chain.
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const DispatchMapEntry* p = map->entries; p != nullptr && p->lpszName != nullptr; ++p) {
            if (match(*p)) return p;
        }
    }
    return nullptr;
}

}  // namespace

const DispatchMapEntry* SearchDispatchEntry(const DispatchMap* map, DISPID dispid) {
    return FindEntry(map, [dispid](const DispatchMapEntry& e) { return e.dispid == dispid; });
}

const DispatchMapEntry* FindDispatchEntryByName(const DispatchMap* map, std::string_view name) {
    return FindEntry(map, [name](const DispatchMapEntry& e) { return SameNameAnyCase(e.lpszName, name); });
}

}  // namespace zplat
