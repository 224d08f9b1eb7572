// What a host gets back for calls the control cannot take: OLE's own answers, through the module.
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/AutomationText.h"
#include "platform/com/TypeInfo.h"
#include "platform/core/AllocationFaults.h"
#include "tests/endtoend/HostFixture.h"

namespace zarn::endtoend {
namespace {

class InvokeErrors : public HostFixture {};

TEST_F(InvokeErrors, CallsThatDoNotFitTheMethod) {
    const DISPID idSet = Id(u"SetSingleValue");
    const DISPID idGet = Id(u"GetSingleValue");
    struct Case {
        const char* what;
        DISPID dispid;
        std::vector<Arg> args;
        WORD wFlags;
        HRESULT hr;
        UINT nArgErr;  // checked when not ~0
    };
    const std::vector<Case> cases = {
        {"an unknown DISPID", 999, {}, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, ~0u},
        {"too few arguments", idGet, {Arg(u"x")}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, ~0u},
        {"too many arguments",
         idGet,
         {Arg(u"x"), Arg(SHORT{0}), Arg(SHORT{0})},
         DISPATCH_METHOD,
         DISP_E_BADPARAMCOUNT,
         ~0u},
        {"text for a number", idGet, {Arg(u"x"), Arg(u"zero")}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 0},
        {"a short too large", idGet, {Arg(u"x"), Arg(LONG{40000})}, DISPATCH_METHOD, DISP_E_OVERFLOW, 0},
        {"a long too large",
         idSet,
         {Arg(u"c"), Arg(u"x"), Arg(LONGLONG{1} << 40), Arg(SHORT{0})},
         DISPATCH_METHOD,
         DISP_E_OVERFLOW,
         1},
        {"a property put",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         DISPATCH_PROPERTYPUT,
         DISP_E_MEMBERNOTFOUND,
         ~0u},
        {"a number that is text", idGet, {Arg(u"x"), Arg(u"3")}, DISPATCH_METHOD, S_OK, ~0u},
        {"a real rounded half to even", idGet, {Arg(u"x"), Arg(2.5)}, DISPATCH_METHOD, S_OK, ~0u},
        {"method and get together",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         DISPATCH_METHOD | DISPATCH_PROPERTYGET,
         S_OK,
         ~0u},
    };
    for (const Case& c : cases) {
        Answer answer = CallId(c.dispid, c.args, c.wFlags);
        EXPECT_EQ(answer.hr, c.hr) << c.what;
        if (c.nArgErr != ~0u) {
            EXPECT_EQ(answer.nArgErr, c.nArgErr) << c.what;
        }
        VariantClear(&answer.result);
    }
}

TEST_F(InvokeErrors, NamesAreFoundWithoutRegardToCase) {
    EXPECT_EQ(Id(u"getsinglevalue"), Id(u"GetSingleValue"));
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"NoSuchMethod")};
    DISPID dispid = 0;
    EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(dispid, DISPID_UNKNOWN);
}

TEST_F(InvokeErrors, NamedArgumentsByTheTypeLibrarysParameterNames) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"SetSingleValue"), const_cast<LPOLESTR>(u"a_sPos"),
                        const_cast<LPOLESTR>(u"A_LVALUE"), const_cast<LPOLESTR>(u"a_nothing")};
    DISPID ids[4] = {};
    EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, names, 4, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(ids[2], 2);
    EXPECT_EQ(ids[3], DISPID_UNKNOWN);

    Expect(u"AddVariable", {Arg(u"Pan")});
    // The value and the position named, out of order; the two names by position.
    // Named arguments come first in rgvarg, and the helper reverses the list it is given: the
    // last given (77) is rgvarg[0], named a_lValue, and the one before (0) names a_sPos.
    Answer answer = CallId(ids[0], {Arg(u"host"), Arg(u"Pan"), Arg(SHORT{0}), Arg(LONG{77})}, DISPATCH_METHOD,
                           {ids[2], ids[1]});
    EXPECT_EQ(answer.hr, S_OK);
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"Pan"), Arg(SHORT{0})}), 77);
}

TEST_F(InvokeErrors, TextOutsideTheCodePageAndNullTexts) {
    // Characters Windows-1252 cannot hold arrive as "?"; "é" and "€" arrive as their bytes.
    Expect(u"AddVariable", {Arg(u"\u65e5\u672c")});
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"??")}), 1);
    Expect(u"AddVariable", {Arg(u"caf\u00e9\u20ac")});
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"CAF\u00c9\u20ac")}), 1);
    // A null BSTR is the empty text, the same name as "".
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u""), Arg(SHORT{0})}), 1168);
    Expect(u"AddVariable", {Arg(static_cast<const char16_t*>(nullptr))});
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"")}), 1);
}

TEST_F(InvokeErrors, MemoryRunningOutIsTheAutomationException) {
    // The variable's object cannot be made: the call ends with the automation exception, and the
    // registry holds no half-made variable.
    zplat::FailAllocation(zplat::AllocSite::Object);
    Answer answer = Call(u"AddVariable", {Arg(u"Spare")});
    zplat::ResetAllocationFaults();
    EXPECT_EQ(answer.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(answer.excep.scode, E_OUTOFMEMORY);
    EXPECT_EQ(zplat::AnsiFromBstr(answer.excep.bstrDescription), "Out of memory.");
    SysFreeString(answer.excep.bstrSource);
    SysFreeString(answer.excep.bstrDescription);
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"Spare")}), -1);
    Expect(u"AddVariable", {Arg(u"Spare")});  // and the next call works
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"Spare")}), 1);
}

TEST_F(InvokeErrors, CallsFromAnotherThreadAreRefused) {
    const DISPID dispid = Id(u"ReloadPresets");
    HRESULT hr = S_OK;
    std::thread other([&] {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        hr = pDispatch->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    });
    other.join();
    EXPECT_EQ(hr, RPC_E_WRONG_THREAD);
}

TEST_F(InvokeErrors, TypeInformationDescribesTheDispatchInterface) {
    UINT nCount = 0;
    EXPECT_EQ(pDispatch->GetTypeInfoCount(&nCount), S_OK);
    EXPECT_EQ(nCount, 1u);
    ITypeInfo* pInfo = nullptr;
    ASSERT_EQ(pDispatch->GetTypeInfo(0, 0, &pInfo), S_OK);
    BSTR bstrName = nullptr;
    EXPECT_EQ(pInfo->GetDocumentation(MEMBERID_NIL, &bstrName, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(zplat::AnsiFromBstr(bstrName), "_DZARN_DataManager");
    SysFreeString(bstrName);
    pInfo->Release();
    EXPECT_EQ(pDispatch->GetTypeInfo(1, 0, &pInfo), DISP_E_BADINDEX);
}

}  // namespace
}  // namespace zarn::endtoend
