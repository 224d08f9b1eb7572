// The usual late-bound call (a method of the map, every argument by position) takes a short way to
// the method. Each case here runs that way and again with every argument named by its own
// parameter, which takes the general way with the arguments in the same places: both give the
// expected answer, and the same one, to the last field.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/com/AutomationText.h"
#include "platform/core/AllocationFaults.h"
#include "tests/platform/dispatch/ProbeCtrl.h"

namespace {

// Runs late-bound calls twice on one probe control, first with positional arguments and then with
// each argument named by its own parameter, and records everything observable in an Outcome. The
// two outcomes must be equal and must also match values written in the tests, so that an error
// common to both ways still shows. Methods without parameters, and call kinds outside the usual
// one, are checked by direct calls to InvokeDispatchMap. The VARIANT builders only borrow texts
// and referenced variables; the fixture frees the texts it makes when the test ends.
VARIANT Of(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}
VARIANT I2(SHORT n) {
    VARIANT v = Of(VT_I2);
    v.iVal = n;
    return v;
}
VARIANT I4(LONG n) {
    VARIANT v = Of(VT_I4);
    v.lVal = n;
    return v;
}
VARIANT R8(double d) {
    VARIANT v = Of(VT_R8);
    v.dblVal = d;
    return v;
}
VARIANT Text(BSTR bstr) {
    VARIANT v = Of(VT_BSTR);
    v.bstrVal = bstr;  // borrowed
    return v;
}
// Holds the address of the caller's BSTR variable, which must outlive the call. There are two
// kinds of null here: a null address, which is refused, and a valid address of a null BSTR, which
// reads as empty text.
VARIANT RefText(BSTR* pbstr) {
    VARIANT v = Of(VT_BYREF | VT_BSTR);
    v.pbstrVal = pbstr;
    return v;
}
VARIANT RefI2(SHORT* ps) {
    VARIANT v = Of(VT_BYREF | VT_I2);
    v.piVal = ps;
    return v;
}
VARIANT RefI4(LONG* pl) {
    VARIANT v = Of(VT_BYREF | VT_I4);
    v.plVal = pl;
    return v;
}
VARIANT RefVariant(VARIANT* pv) {
    VARIANT v = Of(VT_BYREF | VT_VARIANT);
    v.pvarVal = pv;
    return v;
}
VARIANT Missing() {
    VARIANT v = Of(VT_ERROR);
    v.scode = DISP_E_PARAMNOTFOUND;  // how hosts leave out an optional argument
    return v;
}

// Everything a call gives back and everything the method received.
struct Outcome {
    HRESULT hr = S_OK;
    UINT nArgErr = 0;
    SCODE scode = 0;
    std::string strSource;
    std::string strDescription;
    VARTYPE vtResult = VT_EMPTY;
    LONGLONG llResult = 0;
    int nCalls = 0;
    std::string strName;
    LONG lValue = 0;
    SHORT sPos = 0;

