// Dispatch maps: a control names the methods it offers to late-bound callers in a static table,
// each with its external name, its DISPID, its result and parameter types, and the member
// function that serves it. IDispatch::Invoke finds the entry, converts the arguments and calls.
//
//     class CMyCtrl : public COleControl {
//         LONG GetCount(LPCSTR a_lpName, SHORT a_sPos);
//         DECLARE_DISPATCH_MAP()
//     };
//     BEGIN_DISPATCH_MAP(CMyCtrl, COleControl)
//         DISP_FUNCTION_ID(CMyCtrl, "GetCount", 1, GetCount, VT_I4, VTS_BSTR VTS_I2)
//     END_DISPATCH_MAP()
//
// Parameter kinds and the C++ types that serve them: VTS_BSTR (LPCSTR: the text in Windows-1252,
// alive for the call), VTS_I2 (SHORT), VTS_I4 (LONG), VTS_PTR (LONG_PTR: an address, 64-bit here;
// a 32-bit argument is widened), VTS_PI2 (SHORT*) and VTS_PI4 (LONG*): by-reference outputs that
// must arrive as VT_BYREF|VT_I2 and VT_BYREF|VT_I4 with a non-null reference. The macro checks at
// compile time that the declared types match the member function's.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchArguments.h"

class COleControl;

namespace zplat {

// Calls the member with the arguments in parameter order (first parameter first). On a failed
// conversion it returns the HRESULT and the failing parameter's index in rnBadParam.
using DispatchThunk = HRESULT (*)(COleControl* pTarget, VARIANT* const* ppArgs, VARIANT* pResult,
                                  UINT& rnBadParam);

struct DispatchMapEntry {
    const char* lpszName;  // null ends the table
    DISPID dispid;
    VARTYPE vtResult;  // VT_EMPTY for none
    const char* lpszParams;
    UINT nParams;
    DispatchThunk thunk;
};

struct DispatchMap {
    const DispatchMap* (*base)();  // the base class's map, or null at the root
    const DispatchMapEntry* entries;
    // This map's entries by DISPID for the DISPIDs 0 to nIndexed - 1: the first entry with that
    // DISPID, or null when the map has none (its bases may). A map may index none.
    const DispatchMapEntry* const* byDispid = nullptr;
    UINT nIndexed = 0;
};

// The entries a search by DISPID visits, most derived map first, each map to its end.
const DispatchMapEntry* SearchDispatchEntry(const DispatchMap* map, DISPID dispid);

// The entry of that DISPID in map or its bases, most derived first; null when none. A DISPID the
// most derived map indexes is found there at once; any other is searched for.
inline const DispatchMapEntry* FindDispatchEntry(const DispatchMap* map, DISPID dispid) {
    if (map != nullptr && dispid >= 0 && static_cast<UINT>(dispid) < map->nIndexed) {
        if (const DispatchMapEntry* pEntry = map->byDispid[dispid]; pEntry != nullptr) return pEntry;
    }
    return SearchDispatchEntry(map, dispid);
}
// The entry whose name matches without regard to ASCII case, most derived first; null when none.
const DispatchMapEntry* FindDispatchEntryByName(const DispatchMap* map, std::string_view name);

namespace detail {

// The DISPIDs a map indexes at most (0 to 255): larger ones, and negative ones, are searched.
constexpr DISPID kIndexedDispids = 256;

// How many DISPIDs a map of these entries indexes: one more than the largest it may index.
template <std::size_t N>
constexpr std::size_t IndexedDispidCount(const DispatchMapEntry (&entries)[N]) {
    std::size_t nCount = 0;
    for (std::size_t i = 0; i < N && entries[i].lpszName != nullptr; ++i) {
        const DISPID dispid = entries[i].dispid;
        if (dispid >= 0 && dispid < kIndexedDispids && static_cast<std::size_t>(dispid) >= nCount)
            nCount = static_cast<std::size_t>(dispid) + 1;
    }
    return nCount;
}

// The index of a map: for each DISPID below nCount the first entry that has it, or null. The
// entries are taken last to first, so the first of two with one DISPID is the one left (without
// comparing entry addresses, which some sanitizer builds cannot do at compile time).
template <std::size_t nCount, std::size_t N>
constexpr std::array<const DispatchMapEntry*, nCount> IndexByDispid(const DispatchMapEntry (&entries)[N]) {
    std::size_t nEntries = 0;
    while (nEntries < N && entries[nEntries].lpszName != nullptr) ++nEntries;
    std::array<const DispatchMapEntry*, nCount> index{};
    for (std::size_t i = nEntries; i-- > 0;) {
        const DISPID dispid = entries[i].dispid;
        if (dispid >= 0 && static_cast<std::size_t>(dispid) < nCount)
            index[static_cast<std::size_t>(dispid)] = &entries[i];
    }
    return index;
}

template <class MemberPointer>
struct DispatchMember;
template <class C, class R, class... Params>
struct DispatchMember<R (C::*)(Params...)> {
    using Class = C;
    using Result = R;
    using Arguments = std::tuple<Params...>;
    static constexpr std::size_t kCount = sizeof...(Params);
};

// The VTS string the member's C++ parameter types stand for.
template <class... Params>
constexpr bool ParamsMatch(std::string_view declared, std::tuple<Params...>*) {
    constexpr char kCodes[] = {DispatchArgument<Params>::kCode..., '\0'};
    return declared == std::string_view(kCodes, sizeof...(Params));
}

template <auto Fn, std::size_t... I>
HRESULT CallWithArguments(COleControl* pTarget, VARIANT* const* ppArgs, VARIANT* pResult, UINT& rnBadParam,
                          std::index_sequence<I...>) {
    using Member = DispatchMember<decltype(Fn)>;
    using C = typename Member::Class;
    using R = typename Member::Result;
    std::tuple<DispatchArgument<std::tuple_element_t<I, typename Member::Arguments>>...> args;
    HRESULT hr = S_OK;
    // Converts in parameter order and stops at the first that fails.
    const bool bConverted =
        ((hr = std::get<I>(args).From(*ppArgs[I]), rnBadParam = static_cast<UINT>(I), SUCCEEDED(hr)) && ...);
    if (!bConverted) return hr;
    auto* pObject = static_cast<C*>(pTarget);
    if constexpr (std::is_void_v<R>) {
        (pObject->*Fn)(std::get<I>(args).Get()...);
        (void)pResult;
    } else {
        const R result = (pObject->*Fn)(std::get<I>(args).Get()...);
        if (pResult != nullptr) DispatchResult<R>::Store(*pResult, result);
    }
    return S_OK;
}

template <auto Fn>
HRESULT DispatchCall(COleControl* pTarget, VARIANT* const* ppArgs, VARIANT* pResult, UINT& rnBadParam) {
    using Member = DispatchMember<decltype(Fn)>;
    return CallWithArguments<Fn>(pTarget, ppArgs, pResult, rnBadParam,
                                 std::make_index_sequence<Member::kCount>{});
}

template <auto Fn>
constexpr bool EntryMatches(VARTYPE vtResult, std::string_view params) {
    using Member = DispatchMember<decltype(Fn)>;
    return DispatchResult<typename Member::Result>::kType == vtResult &&
           ParamsMatch(params, static_cast<typename Member::Arguments*>(nullptr));
}

}  // namespace detail
}  // namespace zplat

