// Memory running out at every allocation in turn: the description load of the example
// description, one polling pass and a call of each dispatch method run again and again, the nth
// allocation of the run failing for n = 1, 2, ... until a run completes without a failure. At
// every n nothing crashes or leaks (the sanitizer and valgrind runs of this program), the lock
// is free again, the registry is consistent, and the failure reaches the host as the automation
// exception of the dispatch surface (or, on a timer, stays inside the control).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "control/AboutTemplate.h"
#include "control/DataManagerMessages.h"
#include "control/DataManagerTimers.h"
#include "outside/CBstr.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "platform/com/AutomationText.h"
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/core/AllocationFaults.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/reliability/AllocationFailureHost.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/ScriptedPresenter.h"
#include "ui/CVariableDlg.h"
#include "ui/ViewerTemplate.h"

namespace zarn::test {
namespace {

// The example description of the project, as the demo host hands it over.
const std::string& ExampleDescription() {
    static const std::string text = [] {
        std::ifstream file(ZARN_EXAMPLES_DIR "/description.csv", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return text;
}

// No operation here takes anywhere near this many allocations; reaching it means a run never
// completes.
constexpr int kRunLimit = 200000;

std::string Describe(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += problem + "; ";
    return text;
}

// Every variable and every group slot is as it was before the operation or as the operation
// leaves it when nothing fails: a record is applied whole or not at all.
void ExpectEachEntryBeforeOrAfter(const RegistrySnapshot& now, const RegistrySnapshot& before,
                                  const RegistrySnapshot& after, int n) {
    auto variableIs = [](const RegistrySnapshot& s, const std::string& name,
                         const RegistrySnapshot::Variable* p) {
        const auto it = s.variables.find(name);
        return it == s.variables.end() ? p == nullptr : p != nullptr && it->second == *p;
    };
    for (const RegistrySnapshot& s : {before, after}) {
        for (const auto& [name, variable] : s.variables) {
            const auto it = now.variables.find(name);
            const RegistrySnapshot::Variable* pNow = it == now.variables.end() ? nullptr : &it->second;
            EXPECT_TRUE(variableIs(before, name, pNow) || variableIs(after, name, pNow))
                << "n=" << n << ": variable " << name << " is half made";
        }
    }
    for (const auto& [name, variable] : now.variables) {
        EXPECT_TRUE(before.variables.count(name) + after.variables.count(name) > 0)
            << "n=" << n << ": variable " << name << " comes from nowhere";
    }
    for (const auto& [slot, group] : now.groups) {
        const auto b = before.groups.find(slot);
        const auto a = after.groups.find(slot);
        const bool bAsBefore = b != before.groups.end() && b->second == group;
        const bool bAsAfter = a != after.groups.end() && a->second == group;
        EXPECT_TRUE(bAsBefore || bAsAfter) << "n=" << n << ": group slot " << slot << " is half made";
    }
}

// The lock is free, the registry consistent, and each of its entries as before or after.
RegistrySnapshot ExpectLockFreeAndEachEntryBeforeOrAfter(const AllocationFailureHost& host,
                                                         const RegistrySnapshot& before,
                                                         const RegistrySnapshot& after, int n) {
    EXPECT_TRUE(host.LockReleased()) << "n=" << n;
    std::vector<std::string> problems;
    RegistrySnapshot now = host.Snapshot(problems);
    EXPECT_TRUE(problems.empty()) << "n=" << n << ": " << Describe(problems);
    ExpectEachEntryBeforeOrAfter(now, before, after, n);
    return now;
}

// A load that stopped: every record applied before the failure stays, each one whole; a group
// not read yet leaves the variables it brought with the values they start with (or, for a
// variable that was there before, the values it held).
void ExpectPartOfLoad(const RegistrySnapshot& now, const RegistrySnapshot& before,
                      const RegistrySnapshot& loaded, int n) {
    for (const auto& [name, variable] : before.variables)
        EXPECT_EQ(now.variables.count(name), 1u) << "n=" << n << ": the load lost " << name;
    for (const auto& [name, variable] : now.variables) {
        const auto b = before.variables.find(name);
        const auto l = loaded.variables.find(name);
        if (b != before.variables.end() && variable == b->second) continue;
        ASSERT_NE(l, loaded.variables.end()) << "n=" << n << ": " << name << " comes from nowhere";
        RegistrySnapshot::Variable unread = l->second;
        unread.values.assign(unread.values.size(), 0);
        bool bWhole = variable == l->second || variable == unread;
        if (b != before.variables.end()) {
            unread.values = b->second.values;
            bWhole = bWhole || variable == unread;
        }
        EXPECT_TRUE(bWhole) << "n=" << n << ": " << name << " " << ::testing::PrintToString(variable.values)
                            << " instead of " << ::testing::PrintToString(l->second.values);
    }
    for (const auto& [slot, group] : now.groups) {
        const auto b = before.groups.find(slot);
        if (b != before.groups.end() && b->second == group) continue;
        const auto l = loaded.groups.find(slot);
        ASSERT_NE(l, loaded.groups.end()) << "n=" << n << ": group slot " << slot << " comes from nowhere";
        RegistrySnapshot::Group header = group;
        header.members = l->second.members;
        EXPECT_TRUE(header == l->second) << "n=" << n << ": group slot " << slot << " is half made";
        for (const auto& [position, name] : group.members) {
            const auto m = l->second.members.find(position);
            EXPECT_TRUE(m != l->second.members.end() && m->second == name)
                << "n=" << n << ": group slot " << slot << " holds " << name << " at " << position;
        }
    }
}

// A late-bound call whose arguments are made before the fault is armed.
struct Call {
    DISPID dispid = 0;
    std::vector<VARIANT> args;  // first to last
    ~Call() {
        for (VARIANT& v : args) VariantClear(&v);
    }
};

VARIANT Text(const char* psz) {
    VARIANT v{};
    v.vt = VT_BSTR;
    v.bstrVal = zplat::BstrFromAnsi(psz);
    return v;
}
VARIANT Short(SHORT n) {
    VARIANT v{};
    v.vt = VT_I2;
    v.iVal = n;
    return v;
}
VARIANT Long(LONG n) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}
VARIANT Address(const void* p) {
    VARIANT v{};
    v.vt = VT_I8;
    v.llVal = reinterpret_cast<LONG_PTR>(p);
    return v;
}
template <class T>
VARIANT ByRef(T* p) {
    VARIANT v{};
    if constexpr (sizeof(T) == sizeof(SHORT)) {
        v.vt = VT_BYREF | VT_I2;
        v.piVal = p;
    } else {
        v.vt = VT_BYREF | VT_I4;
        v.plVal = p;
    }
    return v;
}

struct Answer {
    HRESULT hr = E_FAIL;
    VARIANT result{};
    EXCEPINFO excep{};
    void Clear() {
        VariantClear(&result);
        SysFreeString(excep.bstrSource);
        SysFreeString(excep.bstrDescription);
        excep = EXCEPINFO{};
    }
};

// Takes no memory of its own: the fault armed around it counts only the control's allocations.
Answer Invoke(CZARN_DataManagerCtrl& ctrl, Call& call) {
    // DISPPARAMS holds the arguments last to first; the call is made in place, the order
    // reversed before and after.
    std::reverse(call.args.begin(), call.args.end());
    DISPPARAMS params{call.args.empty() ? nullptr : call.args.data(), nullptr,
                      static_cast<UINT>(call.args.size()), 0};
    Answer answer;
    UINT nArgErr = 0;
    answer.hr = ctrl.GetIDispatch(FALSE)->Invoke(call.dispid, IID_NULL, 0, DISPATCH_METHOD, &params,
                                                 &answer.result, &answer.excep, &nArgErr);
    std::reverse(call.args.begin(), call.args.end());
    return answer;
}

bool IsOutOfMemoryException(const Answer& answer) {
    return answer.hr == DISP_E_EXCEPTION && answer.excep.scode == E_OUTOFMEMORY;
}

// The figures the loops reach, printed once for the reliability page.
void Report(const char* pszWhat, int nLast) {
    std::printf("allocation-failure loop: %s: n = 1..%d\n", pszWhat, nLast);
    ::testing::Test::RecordProperty(pszWhat, nLast);
}

// Whether this program's operator new is the one in use: valgrind puts its own allocator in
// its place, and then no allocation through operator new can be made to fail.
bool OperatorNewCanFail() {
    zplat::FailAllocation(zplat::AllocSite::Heap, 1);
    bool bFailed = false;
    try {
        // Called as a function, not a new-expression, which the compiler may leave out.
        void* volatile p = ::operator new(sizeof(int));
        ::operator delete(p);
    } catch (const std::bad_alloc&) {
        bFailed = true;
    }
    zplat::ResetAllocationFaults();
    return bFailed;
}

class AllocationFailureLoop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OperatorNewCanFail()) GTEST_SKIP() << "operator new is not this program's (under valgrind?)";
    }
    ~AllocationFailureLoop() override { zplat::ResetAllocationFaults(); }

