// What a host gets back for calls the control cannot take: OLE's own answers, through the module.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/com/AutomationText.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeInfo.h"
#include "platform/core/AllocationFaults.h"
#include "tests/endtoend/HostFixture.h"

namespace zarn::endtoend {
namespace {

// Makes calls that the control must refuse, or only just accept, and compares everything a host
// can learn from the outcome: the HRESULT, the argument index, the EXCEPINFO texts and the
// thread's error object. A test sends a call through the fixture's helpers, checks the Answer it
// gets back, then takes the error object to see that it tells the same story. Taking the object
// empties the thread's slot, so it can be done once per failure and before another call replaces
// it. Sentences are compared whole, so a change of wording in the control must be matched here.
constexpr const char* kProgId = "ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

// The calling thread's error object, taken as a host takes it after a failed call.
struct ThreadError {
    HRESULT hr = E_FAIL;  // of GetErrorInfo: S_FALSE when the thread has none
    // The interface the error object names as its origin; stays all zero when there was no object
    // to read.
    GUID guid{};
    std::string strSource;
    std::string strDescription;
};

// GetErrorInfo hands over the object and clears the slot of the calling thread, so this must run
// on the thread whose call failed, and a second call in a row reports S_FALSE. Without an object
// the texts stay empty, and a comparison with an expected sentence fails instead of reading
// through null.
ThreadError TakeThreadError() {
    ThreadError error;
    IErrorInfo* pErrorInfo = nullptr;
    error.hr = GetErrorInfo(0, &pErrorInfo);
    if (pErrorInfo == nullptr) return error;
    // Both BSTRs become the caller's. They are copied into strings first and freed afterwards, and
    // the object's own reference goes last.
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    EXPECT_EQ(pErrorInfo->GetGUID(&error.guid), S_OK);
    EXPECT_EQ(pErrorInfo->GetSource(&bstrSource), S_OK);
    EXPECT_EQ(pErrorInfo->GetDescription(&bstrDescription), S_OK);
    error.strSource = zplat::AnsiFromBstr(bstrSource).GetString();
    error.strDescription = zplat::AnsiFromBstr(bstrDescription).GetString();
    SysFreeString(bstrSource);
    SysFreeString(bstrDescription);
    pErrorInfo->Release();
    return error;
}

class InvokeErrors : public HostFixture {
protected:
    // The control's dispatch interface, as its type information names it.
    GUID DispatchInterface() {
        ITypeInfo* pInfo = nullptr;
        // ASSERT_EQ cannot stand in a function that returns a value, so the failure is only
        // recorded and the null checks below keep the rest from running on a missing object.
        EXPECT_EQ(pDispatch->GetTypeInfo(0, 0, &pInfo), S_OK);
        GUID guid{};
        TYPEATTR* pAttr = nullptr;
        // The TYPEATTR belongs to the type information, so the GUID is copied out before
        // ReleaseTypeAttr gives it back. If either step fails the result is the all-zero GUID.
        if (pInfo != nullptr && SUCCEEDED(pInfo->GetTypeAttr(&pAttr))) {
            guid = pAttr->guid;
            pInfo->ReleaseTypeAttr(pAttr);
        }
        if (pInfo != nullptr) pInfo->Release();
        return guid;
    }
};

// Builds variants the Arg constructors do not offer, even with a type number no VARIANT may have.
// The payload is zeroed because VariantInit promises only the type: VT_DISPATCH then holds a null
// pointer, with no reference to release, which suits Arg::Of since it does not own what it is
// given.
VARIANT OfType(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    v.llVal = 0;
    return v;
}

// Every failure a host can cause in Invoke: its HRESULT, what puArgErr says (the argument's
// index in rgvarg, or left alone), and the sentence in EXCEPINFO and in the thread's error object.
TEST_F(InvokeErrors, EachFailureItsResultItsArgumentAndItsText) {
    const DISPID idSet = Id(u"SetSingleValue");
    const DISPID idGet = Id(u"GetSingleValue");
    const DISPID idLocation = Id(u"GetVarLocAdr");
    const DISPID idReload = Id(u"ReloadPresets");
    const GUID dispatchInterface = DispatchInterface();
    // How a case departs from a well-formed call. The two array shapes null a pointer but leave
    // its count, so the DISPPARAMS contradict themselves; OtherInterface changes only the riid.
    enum class Shape { AsGiven, NoArgumentArray, NoNamedArray, OtherInterface };
    // The value Answer::nArgErr starts with. Finding it after the call means puArgErr was not
    // written, which is expected where no single argument is to blame.
    constexpr UINT kUntouched = 0xFFFFFFFFu;
    // Target of the by-reference arguments in the table. The cases keep its address, so it has to
    // outlive them.
    LONG lAddress = 0;
    struct Case {
        const char* what;
        DISPID dispid;
        // Written in parameter order, first to last; the loop below turns them round for rgvarg.
        std::vector<Arg> args;
        // DISPIDs for rgvarg[0] onwards, so they belong to the last entries of args, counted
        // backwards.
        std::vector<DISPID> named;
        WORD wFlags;
        Shape shape;
        HRESULT hr;
        // An index into the reversed rgvarg, not a parameter number: for GetSingleValue's two
        // positional arguments, a_lpVarName is index 1 and a_sPos is index 0.
        UINT nArgErr;
        const char* pszDescription;
    };
    // Named arguments move the index. In "a long too large" the value is the third of four
    // positional arguments, so it sits at rgvarg[1]. In "a named argument too large" it is given
    // last, sits at rgvarg[0] and is tied to a_lValue by the DISPID 2. In "a named parameter
    // filled by position" rgvarg[0] claims DISPID 0, while the text "c", given first, already
    // fills that parameter from rgvarg[3].
    const std::vector<Case> cases = {
        {"an unknown DISPID",
         999,
         {},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_MEMBERNOTFOUND,
         kUntouched,
         "Invoke: the control has no method with the DISPID 999."},
        {"another interface than IID_NULL",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         {},
         DISPATCH_METHOD,
         Shape::OtherInterface,
         DISP_E_UNKNOWNINTERFACE,
         kUntouched,
         "GetSingleValue: riid must be IID_NULL."},
        {"a property put",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         {},
         DISPATCH_PROPERTYPUT,
         Shape::AsGiven,
         DISP_E_MEMBERNOTFOUND,
         kUntouched,
         "GetSingleValue is a method, called with DISPATCH_METHOD only, not with the flags 0x0004 (a "
         "property "
         "put)."},
        {"a property get alone",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         {},
         DISPATCH_PROPERTYGET,
         Shape::AsGiven,
         DISP_E_MEMBERNOTFOUND,
         kUntouched,
         "GetSingleValue is a method, called with DISPATCH_METHOD only, not with the flags 0x0002 (a "
         "property "
         "get)."},
        {"no call kind",
         idReload,
         {},
         {},
         0,
         Shape::AsGiven,
         DISP_E_MEMBERNOTFOUND,
         kUntouched,
         "ReloadPresets is a method, called with DISPATCH_METHOD only, not with the flags 0x0000 (no call "
         "kind)."},
        {"arguments without rgvarg",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         {},
         DISPATCH_METHOD,
         Shape::NoArgumentArray,
         E_INVALIDARG,
         kUntouched,
         "GetSingleValue: DISPPARAMS gives 2 arguments but rgvarg is null."},
        {"named arguments without their DISPIDs",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         {1},
         DISPATCH_METHOD,
         Shape::NoNamedArray,
         E_INVALIDARG,
         kUntouched,
         "GetSingleValue: DISPPARAMS names 1 argument but rgdispidNamedArgs is null."},
        {"too few arguments",
         idGet,
         {Arg(u"x")},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         "GetSingleValue takes 2 arguments (a_lpVarName, a_sPos), and the call passed 1."},
        {"too many arguments",
         idGet,
         {Arg(u"x"), Arg(SHORT{0}), Arg(SHORT{0})},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         "GetSingleValue takes 2 arguments (a_lpVarName, a_sPos), and the call passed 3."},
        {"an argument for a method without parameters",
         idReload,
         {Arg(SHORT{0})},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         "ReloadPresets takes no arguments, and the call passed 1."},
        {"more names than arguments",
         idGet,
         {Arg(u"x"), Arg(SHORT{0})},
         {0, 1, 1},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         "GetSingleValue: DISPPARAMS names 3 arguments but passes only 2."},
        {"a named DISPID that is no parameter",
         idSet,
         {Arg(u"c"), Arg(u"x"), Arg(LONG{1}), Arg(SHORT{0})},
         {7},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_PARAMNOTFOUND,
         0,
         "SetSingleValue: the named argument rgvarg[0] gives the DISPID 7, and no parameter has it (the "
         "parameters' DISPIDs are 0 to 3: a_lpControlName, a_lpVarName, a_lValue, a_sPos)."},
        {"a parameter named twice",
         idSet,
         {Arg(u"c"), Arg(u"x"), Arg(LONG{1}), Arg(SHORT{0})},
         {3, 3},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_PARAMNOTFOUND,
         1,
         "SetSingleValue: the named arguments rgvarg[0] and rgvarg[1] both give the DISPID 3, a_sPos "
         "(parameter 4)."},
        {"a named parameter filled by position",
         idSet,
         {Arg(u"c"), Arg(u"x"), Arg(LONG{1}), Arg(SHORT{0})},
         {0},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_PARAMNOTFOUND,
         0,
         "SetSingleValue: the named argument rgvarg[0] gives the DISPID 0, a_lpControlName (parameter 1), "
         "which the positional argument rgvarg[3] fills already."},
        {"text for a number",
         idGet,
         {Arg(u"x"), Arg(u"zero")},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_TYPEMISMATCH,
         0,
         "GetSingleValue: a_sPos (parameter 2, rgvarg[0]) must be a short (VT_I2), and the text passed "
         "(VT_BSTR) is no number."},
        {"an interface for text",
         idGet,
         {Arg::Of(OfType(VT_DISPATCH)), Arg(SHORT{0})},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_TYPEMISMATCH,
         1,
         "GetSingleValue: a_lpVarName (parameter 1, rgvarg[1]) must be text (VT_BSTR), and a VT_DISPATCH "
         "does "
         "not convert to it."},
        {"an output by value",
         idLocation,
         {Arg(u"x"), Arg(SHORT{1}), Arg::ByRef(&lAddress)},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_TYPEMISMATCH,
         1,
         "GetVarLocAdr: a_psLoc (parameter 2, rgvarg[1]) must be a VT_BYREF|VT_I2 with a non-null pointer, "
         "not "
         "a VT_I2."},
        {"an output through a null pointer",
         idLocation,
         {Arg(u"x"), Arg::ByRef(static_cast<SHORT*>(nullptr)), Arg::ByRef(&lAddress)},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_TYPEMISMATCH,
         1,
         "GetVarLocAdr: a_psLoc (parameter 2, rgvarg[1]) is a VT_BYREF|VT_I2 with a null pointer."},
        {"a short too large",
         idGet,
         {Arg(u"x"), Arg(LONG{40000})},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_OVERFLOW,
         0,
         "GetSingleValue: a_sPos (parameter 2, rgvarg[0]) must be a short (VT_I2), and the value passed "
         "(VT_I4) "
         "is outside its range, -32768 to 32767."},
        {"a long too large",
         idSet,
         {Arg(u"c"), Arg(u"x"), Arg(LONGLONG{1} << 40), Arg(SHORT{0})},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_OVERFLOW,
         1,
         "SetSingleValue: a_lValue (parameter 3, rgvarg[1]) must be a long (VT_I4), and the value passed "
         "(VT_I8) is outside its range, -2147483648 to 2147483647."},
        {"a named argument too large",
         idSet,
         {Arg(u"c"), Arg(u"x"), Arg(SHORT{0}), Arg(LONGLONG{1} << 40)},
         {2, 3},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_OVERFLOW,
         0,
         "SetSingleValue: a_lValue (parameter 3, rgvarg[0]) must be a long (VT_I4), and the value passed "
         "(VT_I8) is outside its range, -2147483648 to 2147483647."},
        {"a type no VARIANT holds",
         idGet,
         {Arg(u"x"), Arg::Of(OfType(0x00FF))},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_BADVARTYPE,
         0,
         "GetSingleValue: a_sPos (parameter 2, rgvarg[0]) is of type 0x00FF, which no VARIANT may hold."},
        {"a date for a number",
         idGet,
         {Arg(u"x"), Arg::Of(OfType(VT_DATE))},
         {},
         DISPATCH_METHOD,
         Shape::AsGiven,
         DISP_E_BADVARTYPE,
         0,
         "GetSingleValue: a_sPos (parameter 2, rgvarg[0]) must be a short (VT_I2), and a VT_DATE is not "
         "converted to it."},
    };
    for (const Case& c : cases) {
        // These are plain copies of the VARIANT structs and borrow the BSTRs owned by c.args. They
        // must not be cleared here, or the Arg destructors would free the same strings again.
        std::vector<VARIANT> rgvarg;
        // OLE wants the last argument first: {"x", 0} becomes rgvarg[0] = 0 and rgvarg[1] = "x".
        for (auto it = c.args.rbegin(); it != c.args.rend(); ++it) rgvarg.push_back(it->Get());
        // A copy, because the case is const and rgdispidNamedArgs is a pointer to non-const.
        std::vector<DISPID> named = c.named;
        DISPPARAMS params{rgvarg.data(), named.empty() ? nullptr : named.data(),
                          static_cast<UINT>(rgvarg.size()), static_cast<UINT>(named.size())};
        // cArgs keeps its count, so the call claims 2 arguments and has no array to read them
        // from.
        if (c.shape == Shape::NoArgumentArray) params.rgvarg = nullptr;
        if (c.shape == Shape::NoNamedArray) params.rgdispidNamedArgs = nullptr;
        // A stale error object must not survive the call: each failure sets a fresh one.
        SetErrorInfo(0, nullptr);
        // IID_IDispatch stands for any riid other than IID_NULL, the one value Invoke accepts.
        Answer answer =
            Invoke(c.dispid, c.shape == Shape::OtherInterface ? IID_IDispatch : IID_NULL, c.wFlags, &params);
        // The checks do not stop the loop, and each prints c.what, so one run shows every case
        // that differs.
        EXPECT_EQ(answer.hr, c.hr) << c.what;
        EXPECT_EQ(answer.nArgErr, c.nArgErr) << c.what;
        // An EXCEPINFO carries its code in either scode or wCode, with the other zero. OLE needs
        // it filled only for DISP_E_EXCEPTION; here it is expected for each failure, with the same
        // code as the HRESULT.
        EXPECT_EQ(answer.excep.scode, c.hr) << c.what;
        EXPECT_EQ(answer.excep.wCode, 0) << c.what;
        EXPECT_EQ(answer.strSource, kProgId) << c.what;
        EXPECT_EQ(answer.strDescription, c.pszDescription) << c.what;
        const ThreadError error = TakeThreadError();
        EXPECT_EQ(error.hr, S_OK) << c.what;
        EXPECT_EQ(error.strSource, kProgId) << c.what;
        EXPECT_EQ(error.strDescription, c.pszDescription) << c.what;
        EXPECT_TRUE(error.guid == dispatchInterface) << c.what;
        // Taken once: the thread's slot is empty now.
        EXPECT_EQ(TakeThreadError().hr, S_FALSE) << c.what;
        // Clearing an empty VARIANT does nothing, so this holds whether or not the call stored a
        // result.
        VariantClear(&answer.result);
    }
}

// Calls that fit: no text, no argument named, and an error object left by an earlier failure
// stays where it is (a successful call clears nothing).
TEST_F(InvokeErrors, CallsThatFitSayNothing) {
    const DISPID idGet = Id(u"GetSingleValue");
    struct Case {
        const char* what;
        std::vector<Arg> args;
        WORD wFlags;
    };
    // Only acceptance is tested: 2.5 would round to 2, but the returned value is not compared. No
    // variable "x" was added either, and that does not make the call itself fail.
    const std::vector<Case> cases = {
        {"a number that is text", {Arg(u"x"), Arg(u"3")}, DISPATCH_METHOD},
        {"a real rounded half to even", {Arg(u"x"), Arg(2.5)}, DISPATCH_METHOD},
        {"method and get together", {Arg(u"x"), Arg(SHORT{0})}, DISPATCH_METHOD | DISPATCH_PROPERTYGET},
    };
    for (const Case& c : cases) {
        // Leaves an error object behind on purpose and does not take it, so that the check after
        // the good call has something to find. Each round needs its own, since that check empties
        // the slot.
        Answer failed = CallId(999, {});
        // Stops the test here, because without this failure the last comparison would prove
        // nothing.
        ASSERT_EQ(failed.hr, DISP_E_MEMBERNOTFOUND);
        Answer answer = CallId(idGet, c.args, c.wFlags);
        EXPECT_EQ(answer.hr, S_OK) << c.what;
        EXPECT_EQ(answer.nArgErr, 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(answer.excep.scode, S_OK) << c.what;
        EXPECT_TRUE(answer.strSource.empty() && answer.strDescription.empty()) << c.what;
        EXPECT_EQ(TakeThreadError().strDescription, failed.strDescription) << c.what;
        VariantClear(&answer.result);
    }
}

// A host asks ISupportErrorInfo whether an error object can be put down to the interface it
// called. Both the general IID_IDispatch and the control's own dispatch interface must answer
// S_OK, as the error objects name the latter; other interfaces answer S_FALSE even if the control
// implements them.
TEST_F(InvokeErrors, TheControlSaysItsDispatchInterfaceSetsErrorObjects) {
    ISupportErrorInfo* pSupport = nullptr;
    ASSERT_EQ(pDispatch->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&pSupport)), S_OK);
    EXPECT_EQ(pSupport->InterfaceSupportsErrorInfo(IID_IDispatch), S_OK);
    EXPECT_EQ(pSupport->InterfaceSupportsErrorInfo(DispatchInterface()), S_OK);
    EXPECT_EQ(pSupport->InterfaceSupportsErrorInfo(IID_IOleObject), S_FALSE);
    EXPECT_EQ(pSupport->InterfaceSupportsErrorInfo(IID_IUnknown), S_FALSE);
    // The same object: its IUnknown is the control's.
    IUnknown* pFromSupport = nullptr;
    IUnknown* pFromDispatch = nullptr;
    // COM identity: asking for IUnknown through any interface of one object must give the same
    // pointer. Each QueryInterface adds a reference, hence the three releases at the end.
    ASSERT_EQ(pSupport->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pFromSupport)), S_OK);
    ASSERT_EQ(pDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pFromDispatch)), S_OK);
    EXPECT_EQ(pFromSupport, pFromDispatch);
    pFromSupport->Release();
    pFromDispatch->Release();
    pSupport->Release();
}