    // The defaulted comparison takes in all fields, so a field added to the struct is compared
    // between the two ways without further code.
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    // Each hexadecimal value is followed by std::dec because the setting stays on the stream and
    // would otherwise change the numbers after it.
    return os << "hr 0x" << std::hex << static_cast<unsigned>(o.hr) << std::dec << ", argErr " << o.nArgErr
              << ", scode 0x" << std::hex << static_cast<unsigned>(o.scode) << std::dec << ", \""
              << o.strDescription << "\", result vt " << o.vtResult << " = " << o.llResult << ", calls "
              << o.nCalls << ", \"" << o.strName << "\" " << o.lValue << " " << o.sPos;
}

// The call by position or with every argument named by its parameter's DISPID (rgvarg[i] is the
// parameter cArgs - 1 - i). makeResult fills the result variant before the call.
Outcome CallOnce(CProbeCtrl& ctrl, DISPID dispid, const std::vector<VARIANT>& args, bool bNamed,
                 const std::function<void(VARIANT&)>& makeResult) {
    std::vector<DISPID> named;
    // Three arguments give the names {2, 1, 0}, so rgvarg[0] still goes to the last parameter. An
    // empty argument list gives no names, and then both kinds of call are the same.
    if (bNamed) {
        for (std::size_t i = 0; i < args.size(); ++i)
            named.push_back(static_cast<DISPID>(args.size() - 1 - i));
    }
    VARIANT result;
    VariantInit(&result);
    // Runs afresh for each call, since a call may free the text it finds in the result; sharing
    // one prepared variant between calls would free that text twice.
    makeResult(result);
    Outcome o;
    // 99 stands for an index the call did not write, as 0 is a valid index.
    o.nArgErr = 99;
    EXCEPINFO info{};
    // Only the counter is reset. The name, long and short keep what the last successful call
    // stored, so after a refusal the Outcome repeats those older values, the same for both ways.
    ctrl.m_nCalls = 0;
    o.hr = ctrl.Call(dispid, args, &result, &o.nArgErr, DISPATCH_METHOD, &info, named);
    o.scode = info.scode;
    o.strSource = zplat::AnsiFromBstr(info.bstrSource).GetString();
    o.strDescription = zplat::AnsiFromBstr(info.bstrDescription).GetString();
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    o.vtResult = result.vt;
    // A short or a long is read through its own member, because the remaining bytes of the
    // eight-byte union need not be zero. Reading llVal for them could make equal results look
    // different.
    o.llResult = result.vt == VT_I2 ? result.iVal : result.vt == VT_I4 ? result.lVal : result.llVal;
    // Has to follow the reading of the type and value, as clearing sets the type to VT_EMPTY.
    VariantClear(&result);
    o.nCalls = ctrl.m_nCalls;
    o.strName = ctrl.m_strName.GetString();
    o.lValue = ctrl.m_lValue;
    o.sPos = ctrl.m_sPos;
    return o;
}

// The default preparation: the result stays as VariantInit left it, empty.
void NoResult(VARIANT&) {}

// Keeps the BSTRs that the tests lend to their VARIANTs and holds the comparison of the two ways.
// Since the arguments do not own their text, the same list can be used for several calls.
class DispatchUsualCall : public ::testing::Test {
protected:
    ~DispatchUsualCall() override {
        for (BSTR bstr : m_texts) SysFreeString(bstr);
    }
    // The BSTR is returned by value, so later growth of the vector does not affect pointers
    // already handed out.
    BSTR Bstr(const char* psz) { return m_texts.emplace_back(zplat::BstrFromAnsi(psz)); }

    // Runs both ways and checks both against the expected HRESULT, argument and text.
    void Expect(const char* pszWhat, CProbeCtrl& ctrl, DISPID dispid, const std::vector<VARIANT>& args,
                HRESULT hr, UINT nArgErr, const std::function<void(VARIANT&)>& makeResult = NoResult) {
        const Outcome usual = CallOnce(ctrl, dispid, args, false, makeResult);
        const Outcome general = CallOnce(ctrl, dispid, args, true, makeResult);
        // Once the two outcomes are known to be equal, the remaining checks need to look at only
        // one of them.
        EXPECT_EQ(usual, general) << pszWhat;
        EXPECT_EQ(usual.hr, hr) << pszWhat;
        EXPECT_EQ(usual.nArgErr, nArgErr) << pszWhat;
        EXPECT_EQ(usual.nCalls, SUCCEEDED(hr) ? 1 : 0) << pszWhat;
        // A refusal repeats its HRESULT in scode. This does not hold for an exception thrown by
        // the method, where the HRESULT is DISP_E_EXCEPTION and scode holds the cause, so such
        // calls cannot go through this function.
        EXPECT_EQ(usual.scode, SUCCEEDED(hr) ? 0 : hr) << pszWhat;
        EXPECT_EQ(usual.strDescription.empty(), SUCCEEDED(hr)) << pszWhat << ": " << usual.strDescription;
    }

