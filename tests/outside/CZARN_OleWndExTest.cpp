// Late-bound calls into a host tool: arguments are tagged by kind, checked against the method's
// call form, and a call that does not fit never reaches the handler nor the result holder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_OleWndEx.h"

namespace {

// Registers five methods whose handlers store their arguments before they answer, so a test learns
// from calls both whether a handler ran and what it was given.
class FakeTool final : public CZARN_OleWndEx {
public:
    // The handlers capture this, so a FakeTool must stay where it was built for as long as it
    // takes calls.
    FakeTool() {
        // The tool answers itself for one name and null for another, yet returns 1 both times: a
        // tool that is not found is still a call that went through.
        AddMethod("GetTool", ZARN_FORM_GETTOOL, [this](void* pResult, const ZARN_ArgList& args) {
            record(args);
            *static_cast<CZARN_OleWndEx**>(pResult) =
                std::string(args.GetText(0)) == "CommunicationLayer" ? this : nullptr;
            return 1;
        });
        AddMethod("GetInformation", ZARN_FORM_GETINFORMATION,
                  [this](void* pResult, const ZARN_ArgList& args) {
                      record(args);
                      *static_cast<CString*>(pResult) = "yes";
                      return 1;
                  });
        // The caller owns the CBstr put into the holder and must delete it.
        AddMethod("GetData", ZARN_FORM_GETDATA, [this](void* pResult, const ZARN_ArgList& args) {
            record(args);
            // The error holder is written only when the argument is an int*; GetIntPtr gives null
            // for nullptr.
            if (int* pnError = args.GetIntPtr(3)) *pnError = 0;
            // The size asked for is capped at the three bytes there are: 2 gives two bytes, 10
            // would give three.
            const BYTE abBytes[] = {1, 2, 3};
            *static_cast<CBstr**>(pResult) = new CBstr(abBytes, args.GetInt(2) < 3 ? args.GetInt(2) : 3);
            return 1;
        });
        // The result holder is unnamed because this handler never writes one, so callers may pass
        // null for it.
        AddMethod("AppendDescription", ZARN_FORM_APPENDDESCRIPTION, [this](void*, const ZARN_ArgList& args) {
            record(args);
            return 1;
        });
        AddMethod("SetData", ZARN_FORM_SETDATA, [this](void*, const ZARN_ArgList& args) {
            record(args);
            return 7;  // whatever the handler answers is the call's result
        });
    }