    zplat::ManualClock clock;
    zplat::ScopedClock m_clockScope{clock};
    // The about box closes as soon as it is open, as a user pressing Enter would.
    zplat::ScriptedDialogPresenter dialogs;
    // The user who answers the processor's question; a fresh one for every run.
    std::optional<zplat::ScriptedPresenter> user;
    std::optional<AllocationFailureHost> host;
};

TEST_F(AllocationFailureLoop, TheExampleDescriptionLoadsWholeOrStopsWithTheAutomationException) {
    RegistrySnapshot loaded;
    {
        std::vector<std::string> problems;
        host.emplace(clock);
        host->Load(ExampleDescription().c_str());
        loaded = host->Snapshot(problems);
        ASSERT_TRUE(problems.empty()) << Describe(problems);
        ASSERT_FALSE(loaded.variables.empty());
    }
    std::optional<Call> call;
    Answer answer;
    const int nLast = ForEveryFailingAllocation(
        [&] {
            answer.Clear();
            host.reset();
            host.emplace(clock);
            call.emplace();
            call->dispid = 8;
            call->args.push_back(Text(ExampleDescription().c_str()));
        },
        [&] { answer = Invoke(*host->ctrl, *call); },
        [&](int n, bool bFired) {
            EXPECT_TRUE(host->LockReleased()) << "n=" << n;
            std::vector<std::string> problems;
            const RegistrySnapshot now = host->Snapshot(problems);
            EXPECT_TRUE(problems.empty()) << "n=" << n << ": " << Describe(problems);
            if (!bFired || answer.hr == S_OK) {
                // A failure the control could take in its stride changes nothing the host sees.
                EXPECT_EQ(answer.hr, S_OK) << "n=" << n;
                EXPECT_TRUE(now == loaded) << "n=" << n << ": the load reported success but is not whole";
                return;
            }
            EXPECT_TRUE(IsOutOfMemoryException(answer)) << "n=" << n << ": hr " << std::hex << answer.hr;
            ExpectPartOfLoad(now, RegistrySnapshot{}, loaded, n);
        },
        kRunLimit);
    answer.Clear();
    EXPECT_GT(nLast, 1);
    Report("description load", nLast);
}