    std::vector<BSTR> m_texts;
};

TEST_F(DispatchUsualCall, ArgumentsOfEveryKindArriveAsByTheGeneralWay) {
    CProbeCtrl ctrl;
    const std::string strLong(300, 'N');  // far beyond a short string's own buffer
    BSTR bstrLong = Bstr(strLong.c_str());
    BSTR bstrText = Bstr("Vol\xE9");
    BSTR bstrNull = nullptr;
    SHORT sPos = 12;
    VARIANT inner = I4(77);
    struct Case {
        const char* what;
        std::vector<VARIANT> args;  // last to first
        const char* pszName;
        LONG lValue;
        SHORT sPos;
    };
    // Conversions follow automation's rules: the real 2.5 lies halfway and rounds to the even 2,
    // not to 3, and the blanks around " 7 " are ignored. The referenced values must arrive as what
    // they point to, 12 and 77.
    const std::vector<Case> cases = {
        {"each of its own type", {I2(3), I4(-5), Text(bstrText)}, "Vol\xE9", -5, 3},
        {"a long name", {I2(0), I4(0), Text(bstrLong)}, strLong.c_str(), 0, 0},
        {"a null BSTR", {I2(0), I4(0), Text(nullptr)}, "", 0, 0},
        {"text by reference", {I2(0), I4(0), RefText(&bstrText)}, "Vol\xE9", 0, 0},
        {"a null BSTR by reference", {I2(0), I4(0), RefText(&bstrNull)}, "", 0, 0},
        {"a number for the text", {I2(0), I4(0), I4(12)}, "12", 0, 0},
        {"nothing for the text", {I2(0), I4(0), Of(VT_EMPTY)}, "", 0, 0},
        {"a real for the long, rounded", {I2(0), R8(2.5), Text(bstrText)}, "Vol\xE9", 2, 0},
        {"text for the numbers", {Text(Bstr(" 7 ")), Text(Bstr("-9")), Text(bstrText)}, "Vol\xE9", -9, 7},
        {"a short by reference", {RefI2(&sPos), I4(0), Text(bstrText)}, "Vol\xE9", 0, 12},
        {"a variant by reference", {I2(0), RefVariant(&inner), Text(bstrText)}, "Vol\xE9", 77, 0},
    };
    for (const Case& c : cases) {
        Expect(c.what, ctrl, 1, c.args, S_OK, 99);
        // The control now holds what the second, named call stored; the comparison of outcomes has
        // already shown that the positional call stored the same.
        EXPECT_EQ(ctrl.m_strName, c.pszName) << c.what;
        EXPECT_EQ(ctrl.m_lValue, c.lValue) << c.what;
        EXPECT_EQ(ctrl.m_sPos, c.sPos) << c.what;
    }
}

TEST_F(DispatchUsualCall, RefusedArgumentsAreNamedAsByTheGeneralWay) {
    CProbeCtrl ctrl;
    BSTR bstrText = Bstr("x");
    SHORT sLoc = 0;
    LONG lAdr = 0;
    VARIANT dispatch = Of(VT_DISPATCH);
    dispatch.pdispVal = nullptr;
    struct Case {
        const char* what;
        DISPID dispid;
        std::vector<VARIANT> args;
        HRESULT hr;
        UINT nArgErr;
    };
    // Arguments are taken from the first parameter on, which is the highest index. In the row with
    // two bad arguments, the null text reference at index 2 is therefore reported, and not the bad
    // type at index 0. A wrong count concerns no single argument, so its index stays 99.
    const std::vector<Case> cases = {
        {"a null text reference", 1, {I2(0), I4(0), RefText(nullptr)}, DISP_E_TYPEMISMATCH, 2},
        {"an interface for the text", 1, {I2(0), I4(0), dispatch}, DISP_E_TYPEMISMATCH, 2},
        {"a left-out short", 1, {Missing(), I4(0), Text(bstrText)}, DISP_E_TYPEMISMATCH, 0},
        {"a short out of range", 1, {I4(40000), I4(0), Text(bstrText)}, DISP_E_OVERFLOW, 0},
        {"text that is no number", 1, {Text(Bstr("abc")), I4(0), Text(bstrText)}, DISP_E_TYPEMISMATCH, 0},
        {"a null short reference", 1, {RefI2(nullptr), I4(0), Text(bstrText)}, DISP_E_TYPEMISMATCH, 0},
        {"a type no VARIANT holds", 1, {Of(0xFF), I4(0), Text(bstrText)}, DISP_E_BADVARTYPE, 0},
        {"a date for the long", 1, {I2(0), Of(VT_DATE), Text(bstrText)}, DISP_E_BADVARTYPE, 1},
        {"the first refusal of two", 1, {Of(0xFF), I4(0), RefText(nullptr)}, DISP_E_TYPEMISMATCH, 2},
        {"an output by value", 4, {RefI4(&lAdr), I2(0), Text(bstrText)}, DISP_E_TYPEMISMATCH, 1},
        {"an output of the wrong type",
         4,
         {RefI2(&sLoc), RefI2(&sLoc), Text(bstrText)},
         DISP_E_TYPEMISMATCH,
         0},
        {"one argument missing", 1, {I4(0), Text(bstrText)}, DISP_E_BADPARAMCOUNT, 99},
        {"one argument too many", 3, {I2(1), I2(2)}, DISP_E_BADPARAMCOUNT, 99},
    };
    for (const Case& c : cases) Expect(c.what, ctrl, c.dispid, c.args, c.hr, c.nArgErr);
    // The refused calls reached no method.
    EXPECT_EQ(sLoc, 0);
    EXPECT_EQ(lAdr, 0);
}

TEST_F(DispatchUsualCall, TheResultVariantIsClearedAndFilledAsByTheGeneralWay) {
    CProbeCtrl ctrl;
    struct Case {
        const char* what;
        // Puts a leftover value in the result variant before the call, as a host does when it uses
        // one variant again.
        std::function<void(VARIANT&)> makeResult;
        DISPID dispid;
        std::vector<VARIANT> args;
        HRESULT hr;
        UINT nArgErr;
        VARTYPE vtAfter;
    };
    // The last two rows fix the order of the steps: the count is checked first, then the result is
    // cleared, then the arguments are converted. A wrong count therefore leaves the old VT_I4 in
    // place, while a refused argument finds the result already empty. Changing that order would
    // change what a host sees after a failed call.
    const std::vector<Case> cases = {
        {"empty, a short result", NoResult, 3, {I2(9)}, S_OK, 99, VT_I2},
        {"a number left from a call before", [](VARIANT& v) { v = I4(5); }, 3, {I2(9)}, S_OK, 99, VT_I2},
        // The text is freed (the sanitizers and valgrind see a leak otherwise).
        {"text left in it",
         [](VARIANT& v) { v = Text(zplat::BstrFromAnsi("old")); },
         3,
         {I2(9)},
         S_OK,
         99,
         VT_I2},
        {"text, a method with no result",
         [](VARIANT& v) { v = Text(zplat::BstrFromAnsi("old")); },
         -552,
         {},
         S_OK,
         99,
         VT_EMPTY},
        {"a number, a method with no result", [](VARIANT& v) { v = R8(1.5); }, -552, {}, S_OK, 99, VT_EMPTY},
        {"a 64-bit result", [](VARIANT& v) { v = I2(1); }, 2, {I4(41)}, S_OK, 99, VT_I8},
        {"a result beyond the index", NoResult, 300, {}, S_OK, 99, VT_I4},
        {"cleared before a refused argument",
         [](VARIANT& v) { v = I4(5); },
         3,
         {Of(VT_DATE)},
         DISP_E_BADVARTYPE,
         0,
         VT_EMPTY},
        {"left alone by a wrong count",
         [](VARIANT& v) { v = I4(5); },
         3,
         {},
         DISP_E_BADPARAMCOUNT,
         99,
         VT_I4},
    };
    for (const Case& c : cases) {
        Expect(c.what, ctrl, c.dispid, c.args, c.hr, c.nArgErr, c.makeResult);
        // The helper above returns nothing, so one more positional call is made to look at the
        // type left in the result.
        EXPECT_EQ(CallOnce(ctrl, c.dispid, c.args, false, c.makeResult).vtResult, c.vtAfter) << c.what;
    }
    // These check the values themselves, which the table leaves open: 9 gives 4, 41 gives 42, and
    // the method with DISPID 300 returns 300.
    EXPECT_EQ(CallOnce(ctrl, 3, {I2(9)}, false, NoResult).llResult, 4);
    EXPECT_EQ(CallOnce(ctrl, 2, {I4(41)}, false, NoResult).llResult, 42);
    EXPECT_EQ(CallOnce(ctrl, 300, {}, false, NoResult).llResult, 300);
}

// Methods without parameters cannot be named: the general way is the call without a DISPPARAMS.
TEST_F(DispatchUsualCall, ExceptionsOfTheMethodAreSaidAsByTheGeneralWay) {
    CProbeCtrl ctrl;
    struct Case {
        DISPID dispid;
        SCODE scode;
        const char* pszDescription;
    };
    for (const Case& c : {Case{5, E_OUTOFMEMORY, "RunOutOfMemory: out of memory."},
                          Case{6, E_UNEXPECTED, "RunIntoTrouble: an unexpected failure."}}) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        EXCEPINFO usual{};
        EXCEPINFO general{};
        // One variable serves both calls and must still be 99 after them, as an exception inside a
        // method is not the fault of an argument.
        UINT nArgErr = 99;
        EXPECT_EQ(zplat::InvokeDispatchMap(ctrl.Map(), &ctrl, c.dispid, IID_NULL, DISPATCH_METHOD, &none,
                                           nullptr, &usual, &nArgErr),
                  DISP_E_EXCEPTION);
        EXPECT_EQ(zplat::InvokeDispatchMap(ctrl.Map(), &ctrl, c.dispid, IID_NULL, DISPATCH_METHOD, nullptr,
                                           nullptr, &general, &nArgErr),
                  DISP_E_EXCEPTION);
        EXPECT_EQ(nArgErr, 99u);
        // The list holds shallow copies of both structures, so freeing through the copies releases
        // the strings of usual and general. Those two must not be freed again afterwards.
        for (const EXCEPINFO& info : {usual, general}) {
            EXPECT_EQ(info.scode, c.scode);
            EXPECT_EQ(zplat::AnsiFromBstr(info.bstrDescription), c.pszDescription);
            EXPECT_EQ(zplat::AnsiFromBstr(info.bstrSource), "COleControl");
            SysFreeString(info.bstrSource);
            SysFreeString(info.bstrDescription);
        }
    }
}

