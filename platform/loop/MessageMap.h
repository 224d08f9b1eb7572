// Message maps: each window class names the messages it handles in a static table, which ends
// in the table of its base class. A window's procedure takes the first entry that matches,
// searching the most derived class first.
//
//     class CMyWnd : public CWnd {
//     public:
//         LRESULT OnPing(WPARAM, LPARAM);
//         void OnTimer(UINT_PTR nIDEvent);
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_TIMER()
//         ON_REGISTERED_MESSAGE(g_uPing, OnPing)
//     END_MESSAGE_MAP()
//
// Controls notify their parent with WM_COMMAND (the notification code in the high word of wParam,
// the control's id in the low word) or WM_NOTIFY (an NMHDR naming both): ON_COMMAND, ON_CONTROL
// and ON_NOTIFY entries take only the code and id they name. platform/dialogs/ControlNotifications.h
// adds the entries named after each control's notifications (ON_CBN_CLOSEUP, ON_EN_KILLFOCUS, ...).
//
// The class must derive from CWnd without virtual inheritance. A registered-message entry reads
// its variable when a message arrives, so a variable that a static initialiser of another module
// sets is seen whatever the order of initialisation; it never matches while the variable is 0.
#pragma once

#include <type_traits>

#include "platform/core/WinTypes.h"
#include "platform/loop/WindowMessages.h"

class CWnd;

namespace zplat {

using MessageHandlerThunk = LRESULT (*)(CWnd*, WPARAM, LPARAM);

struct MessageMapEntry {
    UINT message;                   // the fixed number, when registeredMessage is null
    const UINT* registeredMessage;  // the variable holding a registered number, or null
    MessageHandlerThunk thunk;      // null ends the table
    bool forControl = false;        // a WM_COMMAND or WM_NOTIFY entry for one code and control id
    UINT controlCode = 0;
    UINT controlId = 0;
    // Nonzero for an OLE verb of the class (platform/com/OleVerbMap.h): the string id of the
    // verb's name. Such an entry handles no window message.
    UINT oleVerbName = 0;
};

struct MessageMap {
    const MessageMap* (*base)();  // the base class's map, or null at the root
    const MessageMapEntry* entries;
};

// The handler of the message in map or one of its bases, or null.
MessageHandlerThunk FindMessageHandler(const MessageMap* map, UINT message, WPARAM wParam, LPARAM lParam);

namespace detail {

template <class MemberPointer>
struct MemberClass;
template <class C, class F>
struct MemberClass<F C::*> {
    using type = C;
};
template <auto Fn>
using HandlerClass = typename MemberClass<decltype(Fn)>::type;

template <auto Fn>
LRESULT MessageThunk(CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
    using C = HandlerClass<Fn>;
    static_assert(std::is_same_v<decltype(Fn), LRESULT (C::*)(WPARAM, LPARAM)>,
                  "a message handler is LRESULT OnX(WPARAM, LPARAM)");
    return (static_cast<C*>(pWnd)->*Fn)(wParam, lParam);
}

template <auto Fn>
LRESULT NoArgumentThunk(CWnd* pWnd, WPARAM, LPARAM) {
    using C = HandlerClass<Fn>;
    static_assert(std::is_same_v<decltype(Fn), void (C::*)()>, "this handler is void OnX()");
    (static_cast<C*>(pWnd)->*Fn)();
    return 0;
}

template <auto Fn>
LRESULT TimerThunk(CWnd* pWnd, WPARAM wParam, LPARAM) {
    using C = HandlerClass<Fn>;
    static_assert(std::is_same_v<decltype(Fn), void (C::*)(UINT_PTR)>, "OnTimer is void OnTimer(UINT_PTR)");
    (static_cast<C*>(pWnd)->*Fn)(static_cast<UINT_PTR>(wParam));
    return 0;
}

template <auto Fn>
LRESULT SizeThunk(CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
    using C = HandlerClass<Fn>;
    static_assert(std::is_same_v<decltype(Fn), void (C::*)(UINT, int, int)>,
                  "OnSize is void OnSize(UINT, int, int)");
    const auto dwSize = static_cast<DWORD>(lParam);
    (static_cast<C*>(pWnd)->*Fn)(static_cast<UINT>(wParam), LOWORD(dwSize), HIWORD(dwSize));
    return 0;
}

template <auto Fn>
LRESULT NotifyThunk(CWnd* pWnd, WPARAM, LPARAM lParam) {
    using C = HandlerClass<Fn>;
    static_assert(std::is_same_v<decltype(Fn), void (C::*)(NMHDR*, LRESULT*)>,
                  "a notification handler is void OnX(NMHDR*, LRESULT*)");
    LRESULT result = 0;
    (static_cast<C*>(pWnd)->*Fn)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}

}  // namespace detail
}  // namespace zplat

// The macros keep their hand layout: the table's braces open in one macro and close in another.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                \
protected:                                                   \
    static const ::zplat::MessageMap* GetThisMessageMap();   \
    const ::zplat::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                 \
    const ::zplat::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::zplat::MessageMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                            \
        using TheBaseClass = baseClass;                                                        \
        static const ::zplat::MessageMapEntry kEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
            {0, nullptr, nullptr}};                                                                \
        static_assert(::std::is_base_of_v<TheBaseClass, ThisClass>, "the base of a message map"); \
        static const ::zplat::MessageMap kMap = {&TheBaseClass::GetThisMessageMap, kEntries};      \
        return &kMap;                                                                              \
    }

#define ON_MESSAGE(message, memberFxn) \
    {(message), nullptr, &::zplat::detail::MessageThunk<&ThisClass::memberFxn>},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0, &(nMessageVariable), &::zplat::detail::MessageThunk<&ThisClass::memberFxn>},
#define ON_WM_TIMER() {::WM_TIMER, nullptr, &::zplat::detail::TimerThunk<&ThisClass::OnTimer>},
#define ON_WM_CLOSE() {::WM_CLOSE, nullptr, &::zplat::detail::NoArgumentThunk<&ThisClass::OnClose>},
#define ON_WM_DESTROY() {::WM_DESTROY, nullptr, &::zplat::detail::NoArgumentThunk<&ThisClass::OnDestroy>},
#define ON_WM_SIZE() {::WM_SIZE, nullptr, &::zplat::detail::SizeThunk<&ThisClass::OnSize>},
// void OnX(): a control's notification code from the control with that id.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                      \
    {::WM_COMMAND, nullptr, &::zplat::detail::NoArgumentThunk<&ThisClass::memberFxn>, true,          \
     static_cast<UINT>(wNotifyCode), static_cast<UINT>(id)},
// void OnX(): a command (code 0: a button clicked, Enter, Escape) for that id.
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
// void OnX(NMHDR*, LRESULT*): WM_NOTIFY with that code from the control with that id; the handler
// writes the message's result.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                       \
    {::WM_NOTIFY, nullptr, &::zplat::detail::NotifyThunk<&ThisClass::memberFxn>, true,              \
     static_cast<UINT>(wNotifyCode), static_cast<UINT>(id)},
// clang-format on