// The meters of the host show the inputs and the first plug-in slot.
void LinkMeters(AllocationFailureHost& host) {
    for (const char* pszName :
         {"INPUT1_METER", "INPUT2_METER", "INPUT3_METER", "INPUT4_METER", "INPUT5_METER", "INPUT6_METER",
          "INPUT7_METER", "INPUT8_METER", "SLOT1_PLUGIN"})
        host.ctrl->LinkToVariable(pszName, 0, "meter", host.meter.AsLinkPointer());
}

TEST_F(AllocationFailureLoop, APollingPassThatRunsOutOfMemoryLeavesEachValueOldOrNewAndPollingGoesOn) {
    struct Case {
        const char* pszWhat;
        int nPassesBefore;  // unfailing passes before the one that fails
        bool bSilent;       // the processor does not answer it, and the user answers Retry
    };
    const Case cases[] = {
        {"the first pass", 0, false},
        {"the twentieth pass, which reads the plug-ins too", 19, false},
        {"a pass that finds the processor silent and asks the user", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        auto prepare = [&] {
            host.reset();
            host.emplace(clock);
            host->Load(ExampleDescription().c_str());
            LinkMeters(*host);
            host->StartPolling();
            for (int i = 0; i < c.nPassesBefore; ++i) zplat::AdvanceTime(zplat::Duration(kPollPeriodMs));
            user.reset();
            user.emplace();
            if (c.bSilent) {
                host->processor.Script({std::nullopt, 54, 1});
                user->Press(IDRETRY);
            }
        };
        RegistrySnapshot before, after;
        int nReadsInPass = 0;
        {
            std::vector<std::string> problems;
            prepare();
            before = host->Snapshot(problems);
            const int nReads = host->nReads;
            zplat::AdvanceTime(zplat::Duration(kPollPeriodMs));
            nReadsInPass = host->nReads - nReads;
            after = host->Snapshot(problems);
            ASSERT_TRUE(problems.empty()) << Describe(problems);
            ASSERT_EQ(before == after, c.bSilent);
            ASSERT_EQ(user->shown.size(), c.bSilent ? 1u : 0u);
        }
        bool bEscaped = false;
        const int nLast = ForEveryFailingAllocation(
            prepare,
            [&] {
                bEscaped = EscapesOutOfMemory([] { zplat::AdvanceTime(zplat::Duration(kPollPeriodMs)); });
            },
            [&](int n, bool bFired) {
                EXPECT_FALSE(bEscaped)
                    << "n=" << n << ": running out of memory left the timer into the host's loop";
                const RegistrySnapshot now = ExpectLockFreeAndEachEntryBeforeOrAfter(*host, before, after, n);
                if (!bFired) {
                    EXPECT_TRUE(now == after) << "n=" << n;
                    return;
                }
                // Polling goes on: the next tick reads the meters again (within the second of
                // the silent retry when the question could not be put), and each shows the
                // newest block.
                const int nReadsAfterFailure = host->nReads;
                for (int nWaited = 0;
                     nWaited < static_cast<int>(kSilentRetryPeriodMs) && host->nReads == nReadsAfterFailure;
                     nWaited += static_cast<int>(kPollPeriodMs))
                    zplat::AdvanceTime(zplat::Duration(kPollPeriodMs));
                ASSERT_EQ(host->nReads, nReadsAfterFailure + 1) << "n=" << n << ": polling stopped";
                const FakeCommunicationLayer::Request& last = host->processor.requests.back();
                ASSERT_EQ(last.nSize, 16) << "n=" << n << ": the meters were not read";
                const std::vector<BYTE> newest = AllocationFailureHost::Pattern(16, host->nReads - 1);
                for (const char* pszName : {"INPUT1_METER", "INPUT5_METER", "INPUT8_METER"}) {
                    CObject* pFound = nullptr;
                    ASSERT_TRUE(host->ctrl->m_mapVariables.Lookup(pszName, pFound));
                    const auto* pVariable = static_cast<const CZARN_Data*>(pFound);
                    for (int i = 0; i < 2; ++i)
                        EXPECT_EQ(pVariable->GetValue(i), newest[pVariable->m_wGroupOffset + i])
                            << "n=" << n << ": " << pszName;
                }
            },
            kRunLimit);
        EXPECT_GE(nLast, 1);
        EXPECT_EQ(nReadsInPass, c.nPassesBefore == 19 ? 2 : 1);
        Report(c.bSilent              ? "polling pass with the question"
               : c.nPassesBefore == 0 ? "polling pass"
                                      : "polling pass with the plug-ins",
               nLast);
    }
}

// One call of each dispatch method, on a control that holds the example description, polls,
// and has its meters linked.
struct MethodCase {
    const char* pszName;
    std::function<void(Call&, AllocationFailureHost&, std::vector<LONG>& table, SHORT& sLoc, LONG& lAdr)>
        make;
    // The result that is a new CBstr of the caller's.
    bool bReturnsNewBlock = false;
};

std::vector<MethodCase> MethodCases() {
    using H = AllocationFailureHost;
    using T = std::vector<LONG>;
    return {
        // A name longer than any text kept inline, so that its copies take memory.
        {"AddVariable",
         [](Call& c, H&, T&, SHORT&, LONG&) {
             c.args = {Text("A_NEW_VARIABLE_WHOSE_NAME_IS_LONGER_THAN_ANY_INLINE_TEXT")};
         }},
        {"SetSingleValue",
         [](Call& c, H&, T&, SHORT&, LONG&) {
             c.args = {Text("the meter of the first plug-in slot"), Text("SLOT1_PLUGIN"), Long(9), Short(0)};
         }},
        {"SetValues",
         [](Call& c, H&, T& table, SHORT&, LONG&) {
             table = {11, 12};
             c.args = {Text(""), Text("INPUT2_METER"), Address(table.data()), Short(2), Short(0)};
         }},
        {"GetSingleValue",
         [](Call& c, H&, T&, SHORT&, LONG&) {
             c.args = {Text("INPUT1_METER"), Short(1)};
         }},
        {"GetValue",
         [](Call& c, H&, T& table, SHORT&, LONG&) {
             table.assign(2, 0);
             c.args = {Text("INPUT3_METER"), Address(table.data()), Short(2), Short(0)};
         }},
        {"LinkToVariable",
         [](Call& c, H& h, T&, SHORT&, LONG&) {
             c.args = {Text("NOT_DESCRIBED"), Short(0), Text("meter"), Address(&h.meter)};
         }},
        {"DetachToVariable",
         [](Call& c, H&, T&, SHORT&, LONG&) {
             c.args = {Text("INPUT4_METER"), Text("METER")};
         }},
        {"ExtractVariableFromCsvData",
         [](Call& c, H&, T&, SHORT&, LONG&) {
             c.args = {
                 Text(":GROUPS;\n4;Extra;1;12288;2\n:VARS;\nEXTRA_A;1;1;12288;4;0\nEXTRA_B;1;1;12289;4;1\n")};
         }},
        {"SetCommonTools", [](Call& c, H& h, T&, SHORT&,
                              LONG&) { c.args = {Address(static_cast<CZARN_OleWndEx*>(&h.tools))}; }},
        {"ReloadPresets", [](Call&, H&, T&, SHORT&, LONG&) {}},
        {"GetGroup", [](Call& c, H&, T&, SHORT&, LONG&) { c.args = {Text("Preset")}; }},
        {"GetOnAirData", [](Call&, H&, T&, SHORT&, LONG&) {}, true},
        {"GetOffsetForData", [](Call& c, H&, T&, SHORT&, LONG&) { c.args = {Text("compressor")}; }},
        {"SuspendRead", [](Call&, H&, T&, SHORT&, LONG&) {}},
        {"ResumeRead", [](Call&, H&, T&, SHORT&, LONG&) {}},
        {"GetValueSize", [](Call& c, H&, T&, SHORT&, LONG&) { c.args = {Text("INPUT5_METER")}; }},
        {"GetOnAirDataEx", [](Call& c, H&, T&, SHORT&, LONG&) { c.args = {Text("Settings")}; }, true},
        {"GetVarLocAdr",
         [](Call& c, H&, T&, SHORT& sLoc, LONG& lAdr) {
             c.args = {Text("SLOT2_BYPASS"), ByRef(&sLoc), ByRef(&lAdr)};
         }},
        {"AboutBox", [](Call&, H&, T&, SHORT&, LONG&) {}},
    };
}

DISPID IdOf(CZARN_DataManagerCtrl& ctrl, const char* pszName) {
    BSTR name = zplat::BstrFromAnsi(pszName);
    LPOLESTR names[] = {name};
    DISPID dispid = DISPID_UNKNOWN;
    ctrl.GetIDispatch(FALSE)->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid);
    SysFreeString(name);
    return dispid;
}

