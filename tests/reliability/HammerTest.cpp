// A host hammers the control: every method of the dispatch map with sensible and odd arguments,
// and the registered messages sent and posted, from inside the processor question's loop (the
// questions nested in it and the about box included), from inside the viewer's refresh and from
// the host's own loop, while polling runs on the manual clock and a second thread sends the link
// messages to the control's window. Every call must come back with its expected result, every
// sent message be answered, every posted one be handled exactly once, and nothing may hang.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_Group.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/RegisteredMessages.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/reliability/ReliabilityHost.h"
#include "tests/reliability/Watchdog.h"
#include "tests/support/WindowHook.h"
#include "ui/ViewerTemplate.h"

namespace zarn::reliability {
namespace {

using zplat::AdvanceTime;
using zplat::Duration;

// The main loop arms one silent read per turn, and this is its number of turns. Together with the
// thread's messages per question it sets the floor checked at the end: 24 * 20 = 480 messages
// handled inside questions.
constexpr int kQuestions = 24;                  // questions the processor makes the control ask
constexpr int kRoundsPerQuestion = 8;           // rounds of calls and messages inside each of them
constexpr int kThreadMessagesPerQuestion = 20;  // the other thread's, handled inside each one
constexpr int kCellsPerViewerRound = 3;         // cells the viewer writes between two rounds inside it
constexpr int kRoundsPerLoad = 7;               // every 7th round loads a description again

// kContexts stands last because it is the number of contexts: it sizes the name table and the
// counter arrays. A new context goes before it, with its name at the same place in kContextNames.
enum Context { kTopLevel, kInQuestion, kInNestedQuestion, kInAboutBox, kInViewerRefresh, kContexts };
const char* const kContextNames[kContexts] = {"the host's loop", "the question", "a nested question",
                                              "the about box", "the viewer's refresh"};

// Loads that place nothing anywhere: a null text, and records the reader skips or puts in no group.
constexpr const char16_t* kOddDescription =
    u":GROUPS;\n-5;Minus;1;2;3\n70000;Far;1;1;1\n:VARS;\nBROKEN;1;2\nODD;1;9;9;99;0\n:NOTES;\n\u65e5;at;"
    u"all\n";

// One late-bound call and what must come back.
struct Case {
    // Used only in the failure text, joined with the name of the context the call was made in.
    const char* pszWhat;
    DISPID dispid;
    std::vector<Arg> args;
    HRESULT hr;
    std::function<bool(const VARIANT&)> result = nullptr;  // null: nothing to look at
    WORD wFlags = DISPATCH_METHOD;
};

// A registered message and what it must do once it has been handled.
struct Message {
    // Both texts travel as bare pointers and a posted message is read only later, so they have to
    // outlive the queue. The string literals of the table do.
    UINT nId;
    const char* pszControl;                                            // wParam
    const char* pszVariable;                                           // lParam
    // What one handling causes. A round sends and posts each message, so SendAndPostEverything
    // adds twice these numbers to the expected totals.
    int nShown, nInitialised, nWritten, nPresetReads, nSettingsReads;  // on M1, MA and the processor
};

// Compares by value and not by VARIANT type: the result is converted to a 64-bit number first, so
// a short 12 and a long 12 both match Is(12). A result that can't be converted counts as wrong.
std::function<bool(const VARIANT&)> Is(LONGLONG llExpected) {
    return [llExpected](const VARIANT& v) {
        VARIANT asNumber;
        // VariantChangeType clears its destination before writing to it, so the destination has to
        // start as a valid empty VARIANT.
        VariantInit(&asNumber);
        return VariantChangeType(&asNumber, &v, 0, VT_I8) == S_OK && asNumber.llVal == llExpected;
    };
}
bool Nothing(const VARIANT& v) {
    return v.vt == VT_EMPTY;
}
// A block the caller owns, of that length.
std::function<bool(const VARIANT&)> BlockOf(int nLength) {
    return [nLength](const VARIANT& v) {
        if (v.vt != VT_I8 || v.llVal == 0) return false;
        // Takes the block over and deletes it on return, whether or not the length matches. The
        // check may therefore run only once per answer, and the type and null tests have to come
        // first.
        std::unique_ptr<CBstr> pBlock(reinterpret_cast<CBstr*>(static_cast<LONG_PTR>(v.llVal)));
        return pBlock->GetLength() == nLength;
    };
}

// The fixture works as a ledger. Each round adds to the totals what its messages and loads must
// cause, and at the end the test compares those totals with what the fake meters and the fake
// processor recorded. A lost message leaves the record short and one handled twice leaves it long.
class Hammer : public ReliabilityHost {
protected:
    // Looks the DISPIDs up by name once, so that the rounds can call by number. The members are
    // declared further down but already hold their zeros when this body runs.
    Hammer() {
        for (auto& [pszName, rId] : std::initializer_list<std::pair<const char16_t*, DISPID*>>{
                 {u"AddVariable", &m_idAdd},
                 {u"SetSingleValue", &m_idSetSingle},
                 {u"SetValues", &m_idSetValues},
                 {u"GetSingleValue", &m_idGetSingle},
                 {u"GetValue", &m_idGetValue},
                 {u"LinkToVariable", &m_idLink},
                 {u"DetachToVariable", &m_idDetach},
                 {u"ExtractVariableFromCsvData", &m_idLoad},
                 {u"SetCommonTools", &m_idTools},
                 {u"ReloadPresets", &m_idReloadPresets},
                 {u"GetGroup", &m_idGroup},
                 {u"GetOnAirData", &m_idOnAir},
                 {u"GetOffsetForData", &m_idOffset},
                 {u"SuspendRead", &m_idSuspend},
                 {u"ResumeRead", &m_idResume},
                 {u"GetValueSize", &m_idSize},
                 {u"GetOnAirDataEx", &m_idOnAirEx},
                 {u"GetVarLocAdr", &m_idLocAdr},
                 {u"AboutBox", &m_idAbout}})
            *rId = Id(pszName);
        // Registering the same text gives the same number everywhere in the session, so the test
        // and the control agree on the messages without sharing a constant.
        const auto Registered = [](const char* pszText) { return RegisterWindowMessageA(pszText); };
        m_idUpdate = Registered("UM_UPDATEDATA");
        m_idSend2Hard = Registered("UM_UPDATEDATASEND2HARD");
        m_idInit = Registered("UM_INITCONTROL");
        // The numbers stand in the order shown, initialised, written, preset reads, settings
        // reads. Summed over the 14 rows they make 5, 1, 2, 1 and 1, so one round, which sends and
        // posts each row, must add 10 shown, 2 initialised, 4 written, 2 preset reads and 2
        // settings reads.
        m_messages = {
            {m_idUpdate, "M1", "MA", 1, 0, 0, 0, 0},
            {m_idUpdate, "m1", "ma", 1, 0, 0, 0, 0},   // control names match without regard to case
            {m_idUpdate, "All", "MA", 1, 0, 0, 0, 0},  // every linked control
            {m_idSend2Hard, "M1", "MA", 1, 0, 1, 0, 0},
            {m_idSend2Hard, "All", "MA", 1, 0, 1, 0, 0},
            {m_idInit, "M1", "MA", 0, 1, 0, 0, 0},
            {m_idInit, "All", "MA", 0, 0, 0, 0, 0},  // only the control of that name
            {m_idUpdate, nullptr, "MA", 0, 0, 0, 0, 0},
            {m_idUpdate, "M1", nullptr, 0, 0, 0, 0, 0},
            {m_idUpdate, "nobody", "MA", 0, 0, 0, 0, 0},
            {m_idInit, "M1", "NOSUCH", 0, 0, 0, 0, 0},
            {Registered("UM_RELOAD_PRESET"), nullptr, nullptr, 0, 0, 0, 1, 0},
            {Registered("UM_RELOAD_SETTINGS"), nullptr, nullptr, 0, 0, 0, 0, 1},
            {Registered("UM_CLICK"), nullptr, nullptr, 0, 0, 0, 0, 0},  // registered, not handled
        };
        m_strLongName = std::u16string(300, u'N');
    }
    // A test that stopped early still lets the other thread finish.
    ~Hammer() override {
        // Destroying a std::thread that is still joinable ends the process, and a failed ASSERT
        // leaves the test before its own call to StopTheOtherThread.
        if (m_sender.joinable()) StopTheOtherThread();
    }