// Memory that runs out while an argument becomes text is the automation exception both ways.
TEST_F(DispatchUsualCall, MemoryRunningOutInAConversionIsSaidAsByTheGeneralWay) {
    CProbeCtrl ctrl;
    for (const bool bNamed : {false, true}) {
        // The fault is set anew in each round because the reset below removes it.
        zplat::FailAllocation(zplat::AllocSite::Heap);  // the text "12" made from the number
        const Outcome o = CallOnce(ctrl, 1, {I2(0), I4(0), I4(12)}, bNamed, NoResult);
        const bool bFired = zplat::AllocationFaultFired(zplat::AllocSite::Heap);
        zplat::ResetAllocationFaults();
        // Shows that the exception came from the fault set here and not from some other failure.
        EXPECT_TRUE(bFired) << bNamed;
        EXPECT_EQ(o.hr, DISP_E_EXCEPTION) << bNamed;
        EXPECT_EQ(o.scode, E_OUTOFMEMORY) << bNamed;
        EXPECT_EQ(o.nArgErr, 99u) << bNamed;
        // The text could not be made, so the method must not have been entered with an incomplete
        // argument.
        EXPECT_EQ(o.nCalls, 0) << bNamed;
        EXPECT_EQ(o.strDescription, "Store: out of memory.") << bNamed;
    }
}