// What a call leaves that the host can see beside the registry.
struct Outcome {
    LONGLONG llResult = 0;
    std::string strBlock;  // the new CBstr's bytes, when the method gives one
    std::vector<LONG> table;
    SHORT sLoc = 0;
    LONG lAdr = 0;
    bool operator==(const Outcome&) const = default;
};

TEST_F(AllocationFailureLoop, EachDispatchMethodAnswersWholeOrWithTheAutomationException) {
    for (const MethodCase& method : MethodCases()) {
        SCOPED_TRACE(method.pszName);
        std::optional<Call> call;
        std::vector<LONG> table;
        SHORT sLoc = 0;
        LONG lAdr = 0;
        Answer answer;
        int nAboutBoxes = 0;
        auto prepare = [&] {
            answer.Clear();
            host.reset();
            host.emplace(clock);
            host->Load(ExampleDescription().c_str());
            LinkMeters(*host);
            host->StartPolling();
            call.emplace();
            call->dispid = IdOf(*host->ctrl, method.pszName);
            table.clear();
            sLoc = 0;
            lAdr = 0;
            method.make(*call, *host, table, sLoc, lAdr);
            dialogs.Then(IDD_ABOUTBOX_ZARN_DATAMANAGER, [&](zplat::DialogDriver& d) {
                ++nAboutBoxes;
                d.PressEnter();
            });
        };
        auto outcome = [&] {
            Outcome o;
            if (answer.hr != S_OK) return o;
            LONGLONG llResult = 0;
            if (answer.result.vt == VT_I8) llResult = answer.result.llVal;
            if (answer.result.vt == VT_I4) llResult = answer.result.lVal;
            if (answer.result.vt == VT_I2) llResult = answer.result.iVal;
            if (method.bReturnsNewBlock && llResult != 0) {
                auto* pBlock = reinterpret_cast<CBstr*>(llResult);
                o.strBlock.assign(reinterpret_cast<const char*>(pBlock->GetData()),
                                  static_cast<std::size_t>(pBlock->GetLength()));
                delete pBlock;
                llResult = 1;
            }
            // GetGroup answers the group's address: only whether it found one is the same
            // from run to run.
            if (std::string(method.pszName) == "GetGroup") llResult = llResult != 0;
            o.llResult = llResult;
            o.table = table;
            o.sLoc = sLoc;
            o.lAdr = lAdr;
            return o;
        };

        RegistrySnapshot before, after;
        Outcome expected;
        {
            std::vector<std::string> problems;
            prepare();
            ASSERT_NE(call->dispid, DISPID_UNKNOWN);
            before = host->Snapshot(problems);
            answer = Invoke(*host->ctrl, *call);
            ASSERT_EQ(answer.hr, S_OK);
            expected = outcome();
            after = host->Snapshot(problems);
            ASSERT_TRUE(problems.empty()) << Describe(problems);
        }
        const int nLast = ForEveryFailingAllocation(
            prepare, [&] { answer = Invoke(*host->ctrl, *call); },
            [&](int n, bool bFired) {
                EXPECT_TRUE(host->LockReleased()) << "n=" << n;
                std::vector<std::string> problems;
                const RegistrySnapshot now = host->Snapshot(problems);
                EXPECT_TRUE(problems.empty()) << "n=" << n << ": " << Describe(problems);
                if (std::string(method.pszName) == "ExtractVariableFromCsvData") {
                    ExpectPartOfLoad(now, before, after, n);
                } else {
                    ExpectEachEntryBeforeOrAfter(now, before, after, n);
                }
                const Outcome got = outcome();
                if (!bFired || answer.hr == S_OK) {
                    EXPECT_EQ(answer.hr, S_OK) << "n=" << n;
                    // LinkToVariable says so itself when the registry has no room for the name.
                    const bool bLinkRefused = std::string(method.pszName) == "LinkToVariable" &&
                                              got.llResult == -1 && now == before;
                    EXPECT_TRUE((got == expected && now == after) || bLinkRefused)
                        << "n=" << n << ": the call reported success but did not do its work";
                    return;
                }
                EXPECT_TRUE(IsOutOfMemoryException(answer)) << "n=" << n << ": hr " << std::hex << answer.hr;
            },
            kRunLimit);
        answer.Clear();
        dialogs.events.clear();
        EXPECT_GE(nLast, 1);
        Report(method.pszName, nLast);
        (void)nAboutBoxes;
    }
}

