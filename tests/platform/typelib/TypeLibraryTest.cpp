// The library object over a model, through ITypeLib only: its types, attributes, documentation,
// name searches, out-of-range indices, null out-pointers and the models it refuses.
#include <gtest/gtest.h>

#include "tests/platform/typelib/ProbeLibrary.h"

namespace zplat::test {
namespace {

// Each case asks the fixture's m_pLib, or a small library built on the spot, through COM calls and
// checks both the HRESULT and what was written to the out-pointers. Here the three types are
// expected in model order, two dispatch interfaces and then the coclass, and indices run from 0 to
// 2.
TEST_F(ProbeLibrary, CountsKindsAndAttributes) {
    EXPECT_EQ(3u, m_pLib->GetTypeInfoCount());
    const TYPEKIND kinds[] = {TKIND_DISPATCH, TKIND_DISPATCH, TKIND_COCLASS};
    for (UINT i = 0; i < 3; ++i) {
        // TKIND_MAX is no real kind, so a call that returned S_OK without writing the result would
        // fail the comparison.
        TYPEKIND kind = TKIND_MAX;
        EXPECT_EQ(S_OK, m_pLib->GetTypeInfoType(i, &kind));
        EXPECT_EQ(kinds[i], kind) << i;
    }
    TYPEKIND kind = TKIND_MAX;
    // With three types, 3 is the first index out of range.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, m_pLib->GetTypeInfoType(3, &kind));

    TLIBATTR* pAttr = nullptr;
    ASSERT_EQ(S_OK, m_pLib->GetLibAttr(&pAttr));
    EXPECT_EQ(kProbeLibId, pAttr->guid);
    EXPECT_EQ(0x409u, pAttr->lcid);
    EXPECT_EQ(SYS_WIN64, pAttr->syskind);
    EXPECT_EQ(1, pAttr->wMajorVerNum);
    EXPECT_EQ(0, pAttr->wMinorVerNum);
    EXPECT_EQ(0, pAttr->wLibFlags);
    // The attributes belong to the library until they are handed back, so they must not be read
    // after this call.
    m_pLib->ReleaseTLibAttr(pAttr);
    // Releasing null has to be harmless.
    m_pLib->ReleaseTLibAttr(nullptr);
}

// Index -1 stands for the library itself, while 0 and up stand for its types. The help file is the
// library's in each case, so a type reports Probe.hlp as well.
TEST_F(ProbeLibrary, DocumentsItselfAtMinusOneAndEachTypeByIndex) {
    struct Case {
        INT index;
        std::u16string name;
        std::u16string doc;
    };
    const Case cases[] = {
        {-1, u"PROBELib", u"Probe ActiveX Control module"},
        {0, u"_DProbe", u"Dispatch interface for Probe Control"},
        {1, u"_DProbeEvents", u"Event interface for Probe Control"},
        {2, u"Probe", u"Probe Control"},
    };
    for (const Case& c : cases) {
        BSTR name = nullptr;
        BSTR doc = nullptr;
        BSTR file = nullptr;
        // Starts at 99 so that the expected 0 can only come from the call.
        DWORD dwContext = 99;
        ASSERT_EQ(S_OK, m_pLib->GetDocumentation(c.index, &name, &doc, &dwContext, &file)) << c.index;
        EXPECT_EQ(c.name, TakeBstr(name));
        EXPECT_EQ(c.doc, TakeBstr(doc));
        EXPECT_EQ(u"Probe.hlp", TakeBstr(file));
        EXPECT_EQ(0u, dwContext);
    }
    // Every output is optional.
    EXPECT_EQ(S_OK, m_pLib->GetDocumentation(-1, nullptr, nullptr, nullptr, nullptr));
    BSTR name = nullptr;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, m_pLib->GetDocumentation(3, &name, nullptr, nullptr, nullptr));
    // Only -1 has a special meaning; -2 is refused just like an index past the end.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, m_pLib->GetDocumentation(-2, &name, nullptr, nullptr, nullptr));
    // Neither failed call may leave a string behind, since a caller would not free one after an
    // error.
    EXPECT_EQ(nullptr, name);
}

TEST_F(ProbeLibrary, AbsentHelpTextsAreNullStrings) {
    static constexpr TypeModel kTypes[] = {{.kind = TKIND_DISPATCH, .name = u"_DBare"}};
    static constexpr TypeLibModel kBare = {.name = u"BareLib", .types = kTypes};
    Ref<ITypeLib> pLib;
    ASSERT_EQ(S_OK, CreateTypeLibFromModel(kBare, pLib.Out()));
    // Checks the library and then its single type, neither of which has a help text in the model.
    for (INT index : {-1, 0}) {
        // The fixture's own address serves as a non-null marker: the pointer ends up null only if
        // the call writes null to it. It is never used as a string.
        BSTR doc = reinterpret_cast<BSTR>(this);
        BSTR file = reinterpret_cast<BSTR>(this);
        EXPECT_EQ(S_OK, pLib->GetDocumentation(index, nullptr, &doc, nullptr, &file));
        EXPECT_EQ(nullptr, doc);
        EXPECT_EQ(nullptr, file);
    }
}

TEST_F(ProbeLibrary, FindsEachTypeByItsGuidAsTheSameObject) {
    // The order matches the type indices 0, 1 and 2, because the loop uses one counter for both
    // lookups.
    const GUID guids[] = {kProbeDispatchId, kProbeEventsId, kProbeClassId};
    for (UINT i = 0; i < 3; ++i) {
        Ref<ITypeInfo> byIndex;
        Ref<ITypeInfo> byGuid;
        TypeInfo(i, byIndex);
        ASSERT_EQ(S_OK, m_pLib->GetTypeInfoOfGuid(guids[i], byGuid.Out()));
        // Compares addresses, not contents: both lookups must hand out the same object, so callers
        // may compare type infos by pointer.
        EXPECT_EQ(byIndex.Get(), byGuid.Get()) << i;
    }
    ITypeInfo* pInfo = reinterpret_cast<ITypeInfo*>(this);
    // The library's own GUID names no type, so the search misses, and the non-null marker must be
    // overwritten with null.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, m_pLib->GetTypeInfoOfGuid(kProbeLibId, &pInfo));
    EXPECT_EQ(nullptr, pInfo);
    pInfo = reinterpret_cast<ITypeInfo*>(this);
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, m_pLib->GetTypeInfo(3, &pInfo));
    EXPECT_EQ(nullptr, pInfo);
}