TEST_F(InvokeErrors, NamesAreFoundWithoutRegardToCase) {
    EXPECT_EQ(Id(u"getsinglevalue"), Id(u"GetSingleValue"));
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"NoSuchMethod")};
    // Starts as 0, which differs from DISPID_UNKNOWN, so the check below proves that a failed
    // lookup writes the output.
    DISPID dispid = 0;
    EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(dispid, DISPID_UNKNOWN);
    const ThreadError error = TakeThreadError();
    EXPECT_EQ(error.strSource, kProgId);
    EXPECT_EQ(error.strDescription, "GetIDsOfNames: the control has no method named \"NoSuchMethod\".");
    // A long name is cut in the sentence.
    std::u16string longName(1000, u'x');
    // The array holds a pointer into longName, which must stay alive and unchanged during the
    // call. Of its 1000 characters the sentence keeps 64, followed by "...".
    names[0] = longName.data();
    EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(TakeThreadError().strDescription,
              "GetIDsOfNames: the control has no method named \"" + std::string(64, 'x') + "...\".");
}

TEST_F(InvokeErrors, NamedArgumentsByTheTypeLibrarysParameterNames) {
    // The first name is the method and the rest are its parameters, whose DISPIDs are their
    // positions counted from 0: a_lValue, the third, is 2 and a_sPos, the fourth, is 3. The
    // upper-case A_LVALUE shows that case is ignored here too.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"SetSingleValue"), const_cast<LPOLESTR>(u"a_sPos"),
                        const_cast<LPOLESTR>(u"A_LVALUE"), const_cast<LPOLESTR>(u"a_nothing")};
    DISPID ids[4] = {};
    // One unknown name fails the call as a whole, yet the names that were found still get their
    // DISPIDs. The Invoke below relies on this by using ids[0], ids[1] and ids[2].
    EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, names, 4, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(ids[2], 2);
    EXPECT_EQ(ids[3], DISPID_UNKNOWN);
    EXPECT_EQ(TakeThreadError().strDescription,
              "GetIDsOfNames: SetSingleValue has no parameter named \"a_nothing\".");

    Expect(u"AddVariable", {Arg(u"Pan")});
    // The value and the position named, out of order; the two names by position.
    // Named arguments come first in rgvarg, and the helper reverses the list it is given: the
    // last given (77) is rgvarg[0], named a_lValue, and the one before (0) names a_sPos.
    Answer answer = CallId(ids[0], {Arg(u"host"), Arg(u"Pan"), Arg(SHORT{0}), Arg(LONG{77})}, DISPATCH_METHOD,
                           {ids[2], ids[1]});
    EXPECT_EQ(answer.hr, S_OK);
    // Reading 77 at position 0 shows that the names were honoured; with the two swapped, the call
    // would have asked for the value 0 at position 77.
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"Pan"), Arg(SHORT{0})}), 77);
}