// The registered messages that the host's controls send: memory that runs out while one is
// handled stays in the control (SendMessageA returns to the host), and what the message does is
// done whole or not at all.
TEST_F(AllocationFailureLoop, EachLinkMessageIsHandledWholeOrNotAtAllAndNeverThrowsIntoTheSender) {
    struct Case {
        const char* pszWhat;
        const UINT* pMessage;
    };
    const Case cases[] = {
        {"UM_UPDATEDATA", &UM_UPDATEDATA},           {"UM_UPDATEDATASEND2HARD", &UM_UPDATEDATASEND2HARD},
        {"UM_INITCONTROL", &UM_INITCONTROL},         {"UM_RELOAD_PRESET", &UM_RELOAD_PRESET},
        {"UM_RELOAD_SETTINGS", &UM_RELOAD_SETTINGS},
    };
    // Names longer than any text kept inline, so that their copies take memory.
    static const char kControl[] = "the meter of the first input, as the host names it";
    static const char kVariable[] = "INPUT1_METER";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        auto prepare = [&] {
            host.reset();
            host.emplace(clock);
            host->Load(ExampleDescription().c_str());
            host->ctrl->LinkToVariable(kVariable, 0, kControl, host->meter.AsLinkPointer());
            host->StartPolling();
        };
        bool bEscaped = false;
        auto send = [&] {
            bEscaped = EscapesOutOfMemory([&] {
                SendMessageA(host->ctrl->GetSafeHwnd(), *c.pMessage, reinterpret_cast<WPARAM>(kControl),
                             reinterpret_cast<LPARAM>(kVariable));
            });
        };
        RegistrySnapshot before, after;
        {
            std::vector<std::string> problems;
            prepare();
            before = host->Snapshot(problems);
            send();
            after = host->Snapshot(problems);
            ASSERT_TRUE(problems.empty()) << Describe(problems);
        }
        const int nLast = ForEveryFailingAllocation(
            prepare, send,
            [&](int n, bool) {
                EXPECT_FALSE(bEscaped)
                    << "n=" << n << ": running out of memory left the handler into the sender";
                const RegistrySnapshot now = ExpectLockFreeAndEachEntryBeforeOrAfter(*host, before, after, n);
            },
            kRunLimit);
        EXPECT_GE(nLast, 1);
        Report(c.pszWhat, nLast);
    }
}