TEST_F(ProbeLibrary, NullOutPointersAreRefused) {
    OLECHAR szName[] = u"Probe";
    MEMBERID memid = 0;
    // Room for one match, so that a refusal below comes from the null pointer and not from a lack
    // of room.
    USHORT cFound = 1;
    ITypeInfo* pInfo = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pLib->GetTypeInfo(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pLib->GetTypeInfoType(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pLib->GetTypeInfoOfGuid(kProbeClassId, nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pLib->GetLibAttr(nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pLib->IsName(szName, 0, nullptr));
    BOOL bName = FALSE;
    EXPECT_EQ(E_INVALIDARG, m_pLib->IsName(nullptr, 0, &bName));
    EXPECT_EQ(E_INVALIDARG, m_pLib->FindName(nullptr, 0, &pInfo, &memid, &cFound));
    EXPECT_EQ(E_INVALIDARG, m_pLib->FindName(szName, 0, nullptr, &memid, &cFound));
    EXPECT_EQ(E_INVALIDARG, m_pLib->FindName(szName, 0, &pInfo, nullptr, &cFound));
    EXPECT_EQ(E_INVALIDARG, m_pLib->FindName(szName, 0, &pInfo, &memid, nullptr));
    // QueryInterface reports a null out-pointer as E_POINTER, unlike the E_INVALIDARG of the calls
    // above.
    EXPECT_EQ(E_POINTER, m_pLib->QueryInterface(IID_ITypeLib, nullptr));
}

TEST_F(ProbeLibrary, AnswersOnlyItsOwnInterfaces) {
    struct Case {
        const IID* piid;
        HRESULT hrLib;
        HRESULT hrInfo;
    };
    // The library and a type info each answer IUnknown and their own interface but not the
    // other's: asking the library for ITypeInfo gives E_NOINTERFACE, although it can hand such
    // objects out.
    const Case cases[] = {
        {&IID_IUnknown, S_OK, S_OK},
        {&IID_ITypeLib, S_OK, E_NOINTERFACE},
        {&IID_ITypeInfo, E_NOINTERFACE, S_OK},
        {&IID_ITypeComp, E_NOINTERFACE, E_NOINTERFACE},
        {&IID_IDispatch, E_NOINTERFACE, E_NOINTERFACE},
    };
    Ref<ITypeInfo> info;
    TypeInfo(kDispatchIndex, info);
    for (const Case& c : cases) {
        Ref<IUnknown> fromLib;
        Ref<IUnknown> fromInfo;
        EXPECT_EQ(c.hrLib, m_pLib->QueryInterface(*c.piid, reinterpret_cast<void**>(fromLib.Out())));
        EXPECT_EQ(c.hrInfo, info->QueryInterface(*c.piid, reinterpret_cast<void**>(fromInfo.Out())));
        // Success must come with an object and refusal with none.
        EXPECT_EQ(c.hrLib == S_OK, fromLib.Get() != nullptr);
        EXPECT_EQ(c.hrInfo == S_OK, fromInfo.Get() != nullptr);
    }
}

TEST_F(ProbeLibrary, IsNameKnowsTypesAndMethodsAndGivesTheLibrarysCase) {
    struct Case {
        std::u16string asked;
        BOOL bFound;
        std::u16string after;
    };
    // Matching ignores case, also outside ASCII, as the capital and small a-umlaut show. A miss
    // leaves the text as it was asked.
    const Case cases[] = {
        {u"additem", TRUE, u"AddItem"},    {u"_dprobeevents", TRUE, u"_DProbeEvents"},
        {u"PROBE", TRUE, u"Probe"},        {u"Z\u00C4HLER", TRUE, u"Z\u00E4hler"},
        {u"a_lpName", FALSE, u"a_lpName"},  // parameters name no member
        {u"AddItems", FALSE, u"AddItems"}, {u"", FALSE, u""},
    };
    for (const Case& c : cases) {
        // IsName writes the library's spelling into the caller's buffer, so it gets a writable
        // copy. "additem" becomes "AddItem", which has the same length and therefore fits.
        std::u16string buffer = c.asked;
        // 7 is neither TRUE nor FALSE, so the call must set the flag itself, on a miss too.
        BOOL bFound = 7;
        EXPECT_EQ(S_OK, m_pLib->IsName(buffer.data(), 0, &bFound));
        EXPECT_EQ(c.bFound, bFound) << testing::PrintToString(c.after);
        EXPECT_EQ(c.after, buffer);
    }
}

TEST_F(ProbeLibrary, FindNameGivesTheTypeInfoAndMemberUpToTheRoomGiven) {
    Ref<ITypeInfo> dispatch;
    Ref<ITypeInfo> coclass;
    TypeInfo(kDispatchIndex, dispatch);
    TypeInfo(kClassIndex, coclass);
    struct Case {
        std::u16string asked;
        USHORT cRoom;
        USHORT cFound;
        ITypeInfo* pInfo;
        MEMBERID memid;
    };
    // A match on a type's own name gives MEMBERID_NIL, a match on a method gives its dispid.
    // "probe" appears twice: with room for 4 it is found once, with room for 0 the count comes
    // back as 0 although the name exists.
    const Case cases[] = {
        {u"getvalue", 4, 1, dispatch.Get(), 3},
        {u"probe", 4, 1, coclass.Get(), MEMBERID_NIL},
        {u"aboutbox", 4, 1, dispatch.Get(), DISPID_ABOUTBOX},
        {u"probe", 0, 0, nullptr, 0},
        {u"nothing", 4, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        std::u16string buffer = c.asked;
        // Four entries match the largest cRoom in the table; a case with more room needs larger
        // arrays.
        ITypeInfo* found[4] = {};
        MEMBERID memids[4] = {};
        // The count goes both ways: on entry it is the room in the arrays, on return the number of
        // matches written.
        USHORT cFound = c.cRoom;
        ASSERT_EQ(S_OK, m_pLib->FindName(buffer.data(), 0, found, memids, &cFound));
        ASSERT_EQ(c.cFound, cFound) << testing::PrintToString(c.asked);
        if (cFound == 1) {
            EXPECT_EQ(c.pInfo, found[0]);
            EXPECT_EQ(c.memid, memids[0]);
            // FindName hands out a counted reference in a raw pointer, so it is released by hand,
            // after the comparison.
            found[0]->Release();
        }
    }
}

TEST_F(ProbeLibrary, TypeCompIsNotProvided) {
    ITypeComp* pComp = reinterpret_cast<ITypeComp*>(this);
    // Even a call that is not implemented must clear its out-pointer.
    EXPECT_EQ(E_NOTIMPL, m_pLib->GetTypeComp(&pComp));
    EXPECT_EQ(nullptr, pComp);
}

// Refusal happens when the library is built, so a bad model never yields an object that fails
// later on.
TEST(TypeLibModel, ModelsTheObjectsCannotServeAreRefused) {
    static constexpr TypeParam kDefaulted[] = {{u"a", VT_I4, PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT}};
    static constexpr TypeFunction kDefaultedFunctions[] = {{.name = u"F", .dispid = 1, .params = kDefaulted}};
    static constexpr TypeFunction kSameDispid[] = {{.name = u"F", .dispid = 1}, {.name = u"G", .dispid = 1}};
    // The names differ only in case and still clash, as name searches ignore case. The same holds
    // for the type names _DA and _da below.
    static constexpr TypeFunction kSameName[] = {{.name = u"F", .dispid = 1}, {.name = u"f", .dispid = 2}};
    // No type of the model bears this name, so the link cannot be resolved.
    static constexpr TypeImplType kUnknownImpl[] = {{u"_DNone", IMPLTYPEFLAG_FDEFAULT}};
    static constexpr TypeImplType kImplOfCoclass[] = {{u"Other", IMPLTYPEFLAG_FDEFAULT}};
    static constexpr TypeModel kInterfaceKind[] = {{.kind = TKIND_INTERFACE, .name = u"IThing"}};
    static constexpr TypeModel kDuplicateTypes[] = {{.kind = TKIND_DISPATCH, .name = u"_DA"},
                                                    {.kind = TKIND_DISPATCH, .name = u"_da"}};
    static constexpr TypeModel kDefaultedTypes[] = {{.name = u"_DA", .functions = kDefaultedFunctions}};
    static constexpr TypeModel kSameDispidTypes[] = {{.name = u"_DA", .functions = kSameDispid}};
    static constexpr TypeModel kSameNameTypes[] = {{.name = u"_DA", .functions = kSameName}};
    static constexpr TypeModel kUnknownImplTypes[] = {
        {.kind = TKIND_COCLASS, .name = u"C", .implTypes = kUnknownImpl}};
    static constexpr TypeModel kImplOfCoclassTypes[] = {
        {.kind = TKIND_COCLASS, .name = u"C", .implTypes = kImplOfCoclass},
        {.kind = TKIND_COCLASS, .name = u"Other"}};
    static constexpr TypeModel kFunctionsOnCoclass[] = {
        {.kind = TKIND_COCLASS, .name = u"C", .functions = kSameName}};
    static constexpr TypeModel kImplOnDispatch[] = {
        {.kind = TKIND_DISPATCH, .name = u"_DA", .implTypes = kImplOfCoclass},
        {.kind = TKIND_COCLASS, .name = u"Other"}};
    // Spans let arrays of different lengths share one table. The index printed on failure counts
    // from 0 in this order, so 4 means kSameNameTypes.
    const std::span<const TypeModel> refused[] = {kInterfaceKind,      kDuplicateTypes,     kDefaultedTypes,
                                                  kSameDispidTypes,    kSameNameTypes,      kUnknownImplTypes,
                                                  kImplOfCoclassTypes, kFunctionsOnCoclass, kImplOnDispatch};
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const TypeLibModel model = {.name = u"L", .types = refused[i]};
        int nSentinel = 0;
        // A non-null start value, never dereferenced, shows that a refusal writes null to the
        // out-pointer.
        ITypeLib* pLib = reinterpret_cast<ITypeLib*>(&nSentinel);
        EXPECT_EQ(E_INVALIDARG, CreateTypeLibFromModel(model, &pLib)) << i;
        EXPECT_EQ(nullptr, pLib);
    }
    // The model is one that can be served, so only the missing out-pointer can cause the error.
    EXPECT_EQ(E_POINTER, CreateTypeLibFromModel(kProbeLibrary, nullptr));
}

// The counterpart to the refused duplicates above: a dispid and name may repeat when one entry is
// the property's get and the other its put.
TEST(TypeLibModel, APropertysGetAndPutShareOneDispidAndName) {
    static constexpr TypeParam kPut[] = {{u"a_lValue", VT_I4}};
    static constexpr TypeFunction kProperty[] = {
        {.name = u"Level", .dispid = 5, .invkind = INVOKE_PROPERTYGET, .vtResult = VT_I4},
        {.name = u"Level", .dispid = 5, .invkind = INVOKE_PROPERTYPUT, .params = kPut}};
    static constexpr TypeModel kTypes[] = {{.name = u"_DA", .functions = kProperty}};
    static constexpr TypeLibModel kModel = {.name = u"L", .types = kTypes};
    Ref<ITypeLib> pLib;
    ASSERT_EQ(S_OK, CreateTypeLibFromModel(kModel, pLib.Out()));
    EXPECT_EQ(1u, pLib->GetTypeInfoCount());
}

// A library without types is valid, so index 0 is already out of range.
TEST(TypeLibModel, AnEmptyLibraryIsServed) {
    static constexpr TypeLibModel kEmpty = {.name = u"EmptyLib"};
    Ref<ITypeLib> pLib;
    ASSERT_EQ(S_OK, CreateTypeLibFromModel(kEmpty, pLib.Out()));
    EXPECT_EQ(0u, pLib->GetTypeInfoCount());
    ITypeInfo* pInfo = nullptr;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, pLib->GetTypeInfo(0, &pInfo));
}

}  // namespace
}  // namespace zplat::test
