// OLE verbs in a control's message map: ON_OLEVERB names a verb by the string id of its name and
// the member that carries it out. A container's DoVerb reaches it: the properties verb by its
// standard number, the class's own verbs by their place in the map (1 for the first).
//
//     BEGIN_MESSAGE_MAP(CMyCtrl, COleControl)
//         ON_OLEVERB(AFX_IDS_VERB_PROPERTIES, OnProperties)
//     END_MESSAGE_MAP()
#pragma once

#include <type_traits>

#include "platform/com/OleObject.h"
#include "platform/loop/MessageMap.h"

// The name of the standard properties verb ("&Properties"), a string of the platform.
inline constexpr UINT AFX_IDS_VERB_PROPERTIES = 0xF1F0;

namespace zplat {

// What a verb's member receives, through the entry's thunk.
struct OleVerbCall {
    LPMSG lpMsg;
    HWND hWndParent;
    LPCRECT lpRect;
};

// The entry of the verb named nNameId in map or its bases, most derived first; the entry of the
// nIndex-th verb (from 1, in map order, most derived class first); null when there is none.
const MessageMapEntry* FindOleVerbByName(const MessageMap* map, UINT nNameId);
const MessageMapEntry* FindOleVerbByIndex(const MessageMap* map, LONG nIndex);
// Carries out the verb of the entry on pWnd: the member's result.
BOOL RunOleVerb(const MessageMapEntry& entry, CWnd* pWnd, LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect);
// The text of a verb name of the platform ("&Properties"), or null.
const char* OleVerbNameText(UINT nNameId);

namespace detail {

template <auto Fn>
LRESULT OleVerbThunk(CWnd* pWnd, WPARAM, LPARAM lParam) {
    using C = HandlerClass<Fn>;
    static_assert(std::is_same_v<decltype(Fn), BOOL (C::*)(LPMSG, HWND, LPCRECT)>,
                  "a verb's member is BOOL OnX(LPMSG, HWND, LPCRECT)");
    const auto* pCall = reinterpret_cast<const OleVerbCall*>(lParam);
    return (static_cast<C*>(pWnd)->*Fn)(pCall->lpMsg, pCall->hWndParent, pCall->lpRect);
}

}  // namespace detail
}  // namespace zplat

// clang-format off
#define ON_OLEVERB(idsVerbName, memberFxn)                                                         \
    {0, nullptr, &::zplat::detail::OleVerbThunk<&ThisClass::memberFxn>, false, 0, 0,               \
     static_cast<UINT>(idsVerbName)},
// clang-format on
