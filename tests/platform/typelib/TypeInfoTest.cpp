// The type infos of the library, through ITypeInfo only: attributes, function records with their
// parameters, names both ways, documentation, implemented types, the containing library,
// lifetimes, and the members that are not provided.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/typelib/ProbeLibrary.h"

namespace zplat::test {
namespace {

// The expected values come from kProbeTypes: 8 functions for the dispatch type, none for the event
// type, and 2 implemented types for the coclass.
TEST_F(ProbeLibrary, TypeAttributesFollowTheKind) {
    struct Case {
        UINT index;
        GUID guid;
        TYPEKIND kind;
        WORD cFuncs;
        WORD cImplTypes;
        WORD wTypeFlags;
        // In bytes: IDispatch has 7 methods, 3 from IUnknown and 4 of its own, and 7 pointers of 8
        // bytes make 56. A coclass has no table, hence 0.
        WORD cbSizeVft;
    };
    // A dispinterface is dispatchable whatever its model says; its table is IDispatch's.
    const Case cases[] = {
        {kDispatchIndex, kProbeDispatchId, TKIND_DISPATCH, 8, 0, TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE,
         56},
        {kEventsIndex, kProbeEventsId, TKIND_DISPATCH, 0, 0, TYPEFLAG_FDISPATCHABLE, 56},
        {kClassIndex, kProbeClassId, TKIND_COCLASS, 0, 2, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL, 0},
    };
    for (const Case& c : cases) {
        Ref<ITypeInfo> info;
        TypeInfo(c.index, info);
        TYPEATTR* pAttr = nullptr;
        ASSERT_EQ(S_OK, info->GetTypeAttr(&pAttr));
        EXPECT_EQ(c.guid, pAttr->guid);
        EXPECT_EQ(c.kind, pAttr->typekind);
        EXPECT_EQ(c.cFuncs, pAttr->cFuncs);
        // The property Zähler does not count as a variable: it is a function whose kind is
        // INVOKE_PROPERTYGET.
        EXPECT_EQ(0, pAttr->cVars);
        EXPECT_EQ(c.cImplTypes, pAttr->cImplTypes);
        EXPECT_EQ(c.wTypeFlags, pAttr->wTypeFlags);
        EXPECT_EQ(c.cbSizeVft, pAttr->cbSizeVft);
        // The model sets no lcid on its types; this is the library's.
        EXPECT_EQ(0x409u, pAttr->lcid);
        EXPECT_EQ(MEMBERID_NIL, pAttr->memidConstructor);
        EXPECT_EQ(MEMBERID_NIL, pAttr->memidDestructor);
        EXPECT_EQ(nullptr, pAttr->lpstrSchema);
        // The record belongs to the type info that gave it out, so it goes back through the same
        // object, before the Ref releases that object at the end of the pass.
        info->ReleaseTypeAttr(pAttr);
    }
}

// One parameter or result as its record shows it: a by-reference type is VT_PTR to its base.
struct ElemCase {
    VARTYPE vt;
    VARTYPE vtPointee;  // VT_EMPTY unless vt is VT_PTR
    USHORT wParamFlags;
};

// Returns void so that ASSERT_NE can leave early: without that, a missing base type would be
// dereferenced on the next line. On such a failure only this helper ends and the calling test goes
// on.
void ExpectElem(const ElemCase& expected, const ELEMDESC& elem, const char* pszWhat) {
    EXPECT_EQ(expected.vt, elem.tdesc.vt) << pszWhat;
    if (expected.vt == VT_PTR) {
        ASSERT_NE(nullptr, elem.tdesc.lptdesc) << pszWhat;
        EXPECT_EQ(expected.vtPointee, elem.tdesc.lptdesc->vt) << pszWhat;
    }
    EXPECT_EQ(expected.wParamFlags, elem.paramdesc.wParamFlags) << pszWhat;
    // No default value is attached, not even to the optional parameter.
    EXPECT_EQ(nullptr, elem.paramdesc.pparamdescex) << pszWhat;
}

// Rows stand in the order of kProbeFunctions, because the row number is also the index given to
// GetFuncDesc. In row 5, GetLocation's a_psLoc, VT_BYREF | VT_I2 in the model, is expected as
// VT_PTR with a base of VT_I2.
TEST_F(ProbeLibrary, FunctionRecordsCarryDispidsKindsAndParameterTypes) {
    struct Case {
        MEMBERID memid;
        INVOKEKIND invkind;
        ElemCase result;
        std::vector<ElemCase> params;
        // Counts the parameters flagged PARAMFLAG_FOPT, so it is 1 for Zähler and 0 elsewhere.
        SHORT cParamsOpt;
        WORD wFuncFlags;
    };
    const Case cases[] = {
        {1, INVOKE_FUNC, {VT_VOID, VT_EMPTY, 0}, {{VT_BSTR, VT_EMPTY, 0}}, 0, 0},
        {2,
         INVOKE_FUNC,
         {VT_VOID, VT_EMPTY, 0},
         {{VT_BSTR, VT_EMPTY, 0}, {VT_I4, VT_EMPTY, 0}, {VT_I2, VT_EMPTY, 0}},
         0,
         0},
        {3, INVOKE_FUNC, {VT_I4, VT_EMPTY, 0}, {{VT_BSTR, VT_EMPTY, 0}, {VT_I2, VT_EMPTY, 0}}, 0, 0},
        {4,
         INVOKE_FUNC,
         {VT_VOID, VT_EMPTY, 0},
         {{VT_BSTR, VT_EMPTY, 0}, {VT_I8, VT_EMPTY, 0}, {VT_I2, VT_EMPTY, 0}},
         0,
         0},
        {5, INVOKE_FUNC, {VT_I8, VT_EMPTY, 0}, {{VT_BSTR, VT_EMPTY, 0}}, 0, 0},
        {6,
         INVOKE_FUNC,
         {VT_VOID, VT_EMPTY, 0},
         {{VT_BSTR, VT_EMPTY, 0}, {VT_PTR, VT_I2, 0}, {VT_PTR, VT_I4, 0}},
         0,
         0},
        {7,
         INVOKE_PROPERTYGET,
         {VT_I4, VT_EMPTY, 0},
         {{VT_I2, VT_EMPTY, PARAMFLAG_FIN | PARAMFLAG_FOPT}},
         1,
         FUNCFLAG_FNONBROWSABLE},
        // A result of VT_EMPTY in the model reads as void.
        {DISPID_ABOUTBOX, INVOKE_FUNC, {VT_VOID, VT_EMPTY, 0}, {}, 0, 0},
    };
    Ref<ITypeInfo> info;
    TypeInfo(kDispatchIndex, info);
    for (UINT i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // ExpectElem reports only "result" or "param", so the trace adds the DISPID of the
        // function that failed.
        SCOPED_TRACE(c.memid);
        FUNCDESC* pDesc = nullptr;
        ASSERT_EQ(S_OK, info->GetFuncDesc(i, &pDesc));
        EXPECT_EQ(c.memid, pDesc->memid);
        EXPECT_EQ(FUNC_DISPATCH, pDesc->funckind);
        EXPECT_EQ(c.invkind, pDesc->invkind);
        EXPECT_EQ(CC_STDCALL, pDesc->callconv);
        EXPECT_EQ(c.cParamsOpt, pDesc->cParamsOpt);
        EXPECT_EQ(c.wFuncFlags, pDesc->wFuncFlags);
        EXPECT_EQ(0, pDesc->cScodes);
        EXPECT_EQ(nullptr, pDesc->lprgscode);
        ExpectElem(c.result, pDesc->elemdescFunc, "result");
        // Fatal on purpose: the loop below indexes the record's array by the expected size and
        // would read past its end if the record had fewer parameters.
        ASSERT_EQ(static_cast<SHORT>(c.params.size()), pDesc->cParams);
        for (std::size_t p = 0; p < c.params.size(); ++p)
            ExpectElem(c.params[p], pDesc->lprgelemdescParam[p], "param");
        info->ReleaseFuncDesc(pDesc);
    }
}

// The dispatch type has indices 0 to 7, so 8 is the first one past the end. 0xFFFFFFFF catches a
// check done in signed arithmetic, where it would read as -1. The other two types have no
// functions, so even 0 is out of range.
TEST_F(ProbeLibrary, FunctionIndicesBeyondTheTypeAreNotFound) {
    struct Case {
        UINT type;
        UINT index;
    };
    for (const Case& c : {Case{kDispatchIndex, 8}, Case{kDispatchIndex, 0xFFFFFFFF}, Case{kEventsIndex, 0},
                          Case{kClassIndex, 0}}) {
        Ref<ITypeInfo> info;
        TypeInfo(c.type, info);
        // A non-null start value, never dereferenced, so that null afterwards proves the failing
        // call cleared its output.
        FUNCDESC* pDesc = reinterpret_cast<FUNCDESC*>(this);
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, info->GetFuncDesc(c.index, &pDesc));
        EXPECT_EQ(nullptr, pDesc);
    }
}

// Too little room is not an error: with room for 2, GetLocation gives its own name and a_szName,
// reports 2 and succeeds. With room for 0 it reports 0. With room for 8, the count is what exists,
// not the room.
TEST_F(ProbeLibrary, GetNamesGivesTheMethodThenItsParametersUpToTheRoomGiven) {
    struct Case {
        MEMBERID memid;
        UINT cMax;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {6, 8, {u"GetLocation", u"a_szName", u"a_psLoc", u"a_plAdr"}},
        {6, 2, {u"GetLocation", u"a_szName"}},
        {6, 0, {}},
        {DISPID_ABOUTBOX, 8, {u"AboutBox"}},
        {7, 8, {u"Z\u00E4hler", u"a_s\u00C9tage"}},
    };
    Ref<ITypeInfo> info;
    TypeInfo(kDispatchIndex, info);
    for (const Case& c : cases) {
        // Must be at least as large as the largest cMax in the table.
        BSTR names[8] = {};
        UINT cNames = 99;
        ASSERT_EQ(S_OK, info->GetNames(c.memid, names, c.cMax, &cNames));
        // Fatal, because the loop uses the reported count to index both arrays. Each string
        // returned belongs to the caller, and TakeBstr frees it.
        ASSERT_EQ(c.names.size(), cNames);
        for (UINT i = 0; i < cNames; ++i) EXPECT_EQ(c.names[i], TakeBstr(names[i]));
    }
}

TEST_F(ProbeLibrary, GetNamesOfAnUnknownMemberOrWithoutRoomFails) {
    Ref<ITypeInfo> dispatch;
    Ref<ITypeInfo> coclass;
    TypeInfo(kDispatchIndex, dispatch);
    TypeInfo(kClassIndex, coclass);
    BSTR names[4] = {};
    UINT cNames = 99;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, dispatch->GetNames(99, names, 4, &cNames));
    // The count started at 99, so 0 shows that a failed lookup still writes it.
    EXPECT_EQ(0u, cNames);
    // DISPID 1 belongs to the dispatch type; the coclass has no members of its own.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, coclass->GetNames(1, names, 4, &cNames));
    EXPECT_EQ(E_INVALIDARG, dispatch->GetNames(1, nullptr, 4, &cNames));
    EXPECT_EQ(E_INVALIDARG, dispatch->GetNames(1, names, 4, nullptr));
    // Checked after all four failing calls: none of them left a string that the test would have to
    // free.
    EXPECT_EQ(nullptr, names[0]);
}