    // The arguments as the handler saw them; a text is copied, since it lives only during the call.
    struct Recorded {
        ZARN_ArgKind eKind;
        std::int64_t nInt;
        std::string strText;
        // Kept for comparing addresses; the tests never read through it.
        const void* pPointer;
    };
    // One inner list for each call that reached a handler, in call order; an empty outer list
    // proves that no handler ran.
    std::vector<std::vector<Recorded>> calls;

private:
    void record(const ZARN_ArgList& args) {
        std::vector<Recorded> copy;
        for (int i = 0; i < args.GetCount(); ++i) {
            const ZARN_Arg& arg = *args.GetAt(i);
            // An int* is taken first, otherwise the bytes pointer, so an argument that carries
            // neither is recorded as null.
            const void* pPointer = arg.pnInt != nullptr ? static_cast<const void*>(arg.pnInt) : arg.pbBytes;
            // GetText gives an empty string for arguments that are not text, so strText can be
            // built for every kind.
            copy.push_back({arg.eKind, arg.nInt, args.GetText(i), pPointer});
        }
        calls.push_back(copy);
    }
};

// Any result holder of the forms, filled with a pattern the handlers never write.
struct Holders {
    // The two made-up addresses are compared but never followed. They differ from null, so a
    // refusal that cleared its holder would be noticed too.
    CZARN_OleWndEx* pTool = reinterpret_cast<CZARN_OleWndEx*>(0x1234);
    CString strInfo = "untouched";
    CBstr* pBstr = reinterpret_cast<CBstr*>(0x5678);
};

TEST(CZARN_OleWndExTest, CallsThatDoNotFitAreRefusedAndLeaveTheHolderUntouched) {
    // The GetData handler would set this to 0, so -5 surviving shows that the handler did not run.
    int nError = -5;
    const BYTE abBytes[] = {1};
    // The call is a std::function because some rows capture nError or abBytes by reference, which
    // a plain function pointer could not hold.
    struct Case {
        const char* pszName;
        std::function<int(FakeTool&, Holders&)> call;
    };
    // The rows aim at one misfit each: the name, the number of arguments, a kind, a range or a
    // missing holder.
    const Case cases[] = {
        {"unknown method",
         [](FakeTool& t, Holders& h) { return t.InvokeHelperEx("GetWhatever", &h.pTool, "X"); }},
        {"name in another case",
         [](FakeTool& t, Holders& h) { return t.InvokeHelperEx("gettool", &h.pTool, "X"); }},
        {"empty name", [](FakeTool& t, Holders& h) { return t.InvokeHelperEx("", &h.pTool, "X"); }},
        {"too few arguments", [](FakeTool& t, Holders& h) { return t.InvokeHelperEx("GetTool", &h.pTool); }},
        {"too many arguments",
         [](FakeTool& t, Holders& h) {
             // The text alone would fit, so the extra int is what gets this call refused.
             return t.InvokeHelperEx("GetTool", &h.pTool, "CommunicationLayer", 1);
         }},
        {"int where text goes",
         [](FakeTool& t, Holders& h) { return t.InvokeHelperEx("GetInformation", &h.strInfo, 3); }},
        {"text where an int goes",
         [&](FakeTool& t, Holders& h) { return t.InvokeHelperEx("GetData", &h.pBstr, "0", 0, 1, &nError); }},
        {"bytes where int* goes",
         [&](FakeTool& t, Holders& h) { return t.InvokeHelperEx("GetData", &h.pBstr, 0, 0, 1, abBytes); }},
        {"nullptr where an int goes",
         [&](FakeTool& t, Holders& h) {
             // nullptr has a kind of its own and is not taken as the integer 0, although 0 would
             // be a valid location.
             return t.InvokeHelperEx("GetData", &h.pBstr, nullptr, 0, 1, &nError);
         }},
        {"location above 255",
         [&](FakeTool& t, Holders& h) { return t.InvokeHelperEx("GetData", &h.pBstr, 256, 0, 1, &nError); }},
        {"negative address",
         [&](FakeTool& t, Holders& h) { return t.InvokeHelperEx("GetData", &h.pBstr, 0, -1, 1, &nError); }},
        {"size above 65535",
         [&](FakeTool& t, Holders& h) {
             // 65536 is the first size past the bound.
             return t.InvokeHelperEx("GetData", &h.pBstr, 0, 0, 65536, &nError);
         }},
        {"address beyond 32 bits",
         [&](FakeTool& t, Holders& h) {
             // Cut to 32 bits, 4294967296 would become 0 and pass, so the range has to be checked
             // on the full 64-bit value.
             return t.InvokeHelperEx("GetData", &h.pBstr, 0, std::int64_t{1} << 32, 1, &nError);
         }},
        {"null holder for GetTool",
         [](FakeTool& t, Holders&) { return t.InvokeHelperEx("GetTool", nullptr, "X"); }},
        {"null holder for GetInformation",
         [](FakeTool& t, Holders&) { return t.InvokeHelperEx("GetInformation", nullptr, "DEBUG"); }},
        {"null holder for GetData",
         [&](FakeTool& t, Holders&) { return t.InvokeHelperEx("GetData", nullptr, 0, 0, 1, &nError); }},
        {"int* where bytes go",
         [&](FakeTool& t, Holders&) { return t.InvokeHelperEx("SetData", nullptr, 0, 0, 1, &nError); }},
    };
    // Tool and holders are new for each row, so one row's recorded calls or writes cannot hide or
    // cause a failure in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        FakeTool tool;
        Holders holders;
        EXPECT_EQ(c.call(tool, holders), 0);
        EXPECT_TRUE(tool.calls.empty());
        EXPECT_EQ(holders.pTool, reinterpret_cast<CZARN_OleWndEx*>(0x1234));
        EXPECT_EQ(holders.strInfo, CString("untouched"));
        EXPECT_EQ(holders.pBstr, reinterpret_cast<CBstr*>(0x5678));
        // nError is shared by all rows, so once something writes it, the later rows fail here as
        // well.
        EXPECT_EQ(nError, -5);
    }
}

TEST(CZARN_OleWndExTest, CallsThatFitReachTheHandler) {
    FakeTool tool;

    CZARN_OleWndEx* pTool = nullptr;
    EXPECT_NE(tool.InvokeHelperEx("GetTool", &pTool, "CommunicationLayer"), 0);
    EXPECT_EQ(pTool, &tool);

    const CString strKey = "NoMsgBox";  // a CString goes as its text
    CString strInfo;
    EXPECT_NE(tool.InvokeHelperEx("GetInformation", &strInfo, strKey), 0);
    EXPECT_EQ(strInfo, CString("yes"));
    // The last recorded call is the GetInformation one, and its first argument shows that the
    // CString arrived as text.
    EXPECT_EQ(tool.calls.back()[0].strText, "NoMsgBox");

    // Integers of any width and signedness are ints; the bounds of the form are inclusive.
    int nError = -1;
    CBstr* pBstr = nullptr;
    const SHORT sLocation = 255;
    const DWORD dwAddress = 65535;
    const WORD wSize = 2;
    EXPECT_NE(tool.InvokeHelperEx("GetData", &pBstr, sLocation, dwAddress, wSize, &nError), 0);
    // The next check reads through the pointer, so the test has to stop here if it is null.
    ASSERT_NE(pBstr, nullptr);
    // A size of 2 is below the handler's three bytes, so two come back.
    EXPECT_EQ(pBstr->GetLength(), 2);
    EXPECT_EQ(nError, 0);
    delete pBstr;
    // This reference points into tool.calls and may dangle once another call is recorded, so it is
    // read only before the next InvokeHelperEx.
    const auto& args = tool.calls.back();
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0].nInt, 255);
    EXPECT_EQ(args[1].nInt, 65535);
    EXPECT_EQ(args[2].nInt, 2);
    EXPECT_EQ(args[3].eKind, ZARN_ArgKind::IntPtr);
    EXPECT_EQ(args[3].pPointer, &nError);

    // Scratch holders may be null; nullptr fits a pointer argument.
    EXPECT_NE(tool.InvokeHelperEx("AppendDescription", nullptr, "line"), 0);
    const BYTE abBytes[] = {9, 8};
    EXPECT_EQ(tool.InvokeHelperEx("SetData", nullptr, 0, 0, 2, abBytes), 7);
    EXPECT_EQ(tool.calls.back()[3].pPointer, abBytes);
    // With a size of 0 and no data, the argument arrives as Null, not as a Bytes argument holding
    // a null pointer.
    EXPECT_EQ(tool.InvokeHelperEx("SetData", nullptr, 0, 0, 0, nullptr), 7);
    EXPECT_EQ(tool.calls.back()[3].eKind, ZARN_ArgKind::Null);
    // One call each to GetTool, GetInformation, GetData and AppendDescription, and two to SetData.
    EXPECT_EQ(tool.calls.size(), 6u);
}