    // One round: every call, every message sent and posted, and every 7th a description load.
    void Round(Context context) {
        // The number is kept in a local, so this round's values and its turn to load stay the same
        // even if another round starts before it ends. Counting starts at 1, so the first load
        // comes in round 7 and not at once.
        const int nRound = ++m_nRounds;
        ++m_nRoundsIn[context];
        CallEverything(nRound, context);
        SendAndPostEverything();
        if (nRound % kRoundsPerLoad == 0) LoadAgain(nRound, context);
    }

    // The cases run in table order and lean on each other. SetSingleValue puts lBase at position 0
    // and SetValues puts three values from position 1, so in round 5 HOSTV holds 50, 51, 52, 53
    // when the reads come. What a case changes is put back before the round ends: links are
    // detached, the tools set again and reading resumed. That is why the first LinkToVariable can
    // expect 0 in every round and the second 1.
    void CallEverything(int nRound, Context context) {
        // Each round writes its own numbers, so a value left over from an earlier round can't pass
        // for this round's.
        const LONG lBase = nRound * 10;
        m_aWrite = {lBase + 1, lBase + 2, lBase + 3};
        // No round writes -7, so a GetValue that reports success but fills nothing is noticed.
        m_aRead.fill(-7);
        // The address travels as a plain number and carries no type, so the conversion to the base
        // class, which may move the pointer, has to be made here.
        const LONGLONG llTools = Address(static_cast<CZARN_OleWndEx*>(&tools));
        const std::vector<Case> cases = {
            {"AddVariable", m_idAdd, {Arg(u"HOSTV")}, S_OK, Nothing},
            {"AddVariable with a null name",
             m_idAdd,
             {Arg(static_cast<const char16_t*>(nullptr))},
             S_OK,
             Nothing},
            {"AddVariable with a long name", m_idAdd, {Arg(m_strLongName.c_str())}, S_OK, Nothing},
            {"AddVariable with text outside the code page", m_idAdd, {Arg(u"\u65e5\u672c")}, S_OK, Nothing},
            {"SetSingleValue",
             m_idSetSingle,
             {Arg(u"host"), Arg(u"hostv"), Arg(lBase), Arg(SHORT{0})},
             S_OK,
             Nothing},
            {"SetSingleValue at a negative position",
             m_idSetSingle,
             {Arg(u"host"), Arg(u"HOSTV"), Arg(LONG{99}), Arg(SHORT{-1})},
             S_OK,
             Nothing},
            {"SetSingleValue with a null control name",
             m_idSetSingle,
             {Arg(static_cast<const char16_t*>(nullptr)), Arg(u"NOSUCH"), Arg(LONG{1}), Arg(SHORT{0})},
             S_OK,
             Nothing},
            {"SetValues",
             m_idSetValues,
             {Arg(u"host"), Arg(u"HOSTV"), Arg(Address(m_aWrite.data())), Arg(SHORT{3}), Arg(SHORT{1})},
             S_OK,
             Nothing},
            {"SetValues from no table",
             m_idSetValues,
             {Arg(u"host"), Arg(u"HOSTV"), Arg(LONGLONG{0}), Arg(SHORT{3}), Arg(SHORT{0})},
             S_OK,
             Nothing},
            {"SetValues of a negative length",
             m_idSetValues,
             {Arg(u"host"), Arg(u"HOSTV"), Arg(Address(m_aWrite.data())), Arg(SHORT{-4}), Arg(SHORT{0})},
             S_OK,
             Nothing},
            {"SetValues to an absent name",
             m_idSetValues,
             {Arg(u"host"), Arg(u"NOSUCH"), Arg(Address(m_aWrite.data())), Arg(SHORT{3}), Arg(SHORT{0})},
             S_OK,
             Nothing},
            {"GetSingleValue", m_idGetSingle, {Arg(u"HOSTV"), Arg(SHORT{0})}, S_OK, Is(lBase)},
            {"GetSingleValue of the last value",
             m_idGetSingle,
             {Arg(u"hostv"), Arg(SHORT{3})},
             S_OK,
             Is(lBase + 3)},
            {"GetSingleValue at a negative position",
             m_idGetSingle,
             {Arg(u"HOSTV"), Arg(SHORT{-1})},
             S_OK,
             Is(0)},
            {"GetSingleValue past the values",
             m_idGetSingle,
             {Arg(u"HOSTV"), Arg(SHORT{30000})},
             S_OK,
             Is(0)},
            {"GetSingleValue of an absent name",
             m_idGetSingle,
             {Arg(u"NOSUCH"), Arg(SHORT{0})},
             S_OK,
             Is(1168)},
            {"GetSingleValue of text outside the code page",
             m_idGetSingle,
             {Arg(u"\u65e5"), Arg(SHORT{0})},
             S_OK,
             Is(1168)},
            {"GetSingleValue with a long position", m_idGetSingle, {Arg(u"TA"), Arg(LONG{1})}, S_OK, Is(12)},
            {"GetSingleValue with a number as text", m_idGetSingle, {Arg(u"tb"), Arg(u"1")}, S_OK, Is(22)},
            {"GetSingleValue with a real position", m_idGetSingle, {Arg(u"TB"), Arg(0.4)}, S_OK, Is(21)},
            {"GetSingleValue as method and get",
             m_idGetSingle,
             {Arg(u"HOSTV"), Arg(SHORT{0})},
             S_OK,
             Is(lBase),
             DISPATCH_METHOD | DISPATCH_PROPERTYGET},
            {"GetValue",
             m_idGetValue,
             {Arg(u"HOSTV"), Arg(Address(m_aRead.data())), Arg(SHORT{4}), Arg(SHORT{0})},
             S_OK,
             [this, lBase](const VARIANT& v) {
                 // This runs right after its own call and before a later case gets the same
                 // buffer, so it sees just what this call wrote. In round 5 it wants 50, 51, 52,
                 // 53.
                 return Is(0)(v) && m_aRead == std::array<LONG, 4>{lBase, lBase + 1, lBase + 2, lBase + 3};
             }},
            {"GetValue into no table",
             m_idGetValue,
             {Arg(u"HOSTV"), Arg(LONGLONG{0}), Arg(SHORT{4}), Arg(SHORT{0})},
             S_OK,
             Is(0)},
            {"GetValue of an absent name",
             m_idGetValue,
             {Arg(u"NOSUCH"), Arg(Address(m_aRead.data())), Arg(SHORT{2}), Arg(SHORT{0})},
             S_OK,
             Is(1168)},
            {"GetValueSize", m_idSize, {Arg(u"HOSTV")}, S_OK, Is(4)},
            {"GetValueSize of an absent name", m_idSize, {Arg(u"NOSUCH")}, S_OK, Is(-1)},
            {"LinkToVariable",
             m_idLink,
             {Arg(u"HOSTV"), Arg(SHORT{0}), Arg(u"HM"), Arg(Address(&m_spareMeter))},
             S_OK,
             Is(0)},
            {"LinkToVariable again, in other case",
             m_idLink,
             {Arg(u"hostv"), Arg(SHORT{5}), Arg(u"hm"), Arg(Address(&m_spareMeter))},
             S_OK,
             Is(1)},
            {"DetachToVariable", m_idDetach, {Arg(u"HOSTV"), Arg(u"Hm")}, S_OK, Nothing},
            {"DetachToVariable of an absent name", m_idDetach, {Arg(u"NOSUCH"), Arg(u"x")}, S_OK, Nothing},
            {"LinkToVariable with a null pointer",
             m_idLink,
             {Arg(u"ODDLINK"), Arg(SHORT{3}), Arg(u""), Arg(LONG{0})},
             S_OK,
             Is(0)},
            {"DetachToVariable of the null pointer's link",
             m_idDetach,
             {Arg(u"ODDLINK"), Arg(u"")},
             S_OK,
             Nothing},
            {"SetCommonTools with none", m_idTools, {Arg(LONGLONG{0})}, S_OK, Nothing},
            {"SetCommonTools", m_idTools, {Arg(llTools)}, S_OK, Nothing},
            {"ReloadPresets", m_idReloadPresets, {}, S_OK, Nothing},
            {"GetGroup",
             m_idGroup,
             {Arg(u"VUMeters")},
             S_OK,
             [](const VARIANT& v) {
                 // The pointer is followed only once the type and the null test on the next line
                 // have passed. The group is just looked at and not deleted, unlike the blocks
                 // that BlockOf takes over.
                 const auto* pGroup = reinterpret_cast<const CZARN_Group*>(static_cast<LONG_PTR>(v.llVal));
                 return v.vt == VT_I8 && pGroup != nullptr && pGroup->GetName() == "VUMeters";
             }},
            {"GetGroup by a name in other case", m_idGroup, {Arg(u"vumeters")}, S_OK, Is(0)},
            {"GetGroup with a null name",
             m_idGroup,
             {Arg(static_cast<const char16_t*>(nullptr))},
             S_OK,
             Is(0)},
            {"GetOnAirData", m_idOnAir, {}, S_OK, BlockOf(2)},
            {"GetOnAirDataEx", m_idOnAirEx, {Arg(u"Settings")}, S_OK, BlockOf(2)},
            {"GetOnAirDataEx of an absent group", m_idOnAirEx, {Arg(u"NOSUCH")}, S_OK, Is(0)},
            {"GetOffsetForData", m_idOffset, {Arg(u"p")}, S_OK, Is(0)},
            {"GetOffsetForData outside the preset", m_idOffset, {Arg(u"S")}, S_OK, Is(-1)},
            {"SuspendRead", m_idSuspend, {}, S_OK, Nothing},
            {"ResumeRead", m_idResume, {}, S_OK, Nothing},
            {"GetVarLocAdr",
             m_idLocAdr,
             {Arg(u"TB"), Arg::ByRef(&m_sLoc), Arg::ByRef(&m_lAdr)},
             S_OK,
             [this](const VARIANT& v) { return Nothing(v) && m_sLoc == 7 && m_lAdr == 2; }},
            {"GetVarLocAdr of an absent name",
             m_idLocAdr,
             {Arg(u"NOSUCH"), Arg::ByRef(&m_sLoc), Arg::ByRef(&m_lAdr)},
             S_OK,
             [this](const VARIANT& v) { return Nothing(v) && m_sLoc == 0 && m_lAdr == 0; }},
            {"GetVarLocAdr by value",
             m_idLocAdr,
             {Arg(u"TB"), Arg(SHORT{0}), Arg::ByRef(&m_lAdr)},
             DISP_E_TYPEMISMATCH},
            {"GetVarLocAdr with a null reference",
             m_idLocAdr,
             {Arg(u"TB"), Arg::ByRef(&m_sLoc), Arg::ByRef(static_cast<LONG*>(nullptr))},
             DISP_E_TYPEMISMATCH},
            {"an unknown DISPID", 999, {}, DISP_E_MEMBERNOTFOUND},
            {"too few arguments", m_idGetSingle, {Arg(u"x")}, DISP_E_BADPARAMCOUNT},
            {"too many arguments", m_idReloadPresets, {Arg(SHORT{1})}, DISP_E_BADPARAMCOUNT},
            {"text for a number", m_idGetSingle, {Arg(u"x"), Arg(u"zero")}, DISP_E_TYPEMISMATCH},
            {"a short too large", m_idGetSingle, {Arg(u"x"), Arg(LONG{40000})}, DISP_E_OVERFLOW},
            {"a long too large",
             m_idSetSingle,
             {Arg(u"c"), Arg(u"x"), Arg(LONGLONG{1} << 40), Arg(SHORT{0})},
             DISP_E_OVERFLOW},
            {"a property put",
             m_idGetSingle,
             {Arg(u"x"), Arg(SHORT{0})},
             DISP_E_MEMBERNOTFOUND,
             nullptr,
             DISPATCH_PROPERTYPUT},
            {"a property get alone",
             m_idGetSingle,
             {Arg(u"x"), Arg(SHORT{0})},
             DISP_E_MEMBERNOTFOUND,
             nullptr,
             DISPATCH_PROPERTYGET},
        };
        for (const Case& c : cases) {
            // The calls are made one after another through the dispatch interface, with the flags
            // of the case: a plain method call unless the case says otherwise.
            Answer answer = CallId(c.dispid, c.args, c.wFlags);
            ++m_nCallsIn[context];
            // Counts the refusals the table expects, not those that came. The two agree as long as
            // no check fails.
            if (FAILED(c.hr)) ++m_nRefusedCalls;
            // The result is looked at only when the HRESULT is the expected one, so a refused call
            // is not searched for a value. A case without a check is judged by its HRESULT alone.
            const bool bRight = answer.hr == c.hr && (!c.result || c.result(answer.result));
            Check(bRight, std::string(c.pszWhat) + " in " + kContextNames[context]);
            // Frees what the VARIANT itself owns. A block's address is only a number to it, which
            // is why BlockOf has to delete the block.
            VariantClear(&answer.result);
        }
        // The names, without regard to case.
        LPOLESTR names[] = {const_cast<LPOLESTR>(u"getsinglevalue"), const_cast<LPOLESTR>(u"NoSuchMethod")};
        DISPID ids[1] = {};
        // The lower-case name has to give the same DISPID that the constructor got for
        // GetSingleValue, not just some valid one.
        Check(pDispatch->GetIDsOfNames(IID_NULL, &names[0], 1, 0, ids) == S_OK && ids[0] == m_idGetSingle,
              "GetIDsOfNames");
        Check(pDispatch->GetIDsOfNames(IID_NULL, &names[1], 1, 0, ids) == DISP_E_UNKNOWNNAME,
              "GetIDsOfNames of an unknown name");
        m_nNameCalls += 2;
    }