TEST_F(InvokeErrors, TextOutsideTheCodePageAndNullTexts) {
    // Characters Windows-1252 cannot hold arrive as "?"; "é" and "€" arrive as their bytes.
    Expect(u"AddVariable", {Arg(u"\u65e5\u672c")});
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"??")}), 1);
    Expect(u"AddVariable", {Arg(u"caf\u00e9\u20ac")});
    // The lookup ignores case beyond ASCII as well: "CAFÉ€" finds the variable added as "café€".
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"CAF\u00c9\u20ac")}), 1);
    // A null BSTR is the empty text, the same name as "".
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u""), Arg(SHORT{0})}), 1168);
    // The empty name was unknown a moment ago. Adding a variable under a null BSTR makes it known,
    // which the lookup with "" then confirms.
    Expect(u"AddVariable", {Arg(static_cast<const char16_t*>(nullptr))});
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"")}), 1);
}

TEST_F(InvokeErrors, MemoryRunningOutIsTheAutomationException) {
    // The variable's object cannot be made: the call ends with the automation exception, and the
    // registry holds no half-made variable.
    zplat::FailAllocation(zplat::AllocSite::Object);
    Answer answer = Call(u"AddVariable", {Arg(u"Spare")});
    // Lifted before any check, because the test adds the same variable again further down and that
    // needs the allocation to succeed.
    zplat::ResetAllocationFaults();
    // Unlike the refused calls above, this one fails while the method runs, so the HRESULT is the
    // general DISP_E_EXCEPTION and the cause, E_OUTOFMEMORY, is found only in scode.
    EXPECT_EQ(answer.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(answer.excep.scode, E_OUTOFMEMORY);
    EXPECT_EQ(answer.nArgErr, 0xFFFFFFFFu);
    EXPECT_EQ(answer.strSource, kProgId);
    EXPECT_EQ(answer.strDescription, "AddVariable: out of memory.");
    EXPECT_EQ(TakeThreadError().strDescription, "AddVariable: out of memory.");
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"Spare")}), -1);
    Expect(u"AddVariable", {Arg(u"Spare")});  // and the next call works
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"Spare")}), 1);
}