// The call kinds and interfaces the short way does not take still get their refusals.
TEST_F(DispatchUsualCall, WhatIsNoUsualCallIsRefusedAsBefore) {
    CProbeCtrl ctrl;
    BSTR bstrText = Bstr("x");
    std::vector<VARIANT> args = {I2(0), I4(0), Text(bstrText)};
    // Only points into args, so the vector must stay alive and unchanged in size while the rows
    // are run.
    DISPPARAMS params{args.data(), nullptr, 3, 0};
    DISPPARAMS noArray{nullptr, nullptr, 3, 0};
    struct Case {
        const char* what;
        DISPID dispid;
        const IID* piid;
        WORD wFlags;
        DISPPARAMS* pParams;
        HRESULT hr;
    };
    // The arguments suit DISPID 1, so each refusal comes from the one thing its row changes. A put
    // flag refuses the call even beside DISPATCH_METHOD, whereas a get flag is accepted beside it
    // and refused alone.
    const Case cases[] = {
        {"an interface other than IID_NULL", 1, &IID_IUnknown, DISPATCH_METHOD, &params,
         DISP_E_UNKNOWNINTERFACE},
        {"a property put", 1, &IID_NULL, DISPATCH_METHOD | DISPATCH_PROPERTYPUT, &params,
         DISP_E_MEMBERNOTFOUND},
        {"a property put by reference", 1, &IID_NULL, DISPATCH_METHOD | DISPATCH_PROPERTYPUTREF, &params,
         DISP_E_MEMBERNOTFOUND},
        {"a property get alone", 1, &IID_NULL, DISPATCH_PROPERTYGET, &params, DISP_E_MEMBERNOTFOUND},
        {"a method and a get", 1, &IID_NULL, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, S_OK},
        {"arguments counted without their array", 1, &IID_NULL, DISPATCH_METHOD, &noArray, E_INVALIDARG},
        {"an unknown DISPID inside the index", 0, &IID_NULL, DISPATCH_METHOD, &params, DISP_E_MEMBERNOTFOUND},
        {"an unknown DISPID beyond it", 301, &IID_NULL, DISPATCH_METHOD, &params, DISP_E_MEMBERNOTFOUND},
    };
    for (const Case& c : cases) {
        EXCEPINFO info{};
        EXPECT_EQ(zplat::InvokeDispatchMap(ctrl.Map(), &ctrl, c.dispid, *c.piid, c.wFlags, c.pParams, nullptr,
                                           &info, nullptr),
                  c.hr)
            << c.what;
        // A refusal has to fill the EXCEPINFO even though no argument index is asked for; the
        // accepted row must leave scode at 0.
        EXPECT_EQ(info.scode, FAILED(c.hr) ? c.hr : 0) << c.what;
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
    }
}

}  // namespace