    // Every registered message, sent (answered at once: the control's window is this thread's)
    // and posted (handled by whichever loop runs next).
    void SendAndPostEverything() {
        for (const Message& m : m_messages) {
            // The window belongs to this process, so the pointers can go through the message
            // parameters as they are.
            const auto wParam = reinterpret_cast<WPARAM>(m.pszControl);
            const auto lParam = reinterpret_cast<LPARAM>(m.pszVariable);
            // Sending to a window of the same thread calls its window procedure directly, so the
            // effects have landed when this returns. The post below only queues a second copy.
            Check(::SendMessageA(hwndControl, m.nId, wParam, lParam) == 0, "a sent message's result");
            Check(::PostMessageA(hwndControl, m.nId, wParam, lParam) == TRUE, "a post");
            m_nSent += 1;
            m_nPosted += 1;
            // The posted half is booked here although it is handled later, so the expected totals
            // match the recorded ones only once the queue has been emptied.
            m_nExpectedShown += 2 * m.nShown;
            m_nExpectedInitialised += 2 * m.nInitialised;
            m_nExpectedWritten += 2 * m.nWritten;
            m_nPresetReloads += 2 * m.nPresetReads;
            m_nSettingsReloads += 2 * m.nSettingsReads;
        }
    }

    // Each load must cause one more read of the preset and one of the settings, which the test
    // adds to its expected numbers through m_nLoads.
    void LoadAgain(int nRound, Context context) {
        bLoading = true;
        // The three texts take turns: round 7 gives 7 / 7 % 3 = 1, the odd description; round 14
        // gives 2, the null text; round 21 gives 0, the real one again.
        const char16_t* const texts[3] = {kDescription, kOddDescription, nullptr};
        Answer answer = CallId(m_idLoad, {Arg(texts[nRound / kRoundsPerLoad % 3])});
        bLoading = false;
        ++m_nCallsIn[context];
        ++m_nLoads;
        Check(answer.hr == S_OK && Nothing(answer.result), "a description load");
        // The load gave the viewer the groups anew, without a selection: the user picks again.
        ASSERT_NE(viewers.pViewer, nullptr);
        // The assertion above leaves only this function, not the test. It keeps a missing viewer
        // from being dereferenced here.
        Check(zplat::DialogDriver(*viewers.pViewer).SelectEntry(IDC_GROUP_COMBO, 0),
              "choosing the meters again");
    }