TEST_F(InvokeErrors, CallsFromAnotherThreadAreRefused) {
    // Looked up on the control's own thread, since GetIDsOfNames refuses other threads too, as
    // checked below.
    const DISPID dispid = Id(u"ReloadPresets");
    constexpr const char* kText =
        "ReloadPresets: called on a thread other than the control's own; every call goes on the thread that "
        "created the control.";
    // Empties this thread's slot, so that the last check can show the refusals left nothing here.
    SetErrorInfo(0, nullptr);
    Answer answer;
    ThreadError error;
    HRESULT hrNames = S_OK;
    ThreadError namesError;
    // The interface pointer is used on the second thread without marshalling, which is the mistake
    // under test. The results go into locals of the test by reference and are read only after the
    // join.
    std::thread other([&] {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        answer = Invoke(dispid, IID_NULL, DISPATCH_METHOD, &none);
        // The error object is the calling thread's, not the control's.
        error = TakeThreadError();
        // The first error has been taken by now; this second failing call would have replaced it.
        LPOLESTR names[] = {const_cast<LPOLESTR>(u"ReloadPresets")};
        DISPID found = 0;
        hrNames = pDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &found);
        namesError = TakeThreadError();
    });
    other.join();
    EXPECT_EQ(answer.hr, RPC_E_WRONG_THREAD);
    EXPECT_EQ(answer.excep.scode, RPC_E_WRONG_THREAD);
    EXPECT_EQ(answer.nArgErr, 0xFFFFFFFFu);
    EXPECT_EQ(answer.strSource, kProgId);
    EXPECT_EQ(answer.strDescription, kText);
    EXPECT_EQ(error.strDescription, kText);
    EXPECT_EQ(hrNames, RPC_E_WRONG_THREAD);
    EXPECT_EQ(namesError.strDescription,
              "GetIDsOfNames: called on a thread other than the control's own; every call goes on the thread "
              "that created the control.");
    // The refusals set error objects on the thread that made the calls, not on the one that owns
    // the control.
    EXPECT_EQ(TakeThreadError().hr, S_FALSE);
}

TEST_F(InvokeErrors, TypeInformationDescribesTheDispatchInterface) {
    UINT nCount = 0;
    EXPECT_EQ(pDispatch->GetTypeInfoCount(&nCount), S_OK);
    // One type information means that 0 is the only valid index, so asking for index 1 at the end
    // must give DISP_E_BADINDEX.
    EXPECT_EQ(nCount, 1u);
    ITypeInfo* pInfo = nullptr;
    ASSERT_EQ(pDispatch->GetTypeInfo(0, 0, &pInfo), S_OK);
    BSTR bstrName = nullptr;
    // MEMBERID_NIL asks for the documentation of the interface itself rather than of a member. The
    // outputs not wanted may be null; the name is a BSTR the caller frees.
    EXPECT_EQ(pInfo->GetDocumentation(MEMBERID_NIL, &bstrName, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(zplat::AnsiFromBstr(bstrName), "_DZARN_DataManager");
    SysFreeString(bstrName);
    // Released before pInfo is passed again as an output, which would otherwise overwrite the only
    // pointer to this reference.
    pInfo->Release();
    EXPECT_EQ(pDispatch->GetTypeInfo(1, 0, &pInfo), DISP_E_BADINDEX);
}

}  // namespace
}  // namespace zarn::endtoend