// The first name selects the method and gives its DISPID; the names after it give parameter
// positions within that method. So getlocation, A_PSLOC, a_plAdr, a_szname yields 6, 1, 2, 0. An
// unknown parameter leaves its neighbours resolved, but an unknown method makes a_szName unknown
// too, since there is no method to search.
TEST_F(ProbeLibrary, GetIDsOfNamesMatchesCaseBlindAndMarksUnknownNames) {
    struct Case {
        std::vector<std::u16string> names;
        std::vector<MEMBERID> ids;
        HRESULT hr;
    };
    const Case cases[] = {
        {{u"AddItem"}, {1}, S_OK},
        {{u"ADDITEM"}, {1}, S_OK},
        {{u"aboutbox"}, {DISPID_ABOUTBOX}, S_OK},
        {{u"getlocation", u"A_PSLOC", u"a_plAdr", u"a_szname"}, {6, 1, 2, 0}, S_OK},
        {{u"GetLocation", u"a_sLoc", u"a_szName"}, {6, DISPID_UNKNOWN, 0}, DISP_E_UNKNOWNNAME},
        {{u"GetLocations", u"a_szName"}, {DISPID_UNKNOWN, DISPID_UNKNOWN}, DISP_E_UNKNOWNNAME},
        {{u"z\u00C4HLER", u"A_S\u00E9TAGE"}, {7, 0}, S_OK},
        {{u""}, {DISPID_UNKNOWN}, DISP_E_UNKNOWNNAME},
    };
    Ref<ITypeInfo> info;
    TypeInfo(kDispatchIndex, info);
    for (const Case& c : cases) {
        // The call takes pointers to writable text, so the names are copied first. The pointers
        // stay valid only while these strings are neither changed nor moved.
        std::vector<std::u16string> buffers = c.names;
        std::vector<LPOLESTR> names;
        for (std::u16string& buffer : buffers) names.push_back(buffer.data());
        // No expected id is 12345, so a slot the call fails to write shows up in the comparison.
        std::vector<MEMBERID> ids(names.size(), 12345);
        EXPECT_EQ(c.hr, info->GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), ids.data()))
            << testing::PrintToString(c.names[0]);
        EXPECT_EQ(c.ids, ids) << testing::PrintToString(c.names[0]);
    }
}