    // The host's user in the question's loop.
    void ActInTheQuestion(ActingPresenter::Box& box) {
        // Called on each idle turn of a question's loop. A nested question gets one round and is
        // answered at once. A first-level question goes through two phases: idle turns 1 to 8 do
        // the rounds, and the later ones only wait until the other thread has had its share.
        // Nested questions are not counted in m_nAnswered.
        if (box.nDepth > 1) {
            Round(kInNestedQuestion);
            box.session.Answer(IDRETRY);
            return;
        }
        // The count at the start of the question is kept, because the wait at the end is for
        // messages handled in this question and not since the beginning. The thread is started in
        // the first question and then runs on through the later ones.
        if (box.nIdle == 1) {
            m_nThreadHandledBefore = m_nThreadHandledInQuestion;
            if (!m_sender.joinable()) m_sender = std::thread([this] { SendFromAnotherThread(); });
        }
        if (box.nIdle <= kRoundsPerQuestion) {
            Round(kInQuestion);
            if (box.nIdle == 1) {
                // The about box's loop nests in the question's; the host goes on in it.
                ++m_nAboutBoxes;
                // The action is set up before the call, because AboutBox runs its own loop and
                // comes back only when the box has been closed. The click on OK is what closes it.
                dialogs.Then(1, [this](zplat::DialogDriver& driver) {
                    Round(kInAboutBox);
                    driver.Click(IDOK);
                });
                Check(CallId(m_idAbout, {}).hr == S_OK, "AboutBox");
                ++m_nCallsIn[kInQuestion];
            }
            // Polling goes on inside the question: a nested pass, and once a nested question.
            if (box.nIdle == 3) ArmSilentRead();
            Check(CallId(m_idResume, {}).hr == S_OK, "ResumeRead");
            ++m_nCallsIn[kInQuestion];
            // The clock is manual, so polling inside the question moves only when this turn moves
            // it. The main loop uses the same 60 ms to reach the next pass.
            AdvanceTime(Duration(60));
            return;
        }
        // The question stays open until the other thread has been answered in it a number of
        // times; the loop meanwhile waits for that thread.
        if (m_nThreadHandledInQuestion - m_nThreadHandledBefore < kThreadMessagesPerQuestion) return;
        // Every third first-level question is left and the others are retried: answers 1 and 2
        // give IDRETRY, answer 3 gives IDCANCEL. m_nLeft is raised before the answer, and the test
        // later expects one close of the frame for each.
        const bool bLeave = ++m_nAnswered % 3 == 0;
        if (bLeave) ++m_nLeft;
        box.session.Answer(bLeave ? IDCANCEL : IDRETRY);
    }