// The variable viewer of debug mode builds its list when the user picks a group and refreshes
// it on a timer of its own: memory that runs out meanwhile stays in the viewer, and the list
// then shows every row once, with the values held.
TEST_F(AllocationFailureLoop, AViewerThatRunsOutOfMemoryKeepsItsListWhole) {
    auto shown = [&] {
        std::vector<std::pair<std::string, std::string>> rows;
        CListCtrl& list = host->ctrl->m_pVariableDlg->m_lcVariables;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.emplace_back(list.GetItemText(i, 0).GetString(), list.GetItemText(i, 1).GetString());
        return rows;
    };
    // The meters' group, picked from the drop-down: the list is built and the refresh starts.
    auto pick = [&] {
        zplat::DialogDriver viewer(*host->ctrl->m_pVariableDlg);
        viewer.OpenDropDown(IDC_GROUP_COMBO);
        viewer.CloseDropDown(IDC_GROUP_COMBO, 0);
    };
    const std::vector<std::string> meters = {"INPUT1_METER", "INPUT2_METER", "INPUT3_METER", "INPUT4_METER",
                                             "INPUT5_METER", "INPUT6_METER", "INPUT7_METER", "INPUT8_METER"};
    struct Case {
        const char* pszWhat;
        bool bPickedBefore;  // the list is built before the failing step
    };
    const Case cases[] = {{"viewer refresh", true}, {"viewer list built", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        auto prepare = [&] {
            host.reset();
            host.emplace(clock);
            host->tools.information["DEBUG"] = "DEBUG";
            host->Load(ExampleDescription().c_str());
            host->StartPolling();
            if (c.bPickedBefore) pick();
        };
        bool bEscaped = false;
        const int nLast = ForEveryFailingAllocation(
            prepare,
            [&] {
                bEscaped = EscapesOutOfMemory([&] {
                    if (c.bPickedBefore) {
                        zplat::AdvanceTime(zplat::Duration(kRefreshPeriodMs));
                    } else {
                        pick();
                    }
                });
            },
            [&](int n, bool) {
                EXPECT_FALSE(bEscaped) << "n=" << n << ": running out of memory left the viewer";
                EXPECT_TRUE(host->LockReleased()) << "n=" << n;
                zplat::AdvanceTime(zplat::Duration(kRefreshPeriodMs));
                // The user picks again when the pick itself did not take.
                if (shown().empty()) pick();
                const auto rows = shown();
                ASSERT_EQ(rows.size(), meters.size()) << "n=" << n;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    EXPECT_EQ(rows[i].first, meters[i]) << "n=" << n;
                    const LONG lLevel = host->ctrl->GetSingleValue(meters[i].c_str(), 0);
                    const LONG lPeak = host->ctrl->GetSingleValue(meters[i].c_str(), 1);
                    EXPECT_EQ(rows[i].second, std::to_string(lLevel) + " " + std::to_string(lPeak) + " ")
                        << "n=" << n;
                }
            },
            kRunLimit);
        EXPECT_GE(nLast, 1);
        Report(c.pszWhat, nLast);
    }
}

}  // namespace
}  // namespace zarn::test
