/*
 * Drives one control and one model of it through the same seeded run and compares what each has
 * recorded. A host action first calls the control, then makes the matching call on the model, so
 * both see the actions in the same order. Questions arrive in AnswerQuestion while such a call is
 * still running; their answers come from the schedule that the model was also built on, so the
 * model is not called there. Everything recorded gathers in the event logs until CheckStep
 * compares and empties them, which therefore has to follow each action before the next one starts.
 */
#include "tests/reliability/FaultSoakFixture.h"

#include <cstdlib>

#include "control/DataManagerMessages.h"
#include "outside/CBstr.h"
#include "platform/core/CriticalSection.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/reliability/SoakQuestionActions.h"

namespace zarn::test {
namespace {

constexpr std::uint64_t kSeed = 0x5EED'50A4'2024'0001ull;
constexpr long long kDefaultSeconds = 10'000;
constexpr const char* kQuestion = "The processor is not responding.\n Do you want to leave or retry";
constexpr const char* kAbsentName = "NO_SUCH_VARIABLE";
// What GetSingleValue must return when the shadow registry has no value for the name and position.
constexpr LONG kAbsentValue = 1168;
// Room for the records of one step, far more than any step makes.
constexpr std::size_t kEventRoom = 1 << 14;

// Within the first minute every description is loaded once, so the registry knows every name
// before the memory baseline.
struct TimedLoad {
    long long llAtMs;
    const SoakDescription& (*description)();
    bool bHostBox;
};
// Must stay in ascending time: TakeTimedAction walks the table with one index and looks only at
// the next entry.
constexpr TimedLoad kTimedLoads[] = {{12'000, &RedescribedVariables, false},
                                     {25'000, &RegroupedDescription, true},
                                     {40'000, &MixerDescription, false}};

}  // namespace

// Base 0 lets the text choose its radix: "0x10" gives 16, "16" gives 16 and "010" gives 8. Text
// that is no number gives seed 0, not the default; only an unset or empty variable gives the
// default.
std::uint64_t SoakSeed() {
    const char* pszValue = std::getenv("ZARN_SOAK_SEED");
    return pszValue != nullptr && *pszValue != '\0' ? std::strtoull(pszValue, nullptr, 0) : kSeed;
}

// Zero, negative and non-numeric text all fall back to the default, so the result is at least 1.
long long SoakSeconds() {
    const char* pszValue = std::getenv("ZARN_SOAK_SECONDS");
    const long long llSeconds = pszValue != nullptr ? std::atoll(pszValue) : 0;
    return llSeconds > 0 ? llSeconds : kDefaultSeconds;
}

// Members are built in the order the header declares them, and that order matters. The manual
// clock is installed before the model reads SoakNowMs(), and the control exists before the
// processor and the linked controls take the address of its lock. The schedule precedes the
// processor, the model and readsPerSegment, which has one counter per segment.
FaultSoak::FaultSoak()
    : m_clockScope(clock),
      schedule(SoakSeed(), SoakSeconds() * 1000),
      ctrl(std::make_unique<SoakCtrl>(events)),
      processor(schedule, events, &ctrl->m_csAccess),
      meter("METER", events, &ctrl->m_csAccess),
      panel("PANEL", events, &ctrl->m_csAccess),
      model(schedule, processor, SoakNowMs()),
      random(SoakSeed(), 99),
      readsPerSegment(schedule.Segments().size(), 0) {
    ctrl->CreateControlWindow();
    tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
    // Scripts the first question only; AnswerQuestion scripts the following one each time it runs.
    user.Then([this](const zplat::MessageBoxRequest& request) { return AnswerQuestion(request); });
    // The records get their room now, touched: their growth must not count as the control's.
    for (SoakEventLog* pLog : {&events, &model.Events()}) {
        // Resizing constructs the elements and so touches their memory; clearing then keeps the
        // capacity.
        pLog->resize(kEventRoom);
        pLog->clear();
    }
}

// The control goes first because it was handed pointers to the tools and the linked controls. Left
// to the reverse order of declaration, it would outlive them, being declared before them.
FaultSoak::~FaultSoak() {
    ctrl.reset();
}

// A question answered during the first call moves the clock further than llMs. The model is still
// given llMs alone and must arrive at the same time by its own rules, which CheckStep verifies.
void FaultSoak::AdvanceBy(long long llMs) {
    zplat::AdvanceTime(zplat::Duration(llMs));
    model.AdvanceTime(llMs);
}

// Loads into the control alone. Load adds the model's side, while AnswerQuestion uses this one
// directly. The MESSAGEBOX entry is set or removed before the load, so the control finds it in its
// new state.
void FaultSoak::HostLoad(const SoakDescription& description, bool bHostBox) {
    if (bHostBox)
        tools.information["MESSAGEBOX"] = "soak frame";
    else
        tools.information.erase("MESSAGEBOX");
    // Only the control's call is inside the measurement; the model's load of the same text stays
    // outside it.
    memory.MeasureLoad([&] { ctrl->ExtractVariableFromCsvData(description.strText.c_str()); });
}

void FaultSoak::Load(const SoakDescription& description, bool bHostBox) {
    HostLoad(description, bHostBox);
    model.Load(description, bHostBox);
}

// The entry is changed first and the tools are then handed to the control again, so that call sees
// the new setting. It is also the only place that gives the control its tools, so it has to run
// before anything that needs them.
void FaultSoak::SetNoMsgBox(bool bNoMsgBox) {
    tools.information["NoMsgBox"] = bNoMsgBox ? "True" : "false";
    ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    model.SetNoMsgBox(bNoMsgBox);
}

void FaultSoak::Suspend() {
    ctrl->SuspendRead();
    model.SuspendRead();
}

void FaultSoak::Resume() {
    ctrl->ResumeRead();
    model.ResumeRead();
}

// SendMessageA returns only after the control has handled the message, so the model reloads at the
// same point of the run.
void FaultSoak::Reload(bool bPreset) {
    SendMessageA(ctrl->GetSafeHwnd(), bPreset ? UM_RELOAD_PRESET : UM_RELOAD_SETTINGS, 0, 0);
    model.Reload(bPreset ? "Preset" : "Settings");
}

// The message carries bare pointers to the two strings. That works because SendMessageA waits for
// the handler, so strSender and strVariable outlive their use there. The sender travels in WPARAM
// and the variable in LPARAM, while the model takes the variable first.
void FaultSoak::LinkMessage(UINT uMessage, SoakLinkedControl& control, bool bAsAll,
                            const std::string& strVariable) {
    const std::string strSender = bAsAll ? "all" : control.Name();
    SendMessageA(ctrl->GetSafeHwnd(), uMessage, reinterpret_cast<WPARAM>(strSender.c_str()),
                 reinterpret_cast<LPARAM>(strVariable.c_str()));
    if (uMessage == UM_INITCONTROL)
        model.InitControl(strVariable, strSender);
    else
        model.UpdateData(strVariable, strSender, uMessage == UM_UPDATEDATASEND2HARD);
}

void FaultSoak::Link(const std::string& strVariable, SoakLinkedControl& control) {
    // Linked in mixed case: control names match in any case.
    std::string strAs = control.Name();
    // "METER" becomes "Meter". The arithmetic needs every character after the first to be a
    // capital from A to Z; a digit such as '1' would turn into 'Q'.
    for (std::size_t i = 1; i < strAs.size(); ++i) strAs[i] = static_cast<char>(strAs[i] - 'A' + 'a');
    const SHORT sResult =
        ctrl->LinkToVariable(strVariable.c_str(), 0, strAs.c_str(), control.AsLinkPointer());
    // The Link call on the shadow both makes the link there and gives the expected result, so it
    // must run exactly once.
    EXPECT_EQ(sResult, model.Registry().Link(strVariable, strAs)) << strVariable;
    ++nChecks;
}

// The user: every question is answered by its script, from inside its loop, where the host may
// call in too.
int FaultSoak::AnswerQuestion(const zplat::MessageBoxRequest& request) {
    // Scripted before anything else, because the time passed below can bring up another question
    // before this one returns.
    user.Then([this](const zplat::MessageBoxRequest& next) { return AnswerQuestion(next); });
    // The number is taken on entry, so a nested question gets the next script: if the outer one is
    // question 4, one raised inside it is 5.
    const SoakQuestionScript script = schedule.Question(m_nQuestionsAnswered++);
    // Recorded before the answer's delay, so the event carries the time and lock depth at which
    // the question appeared.
    events.push_back(
        MakeSoakEvent(ESoakEvent::Asked, SoakNowMs(), zplat::CriticalSectionDepth(&ctrl->m_csAccess),
                      static_cast<int>(request.uStyle), request.nDefaultButton, request.bHostStyled ? 1 : 0));
    EXPECT_EQ(request.strText, kQuestion);
    if (script.eAction == ESoakQuestionAction::WriteValue) {
        const SoakQuestionWrite write = QuestionWrite(script.nActionDraw);
        ctrl->SetSingleValue("Host", write.strName.c_str(), write.lValue, static_cast<SHORT>(write.nPos));
    } else if (script.eAction == ESoakQuestionAction::LoadDescription) {
        const SoakQuestionLoad load = QuestionLoad(script.nActionDraw);
        HostLoad(*load.pDescription, load.bHostBox);
    }
    // Time passes while the question is still open, so timers can fire inside it and polling can
    // run nested in the pass that asked.
    zplat::AdvanceTime(zplat::Duration(script.nAnswerAfterMs));
    return script.nButton;
}

// Each name is as likely as the absent one: with 20 names, draws 0 to 19 pick a name and 20 the
// absent one. The absent name is static because a reference is returned.
const std::string& FaultSoak::AnyName() {
    const std::vector<std::string>& names = SoakVariableNames();
    static const std::string strAbsent = kAbsentName;
    const auto n = random.Below(names.size() + 1);
    return n == names.size() ? strAbsent : names[n];
}

// An unknown name counts as one value, so callers can still draw positions and sizes for it.
int FaultSoak::CountOf(const std::string& strName) const {
    const ShadowRegistry::Variable* pVariable = model.Registry().Find(strName);
    return pVariable != nullptr ? pVariable->nCount : 1;
}

// The limits are cumulative, so a branch's share is the gap to the limit before it: values are
// written singly in 80 of 1000 draws (550 to 629). Changing one limit also changes the share of
// the next branch, and any change to the number or order of draws gives a different run for the
// same seed.
void FaultSoak::Step() {
    const auto nDraw = random.Below(1000);
    if (nDraw < 550) {
        const auto nSpan = random.Below(100);
        AdvanceBy(nSpan < 40   ? random.Between(1, 49)
                  : nSpan < 85 ? random.Between(50, 1000)
                               : random.Between(1000, 5000));
    } else if (nDraw < 630) {
        const std::string& strName = AnyName();
        // Mostly values that fit a byte; the rest use all 32 bits and can be negative.
        const LONG lValue = random.Percent(70) ? static_cast<LONG>(random.Below(256))
                                               : static_cast<LONG>(static_cast<std::uint32_t>(random.Next()));
        // Deliberately reaches beyond the variable: with 4 values the draw is 0 to 5, so some
        // positions hold nothing.
        const int nPos = static_cast<int>(random.Below(static_cast<std::uint64_t>(CountOf(strName) + 2)));
        ctrl->SetSingleValue("Host", strName.c_str(), lValue, static_cast<SHORT>(nPos));
        model.Registry().SetSingleValue(strName, lValue, nPos);
    } else if (nDraw < 680) {
        const std::string& strName = AnyName();
        std::vector<LONG> values(static_cast<std::size_t>(random.Between(1, CountOf(strName) + 2)));
        for (LONG& lValue : values) lValue = static_cast<LONG>(random.Below(256));
        const int nFirst = static_cast<int>(random.Below(3));
        ctrl->SetValues("Host", strName.c_str(), reinterpret_cast<LONG_PTR>(values.data()),
                        static_cast<SHORT>(values.size()), static_cast<SHORT>(nFirst));
        model.Registry().SetValues(strName, values, nFirst);
    } else if (nDraw < 730) {
        const std::string& strName = AnyName();
        const int nPos = static_cast<int>(random.Below(static_cast<std::uint64_t>(CountOf(strName) + 2)));
        EXPECT_EQ(ctrl->GetSingleValue(strName.c_str(), static_cast<SHORT>(nPos)),
                  model.Registry().GetSingleValue(strName, nPos).value_or(kAbsentValue))
            << strName << "[" << nPos << "] at " << SoakNowMs();
        ++nChecks;
    } else if (nDraw < 760) {
        CheckOnAirData();
    } else if (nDraw < 770) {
        CheckLocationAndAddress(AnyName());
    } else if (nDraw < 830) {
        const UINT auMessages[] = {UM_UPDATEDATA, UM_UPDATEDATASEND2HARD, UM_INITCONTROL};
        LinkMessage(auMessages[random.Below(3)], random.Percent(50) ? meter : panel, random.Percent(10),
                    AnyName());
    } else if (nDraw < 850) {
        SoakLinkedControl& control = random.Percent(50) ? meter : panel;
        const std::string& strName = AnyName();
        if (model.Registry().Find(strName) == nullptr) return;  // links to described variables only
        if (random.Percent(50)) {
            Link(strName, control);
        } else {
            ctrl->DetachToVariable(strName.c_str(), control.Name().c_str());
            model.Registry().Detach(strName, control.Name());
        }
    } else if (nDraw < 858) {
        // The host pauses reading for a while (a dialog of its own, a file being saved).
        Suspend();
        // A new pause replaces the end of an earlier one. A Resume drawn in between leaves this
        // time set, so TakeTimedAction then resumes once more.
        m_llResumeAtMs = SoakNowMs() + random.Between(200, 10'000);
    } else if (nDraw < 890) {
        Resume();
    } else if (nDraw < 920) {
        Reload(random.Percent(60));
    } else if (nDraw < 950) {
        PokeMemory();
    } else if (nDraw < 960) {
        SetNoMsgBox(random.Percent(50));
    } else if (nDraw < 967) {
        const std::vector<const SoakDescription*>& all = SoakDescriptions();
        // Six draws in ten take description 0, two take 2 and two take 1.
        const auto nWhich = random.Below(10);
        Load(*all[nWhich < 6 ? 0 : nWhich < 8 ? 2 : 1], random.Percent(30));
    } else {
        AdvanceBy(50);
    }
}

// The host's own writes into the processor's memory, as a front panel makes them.
void FaultSoak::PokeMemory() {
    struct Area {
        int nLocation, nAddress, nSize;
    };
    static constexpr Area kAreas[] = {{1, 8192, 8}, {2, 0, 24}, {3, 0, 7}, {4, 0, 4}};
    const Area& area = kAreas[random.Below(4)];
    // As large as the largest nSize below which nCount is drawn; a bigger area needs a bigger
    // buffer.
    BYTE abBytes[24];
    const int nCount = static_cast<int>(random.Between(1, area.nSize));
    for (int i = 0; i < nCount; ++i) abBytes[i] = static_cast<BYTE>(random.Below(256));
    processor.Processor().Memory().Write(area.nLocation, area.nAddress + static_cast<int>(random.Below(4)),
                                         abBytes, nCount);
}

// Not when the processor is about to be silent without them; always when it is about to ask.
void FaultSoak::EnterSegment(const SoakSegment& segment) {
    if (segment.eKind == ESoakSegment::SilentNoBox)
        SetNoMsgBox(true);
    else if (segment.eKind == ESoakSegment::Question)
        SetNoMsgBox(false);
    else
        SetNoMsgBox(random.Percent(40));
}

// Does at most one action per call and returns true for it, so the test runs CheckStep after each.
// Times are compared with >= because a step can jump over them: going from 11 900 to 16 900 ms
// still makes the load due at 12 000.
bool FaultSoak::TakeTimedAction() {
    const long long llNow = SoakNowMs();
    if (m_llResumeAtMs > 0 && llNow >= m_llResumeAtMs) {
        Resume();
        m_llResumeAtMs = 0;
        return true;
    }
    if (m_nTimedLoads < std::size(kTimedLoads) && llNow >= kTimedLoads[m_nTimedLoads].llAtMs) {
        Load(kTimedLoads[m_nTimedLoads].description(), kTimedLoads[m_nTimedLoads].bHostBox);
        ++m_nTimedLoads;
        return true;
    }
    return false;
}

void FaultSoak::CheckOnAirData() {
    auto* pPacked = reinterpret_cast<CBstr*>(ctrl->GetOnAirData());
    const std::optional<std::vector<BYTE>> expected = model.Registry().OnAirData();
    ASSERT_EQ(pPacked != nullptr, expected.has_value());
    if (pPacked == nullptr) return;
    // The bytes are copied out first, since the returned object belongs to the caller and is
    // deleted next.
    const std::vector<BYTE> packed(pPacked->GetData(), pPacked->GetData() + pPacked->GetLength());
    delete pPacked;
    EXPECT_EQ(packed, *expected) << "on-air data at " << SoakNowMs();
    ++nChecks;
}

void FaultSoak::CheckLocationAndAddress(const std::string& strName) {
    // Neither preset is the answer for an unknown name, which is 0 for both, so an output the
    // control fails to write is noticed.
    SHORT sLocation = -1;
    LONG lAddress = -1;
    ctrl->GetVarLocAdr(strName.c_str(), &sLocation, &lAddress);
    const ShadowRegistry::Variable* pVariable = model.Registry().Find(strName);
    EXPECT_EQ(sLocation, pVariable != nullptr ? pVariable->nLocation : 0) << strName;
    EXPECT_EQ(lAddress, pVariable != nullptr ? pVariable->nAddress : 0) << strName;
    ++nChecks;
}

// A failed ASSERT leaves only this function, with the records uncleared, so the caller has to look
// for failures itself.
void FaultSoak::CheckStep() {
    ++nSteps;
    ASSERT_EQ(zplat::CriticalSectionDepth(&ctrl->m_csAccess), 0) << "lock left held at " << SoakNowMs();
    ASSERT_FALSE(zplat::CriticalSectionHeld(&ctrl->m_csAccess));
    ASSERT_EQ(user.nUnscripted, 0);
    ASSERT_EQ(model.TapeProblem(), "");
    const std::size_t nAt = FirstDifference(model.Events(), events);
    ASSERT_EQ(nAt, std::string::npos) << DescribeDifference(model.Events(), events, nAt);
    ASSERT_EQ(SoakNowMs(), model.NowMs());
    // Beyond this size the log would have to allocate, and its growth would show up in the memory
    // figures.
    ASSERT_LE(events.size(), kEventRoom);
    nChecks += 5 + static_cast<long long>(events.size());

    std::vector<std::string> logged;
    // Texts that start with this prefix are left out; the model predicts only the others.
    for (const std::string& strText : log.Texts())
        if (strText.rfind("CZARN_DataManagerCtrl::", 0) != 0) logged.push_back(strText);
    ASSERT_EQ(logged, model.LogTexts()) << "polling texts at " << SoakNowMs();
    ++nChecks;

    for (const SoakEvent& event : events) {
        if (event.eKind != ESoakEvent::Read) continue;
        // Counted by the time stamped on the read, so one that ends in a later segment still
        // belongs to the one it began in.
        ++readsPerSegment[schedule.SegmentIndexAt(event.llAtMs)];
    }
    for (const auto& [strName, variable] : model.Registry().Variables()) {
        const auto nHeld = static_cast<SHORT>(variable.values.size());
        // The size is compared as an unsigned 16-bit number: 40 000 values are expected as 40 000,
        // although nHeld is then negative, and 70 000 as 4464.
        ASSERT_EQ(ctrl->GetValueSize(strName.c_str()), static_cast<LONG>(variable.values.size()) & 0xFFFF)
            << strName << " at " << SoakNowMs();
        // Filled with -1 so that a place the control leaves unwritten differs from the shadow,
        // unless the shadow holds -1 there.
        std::vector<LONG> held(variable.values.size(), -1);
        ASSERT_EQ(ctrl->GetValue(strName.c_str(), reinterpret_cast<LONG_PTR>(held.data()), nHeld, 0), 0);
        ASSERT_EQ(held, variable.values) << strName << " at " << SoakNowMs();
        nChecks += 2;
        nValuesCompared += static_cast<long long>(held.size());
    }

    // Cleared only after all comparisons, and on both sides together; a record left on one side
    // would appear as a difference in the next step.
    events.clear();
    model.Events().clear();
    model.LogTexts().clear();
    log.Clear();
    user.shown.clear();
    tools.asked.clear();
    processor.ForgetBefore(processor.Reads());
}

void FaultSoak::CheckMemory() {
    // The number of retired groups goes along with the time, so the look can take account of
    // groups the control still keeps.
    memory.Look(SoakNowMs(), static_cast<long long>(ctrl->m_arrRetiredGroups.GetSize()));
    nChecks += 3;
}

}  // namespace zarn::test