TEST(CZARN_OleWndExTest, ArgumentsAreTaggedByTheirType) {
    char szMutable[] = "m";
    int n = 0;
    BYTE b = 0;
    // Pointers to const and to mutable bytes must both be tagged as Bytes, so both are tried.
    const BYTE* pcb = &b;
    struct Case {
        ZARN_Arg arg;
        ZARN_ArgKind eKind;
    };
    const Case cases[] = {
        {ZARN_MakeArg(5), ZARN_ArgKind::Int},
        {ZARN_MakeArg('x'), ZARN_ArgKind::Int},
        {ZARN_MakeArg(DWORD{0xFFFFFFFF}), ZARN_ArgKind::Int},
        {ZARN_MakeArg(static_cast<const char*>("t")), ZARN_ArgKind::Text},
        {ZARN_MakeArg(static_cast<char*>(szMutable)), ZARN_ArgKind::Text},
        {ZARN_MakeArg(CString("c")), ZARN_ArgKind::Text},
        {ZARN_MakeArg(&n), ZARN_ArgKind::IntPtr},
        {ZARN_MakeArg(&b), ZARN_ArgKind::Bytes},
        {ZARN_MakeArg(pcb), ZARN_ArgKind::Bytes},
        {ZARN_MakeArg(nullptr), ZARN_ArgKind::Null},
    };
    // The row index is printed on failure, since the rows have no names.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].arg.eKind, cases[i].eKind) << i;
    EXPECT_EQ(ZARN_MakeArg(DWORD{0xFFFFFFFF}).nInt, 0xFFFFFFFFll);  // kept exactly, so range checks see it
}

TEST(CZARN_OleWndExTest, ArgListAccessorsGiveSafeValuesForOtherKinds) {
    int n = 3;
    // Four arguments, one each of int, nullptr, int* and a text pointer that is null, give the
    // valid indexes 0 to 3.
    const ZARN_Arg aArgs[] = {ZARN_MakeArg(42), ZARN_MakeArg(nullptr), ZARN_MakeArg(&n),
                              ZARN_MakeArg(static_cast<const char*>(nullptr))};
    const ZARN_ArgList args(aArgs, 4);
    EXPECT_EQ(args.GetCount(), 4);
    EXPECT_EQ(args.GetInt(0), 42);
    EXPECT_STREQ(args.GetText(0), "");  // an int read as text
    EXPECT_STREQ(args.GetText(1), "");  // nullptr read as text
    EXPECT_STREQ(args.GetText(3), "");  // a null text
    EXPECT_EQ(args.GetIntPtr(1), nullptr);
    EXPECT_EQ(args.GetIntPtr(2), &n);
    // An int* is not handed out as bytes, nor read as an int on the next line.
    EXPECT_EQ(args.GetBytes(2), nullptr);
    EXPECT_EQ(args.GetInt(2), 0);
    // One before the start, the first past the end, and one far past it.
    for (const int nIndex : {-1, 4, 100}) {
        EXPECT_EQ(args.GetInt(nIndex), 0);
        EXPECT_STREQ(args.GetText(nIndex), "");
        EXPECT_EQ(args.GetAt(nIndex), nullptr);
    }
}

// The base class has no methods until AddMethod is called, so even a call in the right form
// returns 0 and leaves the holder null.
TEST(CZARN_OleWndExTest, AToolWithoutMethodsRefusesEverything) {
    CZARN_OleWndEx bare;
    CZARN_OleWndEx* pTool = nullptr;
    EXPECT_EQ(bare.InvokeHelperEx("GetTool", &pTool, "CommunicationLayer"), 0);
    EXPECT_EQ(pTool, nullptr);
    EXPECT_FALSE(bare.HasMethod("GetTool"));
}

}  // namespace