    // The second thread: link messages to the control's window, each waiting for its answer,
    // until told to stop; now and then a dispatch call, which only the control's thread may make.
    void SendFromAnotherThread() {
        // The loop counter picks both meter and kind, in a cycle of eight. Turns 0 and 1 send an
        // update to T1 and T2, turns 2 and 3 the message that also writes to the processor, 4 and
        // 5 the initialisation, and 6 and 7 an update for a name that doesn't exist.
        const char* const controls[2] = {"T1", "T2"};
        const char* const variables[2] = {"TA", "TB"};
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        // The flag is looked at only between messages, so a message once sent is also answered and
        // counted before the thread ends.
        for (int i = 0; !m_bStopSending; ++i) {
            const int nMeter = i % 2;
            const int nKind = i / 2 % 4;
            const UINT nId = nKind == 1 ? m_idSend2Hard : nKind == 2 ? m_idInit : m_idUpdate;
            const char* pszVariable = nKind == 3 ? "NOSUCH" : variables[nMeter];
            // A send to another thread's window blocks until that thread takes messages. So this
            // thread can't run ahead of the control, and it moves on only while the control's
            // thread is in a loop.
            if (::SendMessageA(hwndControl, nId, reinterpret_cast<WPARAM>(controls[nMeter]),
                               reinterpret_cast<LPARAM>(pszVariable)) != 0)
                ++m_thread.nWrongResults;
            ++m_thread.nSent[nMeter][nKind];
            // True for turns 63, 127 and so on, one in 64.
            if (i % 64 == 63) {
                ++m_thread.nCalls;
                // Invoke is called directly and the outcome goes into m_thread, so Check and the
                // other counters stay with the control's thread. The expected answer is a refusal
                // for the wrong thread, which means the method must not run.
                if (pDispatch->Invoke(m_idReloadPresets, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                                      nullptr, nullptr) != RPC_E_WRONG_THREAD)
                    ++m_thread.nWrongResults;
            }
        }
        // The thread's last act: it ends the loop in which StopTheOtherThread waits for it.
        m_drain.End(0);
    }