// A missing array or a count of zero is refused outright, while a null entry within a valid array
// only marks its own slot: GetValue still resolves to 3.
TEST_F(ProbeLibrary, GetIDsOfNamesRefusesMissingArraysAndTreatsANullNameAsUnknown) {
    Ref<ITypeInfo> info;
    TypeInfo(kDispatchIndex, info);
    OLECHAR szMethod[] = u"GetValue";
    LPOLESTR names[] = {szMethod, nullptr};
    MEMBERID ids[2] = {};
    EXPECT_EQ(E_INVALIDARG, info->GetIDsOfNames(nullptr, 1, ids));
    EXPECT_EQ(E_INVALIDARG, info->GetIDsOfNames(names, 1, nullptr));
    EXPECT_EQ(E_INVALIDARG, info->GetIDsOfNames(names, 0, ids));
    EXPECT_EQ(DISP_E_UNKNOWNNAME, info->GetIDsOfNames(names, 2, ids));
    EXPECT_EQ(3, ids[0]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
}

TEST_F(ProbeLibrary, DocumentationOfTheTypeAndOfEachMember) {
    struct Case {
        UINT type;
        MEMBERID memid;
        std::u16string name;
        std::u16string doc;
    };
    const Case cases[] = {
        {kDispatchIndex, MEMBERID_NIL, u"_DProbe", u"Dispatch interface for Probe Control"},
        {kDispatchIndex, 1, u"AddItem", u"Adds an item"},
        {kDispatchIndex, 2, u"SetValue", u""},
        {kDispatchIndex, 7, u"Z\u00E4hler", u"Counts \"things\" per floor"},
        {kClassIndex, MEMBERID_NIL, u"Probe", u"Probe Control"},
    };
    for (const Case& c : cases) {
        Ref<ITypeInfo> info;
        TypeInfo(c.type, info);
        BSTR name = nullptr;
        BSTR doc = nullptr;
        BSTR file = nullptr;
        DWORD dwContext = 99;
        ASSERT_EQ(S_OK, info->GetDocumentation(c.memid, &name, &doc, &dwContext, &file));
        EXPECT_EQ(c.name, TakeBstr(name));
        // Compared before TakeBstr, which turns null into empty text and would hide the
        // difference. A member without a help string, such as SetValue, must give null and not an
        // empty BSTR.
        EXPECT_EQ(c.doc.empty(), doc == nullptr);
        EXPECT_EQ(c.doc, TakeBstr(doc));
        // The help file is set on the library alone, yet types and members both report it.
        EXPECT_EQ(u"Probe.hlp", TakeBstr(file));
        EXPECT_EQ(0u, dwContext);
    }
    Ref<ITypeInfo> info;
    TypeInfo(kDispatchIndex, info);
    BSTR name = nullptr;
    // 99 is no member's DISPID.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, info->GetDocumentation(99, &name, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, name);
    // Each output is optional, so a caller may ask for none and still succeed.
    EXPECT_EQ(S_OK, info->GetDocumentation(1, nullptr, nullptr, nullptr, nullptr));
}

// Goes from an implemented-type index to a reference handle, and from the handle to a type info
// whose name is compared with the model's. The flags are asked for separately by the same index.
TEST_F(ProbeLibrary, TheCoclassLeadsToItsInterfacesWithTheirFlags) {
    Ref<ITypeInfo> coclass;
    TypeInfo(kClassIndex, coclass);
    struct Case {
        std::u16string name;
        INT flags;
    };
    const Case cases[] = {
        {u"_DProbe", IMPLTYPEFLAG_FDEFAULT},
        {u"_DProbeEvents", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
    };
    for (UINT i = 0; i < std::size(cases); ++i) {
        HREFTYPE href = 0;
        // Starts at -1, which no row expects, so an unwritten result is noticed.
        INT flags = -1;
        ASSERT_EQ(S_OK, coclass->GetRefTypeOfImplType(i, &href));
        ASSERT_EQ(S_OK, coclass->GetImplTypeFlags(i, &flags));
        EXPECT_EQ(cases[i].flags, flags);
        Ref<ITypeInfo> ref;
        ASSERT_EQ(S_OK, coclass->GetRefTypeInfo(href, ref.Out()));
        BSTR name = nullptr;
        ASSERT_EQ(S_OK, ref->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr));
        EXPECT_EQ(cases[i].name, TakeBstr(name));
    }
    HREFTYPE href = 0;
    INT flags = 0;
    // The coclass implements two types, indices 0 and 1, so 2 is the first index refused.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, coclass->GetRefTypeOfImplType(2, &href));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, coclass->GetImplTypeFlags(2, &flags));
    EXPECT_EQ(E_INVALIDARG, coclass->GetRefTypeOfImplType(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, coclass->GetImplTypeFlags(0, nullptr));
    ITypeInfo* pRef = reinterpret_cast<ITypeInfo*>(this);
    // A handle that leads to no type must fail and clear the output, which starts non-null for
    // that reason.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, coclass->GetRefTypeInfo(3, &pRef));
    EXPECT_EQ(nullptr, pRef);
    EXPECT_EQ(E_INVALIDARG, coclass->GetRefTypeInfo(0, nullptr));

    // A dispinterface names no base: its IDispatch part is implied.
    Ref<ITypeInfo> dispatch;
    TypeInfo(kDispatchIndex, dispatch);
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, dispatch->GetRefTypeOfImplType(0, &href));
}

TEST_F(ProbeLibrary, EachTypeInfoKnowsItsLibraryAndIndex) {
    for (UINT i = 0; i < 3; ++i) {
        Ref<ITypeInfo> info;
        TypeInfo(i, info);
        Ref<ITypeLib> lib;
        UINT index = 99;
        ASSERT_EQ(S_OK, info->GetContainingTypeLib(lib.Out(), &index));
        // The very same object is expected, not an equal one. The reference that came with it is
        // given back by the Ref at the end of the pass.
        EXPECT_EQ(m_pLib, lib.Get());
        EXPECT_EQ(i, index);
        // With no place to put the library, the call must not take a reference either; one taken
        // here would show up as a nonzero count in TearDown.
        EXPECT_EQ(S_OK, info->GetContainingTypeLib(nullptr, nullptr));
    }
}

// Uses raw pointers and no fixture because the counts that Release returns are what is tested. Two
// requests give one type info with count 2, so the first release leaves 1. The library then drops
// to 1, held by the type info; asking for it again makes 2, and releasing that leaves 1. The final
// release reaches 0.
TEST(TypeLibLifetime, ATypeInfoKeepsItsLibraryAliveAndIsTheSameObjectEachTime) {
    ITypeLib* pLib = nullptr;
    ASSERT_EQ(S_OK, CreateTypeLibFromModel(kProbeLibrary, &pLib));
    ITypeInfo* pFirst = nullptr;
    ITypeInfo* pSecond = nullptr;
    ASSERT_EQ(S_OK, pLib->GetTypeInfo(kClassIndex, &pFirst));
    ASSERT_EQ(S_OK, pLib->GetTypeInfo(kClassIndex, &pSecond));
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(1u, pSecond->Release());
    // The library's own reference goes; the type info's holds it.
    EXPECT_EQ(1u, pLib->Release());

    ITypeLib* pContaining = nullptr;
    ASSERT_EQ(S_OK, pFirst->GetContainingTypeLib(&pContaining, nullptr));
    // The library still answers after the test gave up its own reference.
    EXPECT_EQ(3u, pContaining->GetTypeInfoCount());
    EXPECT_EQ(1u, pContaining->Release());
    // The last reference frees the type info and the library with it.
    EXPECT_EQ(0u, pFirst->Release());
}

// Outputs start with non-null or nonzero values, so the checks show that each call cleared them
// and did not just leave them alone.
TEST_F(ProbeLibrary, MembersThatAreNotProvidedSaySoAndClearTheirOutputs) {
    Ref<ITypeInfo> info;
    TypeInfo(kDispatchIndex, info);
    // Any non-null address will do: it is only compared, never followed.
    void* pSentinel = this;
    ITypeComp* pComp = static_cast<ITypeComp*>(pSentinel);
    EXPECT_EQ(E_NOTIMPL, info->GetTypeComp(&pComp));
    EXPECT_EQ(nullptr, pComp);
    EXPECT_EQ(E_NOTIMPL, info->Invoke(nullptr, 1, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr));
    BSTR dll = static_cast<BSTR>(pSentinel);
    BSTR name = static_cast<BSTR>(pSentinel);
    WORD wOrdinal = 7;
    EXPECT_EQ(E_NOTIMPL, info->GetDllEntry(1, INVOKE_FUNC, &dll, &name, &wOrdinal));
    EXPECT_EQ(nullptr, dll);
    EXPECT_EQ(nullptr, name);
    EXPECT_EQ(0, wOrdinal);
    void* pv = pSentinel;
    EXPECT_EQ(E_NOTIMPL, info->AddressOfMember(1, INVOKE_FUNC, &pv));
    EXPECT_EQ(nullptr, pv);
    // The previous check left pv null, so it is set again; otherwise the next one would prove
    // nothing.
    pv = pSentinel;
    EXPECT_EQ(E_NOTIMPL, info->CreateInstance(nullptr, IID_IDispatch, &pv));
    EXPECT_EQ(nullptr, pv);
    BSTR mops = static_cast<BSTR>(pSentinel);
    EXPECT_EQ(E_NOTIMPL, info->GetMops(1, &mops));
    EXPECT_EQ(nullptr, mops);
    VARDESC* pVar = static_cast<VARDESC*>(pSentinel);
    // Variables answer "not found" rather than "not implemented": the type has none, in line with
    // its cVars of 0, so every index is out of range.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, info->GetVarDesc(0, &pVar));
    EXPECT_EQ(nullptr, pVar);
    EXPECT_EQ(E_INVALIDARG, info->GetVarDesc(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, info->GetTypeAttr(nullptr));
    EXPECT_EQ(E_INVALIDARG, info->GetFuncDesc(0, nullptr));
    // Releasing a null record must be harmless; these three calls pass simply by returning.
    info->ReleaseVarDesc(nullptr);
    info->ReleaseFuncDesc(nullptr);
    info->ReleaseTypeAttr(nullptr);
}

}  // namespace
}  // namespace zplat::test
