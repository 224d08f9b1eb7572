// Late-bound calls through a dispatch map: argument order, coercions, by-reference outputs,
// named arguments, call kinds and the automation exception.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/com/AutomationText.h"
#include "platform/com/COleControl.h"
#include "platform/com/DispatchArguments.h"
#include "platform/com/DispatchInvoke.h"
#include "platform/core/AllocationFaults.h"
#include "tests/platform/dispatch/ProbeCtrl.h"

namespace {

// Builds VARIANT arguments by hand, sends them through a probe control's dispatch map and checks
// what comes back: the HRESULT, the index of a refused argument, the EXCEPINFO, and the values the
// probe's method stored. Argument lists are written as rgvarg holds them, so the last parameter
// stands first. The small builders give plain values that need no freeing, while text arguments
// are owned by a guard object in the test. Tests preset the argument index to 99 where they must
// tell an untouched index from index 0.
VARIANT I2(SHORT n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = n;
    return v;
}
VARIANT I4(LONG n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}
VARIANT I8(LONGLONG n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I8;
    v.llVal = n;
    return v;
}
VARIANT R8(double d) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

// A BSTR argument that frees itself when the test ends.
struct Text {
    // Argument lists take shallow copies of this VARIANT that share its BSTR, so the copies must
    // not be cleared and this object must outlive the call.
    VARIANT v;
    explicit Text(const char16_t* psz) {
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = psz != nullptr ? SysAllocString(psz) : nullptr;
    }
    ~Text() { VariantClear(&v); }
};

TEST(DispatchInvoke, ArgumentsArriveLastToFirstAndTextInTheCodePage) {
    CProbeCtrl ctrl;
    Text name(u"Vol\u00e9");
    // rgvarg[2] is the first parameter.
    EXPECT_EQ(ctrl.Call(1, {I2(3), I4(-5), name.v}), S_OK);
    // The one UTF-16 unit 00E9 has to arrive as the one byte E9; a UTF-8 conversion would give two
    // bytes and fail here.
    EXPECT_STREQ(static_cast<LPCSTR>(ctrl.m_strName), "Vol\xE9");
    EXPECT_EQ(ctrl.m_lValue, -5);
    EXPECT_EQ(ctrl.m_sPos, 3);
}

TEST(DispatchInvoke, ANullBstrIsTheEmptyText) {
    CProbeCtrl ctrl;
    Text none(nullptr);
    EXPECT_EQ(ctrl.Call(1, {I2(0), I4(0), none.v}), S_OK);
    EXPECT_STREQ(static_cast<LPCSTR>(ctrl.m_strName), "");
}

TEST(DispatchInvoke, ResultsCarryTheirTypes) {
    CProbeCtrl ctrl;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(ctrl.Call(2, {I4(41)}, &result), S_OK);  // a 32-bit address is widened
    EXPECT_EQ(result.vt, VT_I8);
    EXPECT_EQ(result.llVal, 42);
    // The value needs more than 32 bits, so a result cut to a long anywhere on the way would lose
    // the leading 1.
    ASSERT_EQ(ctrl.Call(2, {I8(0x123456789ALL)}, &result), S_OK);
    EXPECT_EQ(result.llVal, 0x123456789BLL);
    ASSERT_EQ(ctrl.Call(3, {R8(9.0)}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I2);
    EXPECT_EQ(result.iVal, 4);
    // The variant still holds the short from the call before. A method without a result has to
    // leave it empty, not with that old value.
    ASSERT_EQ(ctrl.Call(-552, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST(DispatchInvoke, CoercionFailuresNameTheArgument) {
    struct Case {
        const char* what;
        std::vector<VARIANT> args;
        HRESULT hr;
        UINT argErr;
        const char* pszDescription;  // without a type library, parameters go by their number
    };
    Text word(u"abc");
    Text number(u"12");
    // With three arguments, rgvarg[i] is parameter 3 - i in the messages, which count from 1:
    // index 0 is parameter 3 and index 1 is parameter 2. The value 0x100000000 has 32 zero low
    // bits, so plain truncation would pass it off as 0 instead of reporting an overflow.
    const std::vector<Case> cases = {
        {"a short too large",
         {I4(40000), I4(1), word.v},
         DISP_E_OVERFLOW,
         0,
         "Store: parameter 3 (rgvarg[0]) must be a short (VT_I2), and the value passed (VT_I4) is outside "
         "its "
         "range, -32768 to 32767."},
        {"a long too large",
         {I2(1), I8(0x100000000LL), word.v},
         DISP_E_OVERFLOW,
         1,
         "Store: parameter 2 (rgvarg[1]) must be a long (VT_I4), and the value passed (VT_I8) is outside its "
         "range, -2147483648 to 2147483647."},
        {"text that is no number",
         {word.v, I4(1), word.v},
         DISP_E_TYPEMISMATCH,
         0,
         "Store: parameter 3 (rgvarg[0]) must be a short (VT_I2), and the text passed (VT_BSTR) is no "
         "number."},
        {"text that is a number", {number.v, number.v, number.v}, S_OK, 99, ""},
    };
    for (const Case& c : cases) {
        CProbeCtrl ctrl;
        // The successful row expects 99 back, which proves that the index is written only for a
        // refusal.
        UINT nArgErr = 99;
        EXCEPINFO info{};
        EXPECT_EQ(ctrl.Call(1, c.args, nullptr, &nArgErr, DISPATCH_METHOD, &info), c.hr) << c.what;
        EXPECT_EQ(nArgErr, c.argErr) << c.what;
        // A refusal has to come before the method runs, so the probe must have counted no call.
        EXPECT_EQ(ctrl.m_nCalls, SUCCEEDED(c.hr) ? 1 : 0) << c.what;
        // The successful row fits too: S_OK is 0, the value the zeroed EXCEPINFO started with.
        EXPECT_EQ(info.scode, c.hr) << c.what;
        EXPECT_STREQ(static_cast<LPCSTR>(zplat::AnsiFromBstr(info.bstrDescription)), c.pszDescription)
            << c.what;
        // The strings in an EXCEPINFO belong to the caller. SysFreeString accepts null, so the
        // successful row needs no special case.
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
    }
}

TEST(DispatchInvoke, OutputsOnlyThroughTheirOwnReferenceTypes) {
    Text name(u"x");
    SHORT sLoc = 0;
    LONG lAdr = 0;
    VARIANT loc;
    VariantInit(&loc);
    loc.vt = VT_BYREF | VT_I2;
    loc.piVal = &sLoc;
    VARIANT adr;
    VariantInit(&adr);
    adr.vt = VT_BYREF | VT_I4;
    adr.plVal = &lAdr;

    CProbeCtrl ctrl;
    // The address is the third parameter and so stands at rgvarg[0]; the location is the second,
    // at rgvarg[1]. That is why the refusals below expect index 1.
    EXPECT_EQ(ctrl.Call(4, {adr, loc, name.v}), S_OK);
    EXPECT_EQ(sLoc, 7);
    // 70000 does not fit a short, so this also shows that the output was written at the full width
    // of a long.
    EXPECT_EQ(lAdr, 70000);

    VARIANT nullLoc = loc;
    nullLoc.piVal = nullptr;
    // The pointer still leads to a two-byte SHORT while the type now claims a LONG. Writing
    // through it would put four bytes there, so the type has to be compared before any write.
    VARIANT wideLoc = loc;
    wideLoc.vt = VT_BYREF | VT_I4;
    struct Case {
        const char* what;
        VARIANT loc;
    };
    for (const Case& c : {Case{"by value", I2(1)}, Case{"a null reference", nullLoc},
                          Case{"a reference to another type", wideLoc}}) {
        UINT nArgErr = 99;
        EXPECT_EQ(ctrl.Call(4, {adr, c.loc, name.v}, nullptr, &nArgErr), DISP_E_TYPEMISMATCH) << c.what;
        EXPECT_EQ(nArgErr, 1u) << c.what;
    }
}

TEST(DispatchInvoke, NamedArgumentsGoToTheirParameters) {
    CProbeCtrl ctrl;
    Text name(u"N");
    // The first parameter positional; the third and the second named, in that order.
    EXPECT_EQ(ctrl.Call(1, {I2(9), I4(8), name.v}, nullptr, nullptr, DISPATCH_METHOD, nullptr, {2, 1}), S_OK);
    // The list {2, 1} pairs with rgvarg from its start and counts parameters from 0: I2(9) goes to
    // parameter 2 and I4(8) to parameter 1. The name is left over at the end of rgvarg and fills
    // parameter 0 by position.
    EXPECT_EQ(ctrl.m_sPos, 9);
    EXPECT_EQ(ctrl.m_lValue, 8);
    EXPECT_STREQ(static_cast<LPCSTR>(ctrl.m_strName), "N");

    struct Case {
        const char* what;
        std::vector<DISPID> named;
        UINT nArgErr;  // the named argument's index in rgvarg
    };
    // In the last row only rgvarg[0] is named, so rgvarg[2] and rgvarg[1] have already taken
    // parameters 0 and 1 by position, and naming 0 collides. For a name given twice, the second
    // use is the one reported.
    for (const Case& c : {Case{"no such parameter", {5}, 0}, Case{"a negative DISPID", {1, -3}, 1},
                          Case{"named twice", {2, 2}, 1}, Case{"already filled by position", {0}, 0}}) {
        UINT nArgErr = 99;
        EXPECT_EQ(ctrl.Call(1, {I2(1), I4(1), name.v}, nullptr, &nArgErr, DISPATCH_METHOD, nullptr, c.named),
                  DISP_E_PARAMNOTFOUND)
            << c.what;
        EXPECT_EQ(nArgErr, c.nArgErr) << c.what;
    }
}

TEST(DispatchInvoke, RefusesWhatIsNoCallOfAMethod) {
    CProbeCtrl ctrl;
    Text name(u"N");
    struct Case {
        const char* what;
        DISPID dispid;
        WORD wFlags;
        std::vector<VARIANT> args;
        HRESULT hr;
    };
    const std::vector<Case> cases = {
        {"an unknown DISPID", 77, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
        {"too few arguments", 1, DISPATCH_METHOD, {I4(1), name.v}, DISP_E_BADPARAMCOUNT},
        {"too many arguments", -552, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT},
        {"a property put", -552, DISPATCH_PROPERTYPUT, {}, DISP_E_MEMBERNOTFOUND},
        {"a property get alone", -552, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND},
        {"a method that is also a get", -552, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, S_OK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctrl.Call(c.dispid, c.args, nullptr, nullptr, c.wFlags), c.hr) << c.what;
    }
    // DISPID, flags and count are all good here, so the interface id alone causes the refusal.
    // InvokeDispatchMap is called directly in order to pass that id.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(zplat::InvokeDispatchMap(ctrl.Map(), &ctrl, -552, IID_IUnknown, DISPATCH_METHOD, &none, nullptr,
                                       nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

TEST(DispatchInvoke, RunningOutOfMemoryIsTheAutomationException) {
    CProbeCtrl ctrl;
    EXCEPINFO info{};
    // The HRESULT says only that there was an exception; its cause is in scode, as automation
    // callers expect.
    EXPECT_EQ(ctrl.Call(5, {}, nullptr, nullptr, DISPATCH_METHOD, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, E_OUTOFMEMORY);
    EXPECT_STREQ(static_cast<LPCSTR>(zplat::AnsiFromBstr(info.bstrDescription)),
                 "RunOutOfMemory: out of memory.");
    // A control made directly, by no factory, is named by its class.
    EXPECT_STREQ(static_cast<LPCSTR>(zplat::AnsiFromBstr(info.bstrSource)), "COleControl");
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    // Without an EXCEPINFO the call still says so.
    EXPECT_EQ(ctrl.Call(5, {}), DISP_E_EXCEPTION);

    // Memory that runs out while an argument becomes text is the same exception, not a refusal of
    // the argument: nothing is said to be wrong with it.
    UINT nArgErr = 99;
    zplat::FailAllocation(zplat::AllocSite::Heap);  // the text "12" made from the number
    // The strings in info were freed above, so the old pointers are wiped before the structure is
    // used again.
    info = EXCEPINFO{};
    EXPECT_EQ(ctrl.Call(1, {I2(0), I4(0), I4(12)}, nullptr, &nArgErr, DISPATCH_METHOD, &info),
              DISP_E_EXCEPTION);
    // The flag is read before the reset, and the checks follow the reset, so that no fault is
    // still pending when they build strings of their own.
    const bool bFired = zplat::AllocationFaultFired(zplat::AllocSite::Heap);
    zplat::ResetAllocationFaults();
    EXPECT_TRUE(bFired);
    EXPECT_EQ(info.scode, E_OUTOFMEMORY);
    EXPECT_STREQ(static_cast<LPCSTR>(zplat::AnsiFromBstr(info.bstrDescription)), "Store: out of memory.");
    EXPECT_EQ(nArgErr, 99u);
    EXPECT_EQ(ctrl.m_nCalls, 0);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
}

TEST(DispatchInvoke, NamesMatchWithoutRegardToCase) {
    CProbeCtrl ctrl;
    const zplat::DispatchMapEntry* pEntry = zplat::FindDispatchEntryByName(ctrl.Map(), "sToRe");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->dispid, 1);
    // A name that is merely the beginning of an entry's name must not match.
    EXPECT_EQ(zplat::FindDispatchEntryByName(ctrl.Map(), "Stor"), nullptr);
}

}  // namespace