    // Lets the other thread finish: a loop that only waits for it, and the posted messages left.
    void StopTheOtherThread() {
        // The order matters. The flag goes up first, then the loop goes on answering the message
        // the thread may still be waiting on, and only then comes the join. Joining first would
        // hang: this thread would wait for the other, and the other for an answer from this one.
        m_bStopSending = true;
        if (m_sender.joinable()) {
            m_drain.SetIdleHandler([] {});
            m_drain.Run();
            m_sender.join();
        }
        // Runs even when there was no thread to join, because the rounds' posted messages may
        // still be queued and have already been booked.
        zplat::PumpMessages();
    }

    // Every wrong answer is counted, but only the first ten are reported one by one, so a fault
    // that repeats in each round doesn't flood the output. The test checks the full count at the
    // end.
    void Check(bool bRight, const std::string& strWhat) {
        if (bRight) return;
        if (++m_nWrong <= 10) ADD_FAILURE() << strWhat;
    }

    // Members are destroyed in reverse order, so being declared first keeps the watchdog alive
    // while the other members of this class go.
    Watchdog m_watchdog{std::chrono::seconds(120)};
    zarn::test::WindowHook m_cellsHook;
    // Its address is handed to LinkToVariable as a number, and the same round detaches it again.
    // It is a member so that it outlives the link.
    FakeLinkedControl m_spareMeter;
    std::u16string m_strLongName;
    std::array<LONG, 3> m_aWrite{};
    std::array<LONG, 4> m_aRead{};
    // Both start at -1, which none of the expected answers is, so a call that leaves them alone
    // doesn't pass by chance.
    SHORT m_sLoc = -1;
    LONG m_lAdr = -1;
    DISPID m_idAdd = 0, m_idSetSingle = 0, m_idSetValues = 0, m_idGetSingle = 0, m_idGetValue = 0,
           m_idLink = 0, m_idDetach = 0, m_idLoad = 0, m_idTools = 0, m_idReloadPresets = 0, m_idGroup = 0,
           m_idOnAir = 0, m_idOffset = 0, m_idSuspend = 0, m_idResume = 0, m_idSize = 0, m_idOnAirEx = 0,
           m_idLocAdr = 0, m_idAbout = 0;
    UINT m_idUpdate = 0, m_idSend2Hard = 0, m_idInit = 0;
    std::vector<Message> m_messages;

    // What was done, and what it must have caused.
    int m_nRounds = 0;
    std::array<int, kContexts> m_nRoundsIn{};
    std::array<int, kContexts> m_nCallsIn{};
    int m_nRefusedCalls = 0, m_nNameCalls = 0, m_nSent = 0, m_nPosted = 0, m_nLoads = 0, m_nAboutBoxes = 0;
    int m_nExpectedShown = 0, m_nExpectedInitialised = 0, m_nExpectedWritten = 0;
    int m_nPresetReloads = 0, m_nSettingsReloads = 0;
    int m_nAnswered = 0, m_nLeft = 0, m_nWrong = 0;
    // A plain int is enough: the other thread's messages are handled on the control's thread,
    // which is the one that counts them here.
    int m_nThreadHandledInQuestion = 0;
    int m_nThreadHandledBefore = 0;
    bool m_bInViewerRound = false;
    bool m_bViewerRounds = true;

