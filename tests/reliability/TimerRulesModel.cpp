/*
 * Predicts the event log by replaying the timer rules on a clock of its own. Time passes through
 * RunDue, which fires the start and poll timers in order; a poll tick runs a pass that reads
 * groups, shows their values or asks the processor question. A question runs RunDue again from
 * inside the pass, so passes can nest, and the lock depth counts that nesting. Answers are drawn
 * from the schedule, but the bytes come from the processor's tape, so the processor must have
 * served a read before the model replays it.
 */
#include "tests/reliability/TimerRulesModel.h"

#include <algorithm>

#include "tests/reliability/SoakQuestionActions.h"

namespace zarn::test {
namespace {

// The rules' numbers, written here rather than taken from the control.
constexpr long long kStartAfterLoadMs = 500;
constexpr long long kStartAfterNoBlockMs = 50;
constexpr long long kPollMs = 50;
constexpr long long kSilentRetryMs = 1000;
constexpr int kReadsBetweenPlugIns = 20;
// Has to match the IDRETRY that the schedule puts in nButton; it also serves as the default button
// of the host-styled box.
constexpr int kRetry = 4;
// The 5 of the host style plus 4096 for system-modal.
constexpr int kSystemStyle = 4101;  // system-modal, Retry and Cancel
constexpr int kHostStyle = 5;       // Retry and Cancel

}  // namespace

TimerRulesModel::TimerRulesModel(const SoakSchedule& schedule, const SoakProcessor& processor,
                                 long long llNowMs)
    : m_schedule(schedule),
      m_processor(processor),
      m_llNow(llNowMs),
      m_readsPerSegment(schedule.Segments().size(), 0) {}

void TimerRulesModel::Emit(ESoakEvent eKind, int nA, int nB, int nC) {
    m_events.push_back(MakeSoakEvent(eKind, m_llNow, m_nLockDepth, nA, nB, nC));
}

void TimerRulesModel::Set(Timer& timer, long long llPeriod) {
    // Setting an armed timer again replaces its deadline, counted from now, and gives it a new
    // order number, so it falls behind a timer set earlier for the same moment.
    timer = {true, m_llNow + llPeriod, llPeriod, m_nNextOrder++};
}

void TimerRulesModel::AdvanceTime(long long llMs) {
    RunDue(m_llNow + llMs);
}

void TimerRulesModel::RunDue(long long llEnd) {
    for (;;) {
        Timer* pNext = nullptr;
        // Picks the earliest deadline, and on a tie the timer set first. The choice is made afresh
        // each round because firing can arm, disarm or move either timer.
        for (Timer* pTimer : {&m_start, &m_poll}) {
            if (!pTimer->bArmed) continue;
            if (pNext == nullptr || pTimer->llDeadline < pNext->llDeadline ||
                (pTimer->llDeadline == pNext->llDeadline && pTimer->nOrder < pNext->nOrder))
                pNext = pTimer;
        }
        if (pNext == nullptr) break;
        // What is due already fires now, even past the end: the clock went there by itself.
        if (pNext->llDeadline > m_llNow) {
            if (pNext->llDeadline > llEnd) break;
            m_llNow = pNext->llDeadline;
        }
        Fire(*pNext);
    }
    // Slow reads inside Fire may already have taken the clock past llEnd; the max keeps it from
    // going back.
    m_llNow = std::max(m_llNow, llEnd);
}

void TimerRulesModel::Fire(Timer& timer) {
    Emit(ESoakEvent::TimerFired, TimerId(timer));
    // The next tick is the first point of the timer's grid after the time it fires.
    long long llNext = timer.llDeadline + timer.llPeriod;
    // With period 50, deadline 1000 and the clock at 1130, llNext goes from 1050 to 1150: 80 / 50
    // * 50 gives 50, plus one period. At exactly 1100 it is also 1150, since the next tick must
    // lie after now. In both cases the ticks at 1050 and 1100 count as skipped.
    if (llNext <= m_llNow) llNext += (m_llNow - llNext) / timer.llPeriod * timer.llPeriod + timer.llPeriod;
    if (&timer == &m_poll && m_llNow > timer.llDeadline) {
        ++m_figures.nLateTicks;
        m_figures.nSkippedTicks += (llNext - timer.llDeadline) / timer.llPeriod - 1;
    }
    // Stored before Pass runs, since a pass may disarm or reset this timer, or fire it again from
    // a question's loop; storing it later would overwrite that.
    timer.llDeadline = llNext;
    if (&timer == &m_start) {
        // The start timer works once: it hands over to the poll timer, whose first tick comes a
        // full period later.
        m_start.bArmed = false;
        Set(m_poll, kPollMs);
        Emit(ESoakEvent::PassedOn, 8888);
        return;
    }
    // A pass that met a fault returns false, and its WM_TIMER is not passed on.
    if (Pass()) Emit(ESoakEvent::PassedOn, 5555);
}

bool TimerRulesModel::Pass() {
    if (m_nLockDepth > 0) ++m_figures.nNestedPasses;
    ++m_nLockDepth;
    if (!m_bCommunicationLayer) {
        --m_nLockDepth;
        return true;
    }
    for (std::size_t i = 0; i < m_registry.Slots().size(); ++i) {
        const std::optional<ShadowRegistry::Group>& slot = m_registry.Slots()[i];
        if (!slot) continue;
        if (slot->strName != "VUMeters" && !(m_bReadPlugIns && slot->strName == "PlugIns")) continue;
        m_logTexts.push_back(kSoakOnTimer);
        // Cleared by whichever group is read first, before the outcome is known, so a failed read
        // uses up the turn as well.
        m_bReadPlugIns = false;
        const ReadResult read = ReadGroup(*slot);
        // Tested before bBlock because a silent answer can carry a block, which a pass must not
        // spread.
        if (read.eKind == ESoakAnswer::Silent) {
            Ask();  // leaves the lock on every way out
            return false;
        }
        if (!read.bBlock) {
            --m_nLockDepth;
            // Polling pauses and goes back through the start timer: 50 ms until that fires and 50
            // ms more to the next poll. After a short block, by contrast, the poll timer just
            // keeps running.
            m_poll.bArmed = false;
            m_logTexts.push_back(kSoakNoBlock);
            Set(m_start, kStartAfterNoBlockMs);
            ++m_figures.nNoBlocks;
            return false;
        }
        if (read.nLength < m_registry.ExpectedLength(*slot)) {
            m_logTexts.push_back(kSoakTooShort);
            --m_nLockDepth;
            ++m_figures.nRefusedShort;
            return false;
        }
        Spread(*slot, read);
        ++m_figures.nGoodPolls;
        if (slot->strName == "PlugIns") ++m_figures.nPlugInsReads;
        // Normally a pass ends after one good read. On the 20th it goes on through the slots, so a
        // PlugIns group in a later slot is read in this same pass, while one in an earlier slot
        // waits for the next. Failed reads do not count.
        if (++m_nCycleCount < kReadsBetweenPlugIns) break;
        m_nCycleCount = 0;
        m_bReadPlugIns = true;
    }
    --m_nLockDepth;
    return true;
}

void TimerRulesModel::Ask() {
    // Disarmed before the box's loop runs, so this timer cannot tick under the open box unless
    // something inside it arms it again.
    m_poll.bArmed = false;
    if (m_bNoMsgBox) {
        Set(m_poll, kSilentRetryMs);
        --m_nLockDepth;
        ++m_figures.nSilentRetries;
        return;
    }
    ++m_figures.nQuestions;
    if (m_nLockDepth > 1) ++m_figures.nNestedQuestions;
    // The box's loop handles what is due before the user acts.
    RunDue(m_llNow);
    const SoakQuestionScript script = m_schedule.Question(m_nNextQuestion++);
    Emit(ESoakEvent::Asked, m_bHostBox ? kHostStyle : kSystemStyle, m_bHostBox ? kRetry : 0,
         m_bHostBox ? 1 : 0);
    if (script.eAction == ESoakQuestionAction::WriteValue) {
        const SoakQuestionWrite write = QuestionWrite(script.nActionDraw);
        m_registry.SetSingleValue(write.strName, write.lValue, write.nPos);
    } else if (script.eAction == ESoakQuestionAction::LoadDescription) {
        const SoakQuestionLoad load = QuestionLoad(script.nActionDraw);
        Load(*load.pDescription, load.bHostBox);
    }
    // A load that completed above set the start timer, so polling can resume under the open box:
    // with an answer after 1000 ms, the start timer fires at 500 and polls run from 550, nested
    // one level deeper and able to ask again.
    RunDue(m_llNow + script.nAnswerAfterMs);
    // Retry sets the poll timer from now, even if a nested load has already armed it. Cancel
    // leaves the timers alone, so polling stays stopped unless such a load restarted it.
    if (script.nButton == kRetry)
        Set(m_poll, kPollMs);
    else
        m_logTexts.push_back(kSoakNoMainFrame);  // the host has no main frame to close
    --m_nLockDepth;
}

TimerRulesModel::ReadResult TimerRulesModel::ReadGroup(const ShadowRegistry::Group& group) {
    // Numbers reads as the processor does, from 0 and across loads, reloads and polls. One read
    // too many or too few here would pair every later one with the wrong answer and tape entry.
    const long long nRead = m_nNextRead++;
    const int nSize = group.nSize & 0xFFFF;
    // Recorded before the delay is added, so the event has the time of the call while the values
    // shown afterwards have the time of the answer.
    Emit(ESoakEvent::Read, group.nLocation & 0xFF, group.nAddress & 0xFFFF, nSize);
    ++m_figures.nReads;
    ++m_readsPerSegment[m_schedule.SegmentIndexAt(m_llNow)];
    const SoakAnswer answer = m_schedule.AnswerFor(nRead, m_llNow, nSize);
    // The clock jumps without firing timers, as in a blocking call; whatever became due meanwhile
    // fires late, at the next RunDue.
    m_llNow += answer.nDelayMs;

    const SoakProcessor::Answered* pTape = m_processor.Tape(nRead);
    // Only the first missing read is noted. The model then carries on with empty memory, so
    // nothing is read through the null pointer.
    if (pTape == nullptr && m_strTapeProblem.empty())
        m_strTapeProblem = "read " + std::to_string(nRead) + " was predicted but the processor never got it";
    const std::vector<BYTE>* pMemory = pTape != nullptr ? &pTape->memory : &m_noMemory;
    switch (answer.eKind) {
        case ESoakAnswer::Good:
            return {answer.eKind, true, nSize, pMemory};
        case ESoakAnswer::Silent:
            return {answer.eKind, answer.bSilentWithBlock, nSize, pMemory};
        case ESoakAnswer::NoBlock:
            return {answer.eKind, false, 0, pMemory};
        case ESoakAnswer::Short:
            return {answer.eKind, true, answer.nLength, pMemory};
    }
    return {answer.eKind, false, 0, pMemory};
}

void TimerRulesModel::Spread(const ShadowRegistry::Group& group, const ReadResult& read) {
    // Keeps the length within the bytes on the tape, which are none when the read was missing
    // there.
    const int nLength = std::min(read.nLength, static_cast<int>(read.pMemory->size()));
    m_registry.Spread(
        group, *read.pMemory, nLength,
        [this](const std::string& strControl, const std::string& strName, const std::vector<LONG>& values) {
            SoakEvent event = MakeSoakEvent(ESoakEvent::Shown, m_llNow, m_nLockDepth);
            event.strControl = strControl;
            event.strVariable = strName;
            event.values = values;
            m_events.push_back(std::move(event));
        });
}

void TimerRulesModel::Load(const SoakDescription& description, bool bHostBox) {
    ++m_figures.nLoads;
    m_bCommunicationLayer = true;
    m_registry.Apply(description);
    // The first read: every group, each block spread as far as it goes; no block ends the load.
    for (std::size_t i = 0; i < m_registry.Slots().size(); ++i) {
        const std::optional<ShadowRegistry::Group>& slot = m_registry.Slots()[i];
        if (!slot) continue;
        const ReadResult read = ReadGroup(*slot);
        // Leaves before the box style and the start timer are touched, so both stay as they were
        // before the load. Only a missing block ends it; the kind of answer is not looked at.
        if (!read.bBlock) return;
        Spread(*slot, read);
    }
    // A later load without a host box does not clear this.
    if (bHostBox) m_bHostBox = true;
    Set(m_start, kStartAfterLoadMs);
}

void TimerRulesModel::Reload(const char* pszGroup) {
    ++m_figures.nReloads;
    ++m_nLockDepth;
    for (const std::optional<ShadowRegistry::Group>& slot : m_registry.Slots()) {
        // Only the first slot with the name is read. A faulty or short answer is dropped without a
        // question and without changing a timer.
        if (!m_bCommunicationLayer || !slot || slot->strName != pszGroup) continue;
        const ReadResult read = ReadGroup(*slot);
        if (read.eKind == ESoakAnswer::Good || read.eKind == ESoakAnswer::Short)
            if (read.bBlock && read.nLength >= m_registry.ExpectedLength(*slot)) Spread(*slot, read);
        break;
    }
    --m_nLockDepth;
}

void TimerRulesModel::SuspendRead() {
    // An armed start timer is left running, and when it fires it arms polling again.
    m_poll.bArmed = false;
}

void TimerRulesModel::ResumeRead() {
    Set(m_poll, kPollMs);
}

void TimerRulesModel::UpdateData(const std::string& strVariable, const std::string& strControl,
                                 bool bSend2Hard) {
    const ShadowRegistry::Variable* pVariable = m_registry.Find(strVariable);
    if (pVariable == nullptr) return;
    ++m_nLockDepth;
    const std::string strUpper = SoakUpper(strControl);
    for (const std::string& strLink : pVariable->links) {
        // Links are compared as they stand, so only the caller's name is put in upper case here.
        if (strUpper != "ALL" && strUpper != strLink) continue;
        SoakEvent event = MakeSoakEvent(ESoakEvent::Shown, m_llNow, m_nLockDepth);
        event.strControl = strLink;
        event.strVariable = SoakUpper(strVariable);
        event.values = pVariable->values;
        m_events.push_back(std::move(event));
    }
    // The write follows the shows and does not depend on whether a link matched.
    if (bSend2Hard && pVariable->nCount > 0) {
        SoakEvent event = MakeSoakEvent(ESoakEvent::Write, m_llNow, m_nLockDepth, pVariable->nLocation & 0xFF,
                                        pVariable->nAddress & 0xFFFF, pVariable->nCount);
        // Writes exactly nCount bytes: the low 8 bits of each value, so -1 goes out as 255, and 0
        // where the variable holds fewer values.
        for (int i = 0; i < pVariable->nCount; ++i)
            event.values.push_back(
                i < static_cast<int>(pVariable->values.size())
                    ? static_cast<LONG>(pVariable->values[static_cast<std::size_t>(i)] & 0xFF)
                    : 0);
        m_events.push_back(std::move(event));
    }
    --m_nLockDepth;
}

void TimerRulesModel::InitControl(const std::string& strVariable, const std::string& strControl) {
    const ShadowRegistry::Variable* pVariable = m_registry.Find(strVariable);
    if (pVariable == nullptr) return;
    ++m_nLockDepth;
    for (const std::string& strLink : pVariable->links) {
        // Unlike in UpdateData, "ALL" has no special meaning here; only a link of that very name
        // would match.
        if (strLink != SoakUpper(strControl)) continue;
        SoakEvent event = MakeSoakEvent(ESoakEvent::Initialised, m_llNow, m_nLockDepth, pVariable->nIndex);
        event.strControl = strLink;
        event.strVariable = SoakUpper(strVariable);
        event.values = pVariable->values;
        m_events.push_back(std::move(event));
    }
    --m_nLockDepth;
}

}  // namespace zarn::test