// clang-format off
#define DECLARE_DISPATCH_MAP()                                  \
protected:                                                      \
    static const ::zplat::DispatchMap* GetThisDispatchMap();    \
    const ::zplat::DispatchMap* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                                   \
    const ::zplat::DispatchMap* theClass::GetDispatchMap() const { return GetThisDispatchMap(); } \
    const ::zplat::DispatchMap* theClass::GetThisDispatchMap() {                                  \
        using ThisClass = theClass;                                                               \
        using TheBaseClass = baseClass;                                                           \
        static constexpr ::zplat::DispatchMapEntry kEntries[] = {

#define END_DISPATCH_MAP()                                                                          \
            {nullptr, 0, VT_EMPTY, nullptr, 0, nullptr}};                                           \
        static_assert(::std::is_base_of_v<TheBaseClass, ThisClass>, "the base of a dispatch map"); \
        static constexpr auto kByDispid =                                                           \
            ::zplat::detail::IndexByDispid<::zplat::detail::IndexedDispidCount(kEntries)>(kEntries); \
        static const ::zplat::DispatchMap kMap = {&TheBaseClass::GetThisDispatchMap, kEntries,      \
                                                  kByDispid.data(), static_cast<UINT>(kByDispid.size())}; \
        return &kMap;                                                                               \
    }

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams)              \
    {szExternalName, (dispid), (vtRetVal), vtsParams,                                                  \
     static_cast<UINT>(::zplat::detail::DispatchMember<decltype(&theClass::pfnMember)>::kCount),       \
     [] {                                                                                               \
         static_assert(::zplat::detail::EntryMatches<&theClass::pfnMember>((vtRetVal), (vtsParams)),   \
                       "the declared result and parameter types of " szExternalName                    \
                       " differ from the member function's");                                          \
         return &::zplat::detail::DispatchCall<&theClass::pfnMember>;                                   \
     }()},
// clang-format on