    // The other thread's own counts: read only once it has been joined.
    struct {
        // The first index is the meter and the second the kind, as SendFromAnotherThread computes
        // them.
        int nSent[2][4] = {};  // per meter: update, send to the processor, initialise, unknown name
        int nCalls = 0;
        int nWrongResults = 0;
    } m_thread;
    std::atomic<bool> m_bStopSending{false};
    std::thread m_sender;
    // Used from both threads: the control's thread runs it and the other one ends it. It is
    // declared after m_sender and so destroyed before it, but the destructor has joined the thread
    // by then.
    zplat::ModalLoop m_drain;
};

TEST_F(Hammer, EveryCallAndMessageIsAnsweredOnceWhileTheControlIsBusy) {
    const auto wallStart = std::chrono::steady_clock::now();
    m_watchdog.Stage("setting up the host");
    StartHost();
    // Setting up the host may already have read from the processor, so the three counts are taken
    // as a base and subtracted at the end.
    const int nMetersReadsBefore = readsAt[kMetersLocation];
    const int nPresetReadsBefore = readsAt[kPresetLocation];
    const int nSettingsReadsBefore = readsAt[kSettingsLocation];
    questions.onIdle = [this](ActingPresenter::Box& box) { ActInTheQuestion(box); };
    for (FakeLinkedControl* pMeter : {&threadMeterA, &threadMeterB})
        pMeter->onCall = [this] {
            // Counts only what reaches one of the two thread meters while a question is open.
            // Messages for the unknown name reach neither, so the thread has to send more than 20
            // to get 20 counted.
            if (questions.Depth() > 0) ++m_nThreadHandledInQuestion;
        };
    // Inside the viewer's refresh, as it writes its cells, now and then a round.
    ASSERT_TRUE(m_cellsHook.Attach(viewers.pViewer->GetDlgItem(IDC_VARIABLE_LIST)->GetSafeHwnd(),
                                   LVM_SETITEMTEXTA, [this] {
                                       // A round can make the viewer write cells again, and
                                       // without this flag each of those writes could start
                                       // another round inside the first. The second flag switches
                                       // the rounds off for the closing phase.
                                       if (!m_bViewerRounds || m_bInViewerRound) return;
                                       if (m_cellsHook.Count() % kCellsPerViewerRound != 0) return;
                                       m_bInViewerRound = true;
                                       Round(kInViewerRefresh);
                                       m_bInViewerRound = false;
                                   }));
    AdvanceTime(Duration(500));  // polling starts

    for (int nQuestion = 0; nQuestion < kQuestions; ++nQuestion) {
        m_watchdog.Stage("hammering, question " + std::to_string(nQuestion + 1));
        // From the middle on the host names a style: the next load makes the host-styled box, and
        // the loads inside its loop replace the box object while it is open.
        if (nQuestion == kQuestions / 2) tools.information["MESSAGEBOX"] = "hammer style";
        // The round at the top level comes before the silent read is armed, so its calls run with
        // no question of this turn pending.
        Round(kTopLevel);
        // Taken just before the question, so that the comparison below tells whether this very
        // question was left.
        const int nLeftBefore = m_nLeft;
        ArmSilentRead();
        // The question's loop runs inside this call, so by the time it returns the rounds are done
        // and the question has been answered.
        AdvanceTime(Duration(60));  // the next pass asks
        if (m_nLeft != nLeftBefore) Check(CallId(m_idResume, {}).hr == S_OK, "ResumeRead after leaving");
        AdvanceTime(Duration(300));
    }
    m_watchdog.Stage("waiting for the other thread's last message");
    StopTheOtherThread();
    // A round started from here on would book new messages and loads while the totals are being
    // settled.
    m_bViewerRounds = false;
    AdvanceTime(Duration(600));  // a start timer a load armed has fired
    Expect(u"SuspendRead", {});
    AdvanceTime(Duration(100));  // one more refresh of the viewer, no more reads
    // Real time, taken before the checks. The figures set it beside the virtual time of the manual
    // clock.
    const auto wallTime = std::chrono::steady_clock::now() - wallStart;

    EXPECT_EQ(m_nWrong, 0) << "calls or messages that came back wrong";
    EXPECT_EQ(questions.Depth(), 0);
    EXPECT_EQ(nSilentArmed, 0) << "every silent read armed was read";
    EXPECT_EQ(static_cast<int>(questions.shown.size()), nSilentAnswers) << "one question per error 54";
    EXPECT_EQ(frame.nCloses, m_nLeft) << "one WM_CLOSE per Leave";
    EXPECT_EQ(m_thread.nWrongResults, 0) << "the other thread's answers";
    ExpectLockFree("after the hammer");

    // Every message handled exactly once: what each one must have done, counted where it lands.
    EXPECT_EQ(static_cast<int>(hostMeter.shown.size()), m_nExpectedShown);
    EXPECT_EQ(static_cast<int>(hostMeter.initialised.size()), m_nExpectedInitialised);
    for (const auto& shown : hostMeter.shown) {
        EXPECT_EQ(shown.strVarName, "MA");
        EXPECT_EQ(shown.values, (std::vector<LONG>{kHostValues[0], kHostValues[1]}));
    }
    // Counts the writes to exactly this place and checks the bytes of each one. Writes elsewhere
    // are passed over, so the host's and the other thread's can be counted apart.
    const auto WritesTo = [this](int nLocation, int nAddress, std::vector<BYTE> bytes) {
        int nWrites = 0;
        for (const auto& write : processor.writes) {
            if (write.nLocation != nLocation || write.nAddress != nAddress) continue;
            ++nWrites;
            EXPECT_EQ(write.bytes, bytes);
        }
        return nWrites;
    };
    EXPECT_EQ(WritesTo(6, 0, {31, 32}), m_nExpectedWritten);
    const int nLoads = m_nLoads;
    // Only the reload messages and the loads are in the sum. After 21 rounds that is 42 + 3 = 45.
    // The ReloadPresets calls of each round are left out, so the test expects them to cause no
    // read here.
    EXPECT_EQ(readsAt[kPresetLocation] - nPresetReadsBefore, m_nPresetReloads + nLoads);
    EXPECT_EQ(readsAt[kSettingsLocation] - nSettingsReadsBefore, m_nSettingsReloads + nLoads);
    EXPECT_EQ(static_cast<int>(presetMeter.shown.size()), m_nPresetReloads + nLoads);
    EXPECT_EQ(static_cast<int>(settingsMeter.shown.size()), m_nSettingsReloads + nLoads);
    const int nMeterReads = readsAt[kMetersLocation] - nMetersReadsBefore;
    // A silent read brings no values, so it counts as a read but must not reach the meters. Ten
    // reads with two silent ones leave eight showings.
    for (const FakeLinkedControl* pMeter : {&meterL, &meterL2, &meterR})
        EXPECT_EQ(static_cast<int>(pMeter->shown.size()), nMeterReads - nSilentAnswers);

    // The other thread's messages, each answered and handled once.
    const FakeLinkedControl* threadMeters[2] = {&threadMeterA, &threadMeterB};
    const std::vector<LONG> threadValues[2] = {{kThreadValuesA[0], kThreadValuesA[1]},
                                               {kThreadValuesB[0], kThreadValuesB[1]}};
    int nThreadSent = 0;
    for (int nMeter = 0; nMeter < 2; ++nMeter) {
        // These counts may be read without a lock because StopTheOtherThread has joined the
        // thread.
        const int* nSent = m_thread.nSent[nMeter];
        nThreadSent += nSent[0] + nSent[1] + nSent[2] + nSent[3];
        // Updates and sends to the processor both show the values, initialisations are counted
        // separately, and messages for the unknown name must leave no trace in either list.
        EXPECT_EQ(static_cast<int>(threadMeters[nMeter]->shown.size()), nSent[0] + nSent[1]);
        EXPECT_EQ(static_cast<int>(threadMeters[nMeter]->initialised.size()), nSent[2]);
        for (const auto& shown : threadMeters[nMeter]->shown) EXPECT_EQ(shown.values, threadValues[nMeter]);
        // Each meter has two values of one byte, so T1's pair starts at address 0 and T2's at
        // address 2.
        EXPECT_EQ(WritesTo(7, 2 * nMeter,
                           {static_cast<BYTE>(threadValues[nMeter][0]),
                            static_cast<BYTE>(threadValues[nMeter][1])}),
                  nSent[1]);
    }
    // A lower bound and not an exact number, because the thread goes on sending while the question
    // is being answered.
    EXPECT_GE(m_nThreadHandledInQuestion, kQuestions * kThreadMessagesPerQuestion);

    // The viewer refreshed on: its cells show the meters as last read.
    ASSERT_NE(viewers.pViewer, nullptr);
    const auto* pList =
        dynamic_cast<const zplat::ListViewControl*>(viewers.pViewer->State().FindControl(IDC_VARIABLE_LIST));
    ASSERT_NE(pList, nullptr);
    // Stops the test before the four elements are indexed below.
    ASSERT_EQ(lastMetersBlock.size(), 4u);
    // A cell holds its values with a space after each, the last one included: 5 and 9 give "5 9 ".
    // The first row takes the first two values of the block and the second row the other two.
    EXPECT_EQ(pList->Text(0, 1),
              std::to_string(lastMetersBlock[0]) + " " + std::to_string(lastMetersBlock[1]) + " ");
    EXPECT_EQ(pList->Text(1, 1),
              std::to_string(lastMetersBlock[2]) + " " + std::to_string(lastMetersBlock[3]) + " ");

    int nHostStyled = 0;
    for (const auto& box : questions.shown) nHostStyled += box.bHostStyled ? 1 : 0;
    // The style is set only from the middle of the run on, so there must be some host-styled boxes
    // but not only such boxes. Together the two checks show that both kinds were hammered.
    EXPECT_GT(nHostStyled, 0);
    EXPECT_LT(nHostStyled, static_cast<int>(questions.shown.size()));

    int nCalls = 0;
    for (int n : m_nCallsIn) nCalls += n;
    std::string strRounds;
    for (int i = 0; i < kContexts; ++i)
        strRounds += (i > 0 ? ", " : "") + std::to_string(m_nRoundsIn[i]) + " in " + kContextNames[i];
    std::printf(
        "[ figures  ] %d rounds (%s): %d dispatch calls (%d of them refused with OLE's errors) and %d name "
        "look-ups; %d messages sent and %d posted on the control's thread; %d link messages sent by a second "
        "thread (%d handled inside a question) and %d dispatch calls from it refused; %zu questions (%d "
        "host-styled, %d left), %d about boxes, %d description loads, %d reads of the meters, %d viewer "
        "cells "
        "written; %lld ms of virtual time in %lld ms of wall time\n",
        m_nRounds, strRounds.c_str(), nCalls, m_nRefusedCalls, m_nNameCalls, m_nSent, m_nPosted, nThreadSent,
        m_nThreadHandledInQuestion, m_thread.nCalls, questions.shown.size(), nHostStyled, m_nLeft,
        m_nAboutBoxes, nLoads, nMeterReads, m_cellsHook.Count(),
        static_cast<long long>(
            std::chrono::duration_cast<Duration>(zplat::CurrentClock().Now().time_since_epoch()).count()),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(wallTime).count()));

    // And the end: the control goes with its last reference, and a new one works.
    m_watchdog.Stage("releasing the control");
    ReleaseControl();
    // Exactly one destruction: a reference still held after all the calls would give none.
    EXPECT_EQ(Destructions(), 1);
    ExpectAFreshControlWorks();
}

}  // namespace
}  // namespace zarn::reliability
