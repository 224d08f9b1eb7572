// An independent model of how the control reads the processor, written from the rules rather
// than from the control's code: the start timer (500 ms after a load, 50 ms after no block),
// the polling timer (50 ms on its grid, 1 s after a silent processor when the host wants no
// boxes), the pass over "VUMeters" and, after every 20th good read, "PlugIns", the question and
// its nested loop, the load's first read and the reloads, and the loop's timer rules (a tick late
// by a slow answer shifts no later one; one late by several periods fires once). Driven with the
// same host actions as the control, it predicts every event the control causes and holds the
// shadow of every value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/reliability/ShadowRegistry.h"
#include "tests/reliability/SoakEvent.h"
#include "tests/reliability/SoakProcessor.h"
#include "tests/reliability/SoakSchedule.h"

namespace zarn::test {

class TimerRulesModel {
public:
    struct Figures {
        long long nReads = 0;  // "GetData" calls of every kind
        long long nGoodPolls = 0;
        long long nPlugInsReads = 0;
        long long nQuestions = 0;
        long long nSilentRetries = 0;
        long long nNoBlocks = 0;
        long long nRefusedShort = 0;
        long long nLoads = 0;
        long long nReloads = 0;
        long long nNestedPasses = 0;     // polling passes run inside a question's loop
        long long nNestedQuestions = 0;  // questions asked from such a pass
        long long nLateTicks = 0;        // polling ticks that fired after their deadline
        long long nSkippedTicks = 0;     // grid points of the polling timer passed over
    };

    // The memory each read saw comes from the processor's record of it: it is what the
    // processor held, not anything the control did with it.
    TimerRulesModel(const SoakSchedule& schedule, const SoakProcessor& processor, long long llNowMs);

    // The host's actions, as the control is given them.
    void AdvanceTime(long long llMs);
    void Load(const SoakDescription& description, bool bHostBox);
    void Reload(const char* pszGroup);
    void SetNoMsgBox(bool bNoMsgBox) { m_bNoMsgBox = bNoMsgBox; }
    void SuspendRead();
    void ResumeRead();
    // UM_UPDATEDATA (or UM_UPDATEDATASEND2HARD) and UM_INITCONTROL from a control of that name.
    void UpdateData(const std::string& strVariable, const std::string& strControl, bool bSend2Hard);
    void InitControl(const std::string& strVariable, const std::string& strControl);

    ShadowRegistry& Registry() { return m_registry; }
    const ShadowRegistry& Registry() const { return m_registry; }
    long long NowMs() const { return m_llNow; }
    const Figures& Counts() const { return m_figures; }
    // Reads per segment of the schedule, by the time each read began.
    const std::vector<long long>& ReadsPerSegment() const { return m_readsPerSegment; }

    // What the control should have done, and the polling texts it should have logged, since the
    // soak last cleared them.
    SoakEventLog& Events() { return m_events; }
    std::vector<std::string>& LogTexts() { return m_logTexts; }
    // Set when a predicted read finds no record at the processor (the control made fewer).
    const std::string& TapeProblem() const { return m_strTapeProblem; }

private:
    struct Timer {
        bool bArmed = false;
        long long llDeadline = 0;
        long long llPeriod = 0;
        std::uint64_t nOrder = 0;  // equal deadlines fire in the order the timers were set
    };
    struct ReadResult {
        ESoakAnswer eKind;
        bool bBlock;
        int nLength;
        const std::vector<BYTE>* pMemory;
    };

    void Set(Timer& timer, long long llPeriod);
    // As AdvanceTime of the loop: every timer due now, and each deadline up to llEnd in turn.
    void RunDue(long long llEnd);
    void Fire(Timer& timer);
    bool Pass();
    void Ask();
    ReadResult ReadGroup(const ShadowRegistry::Group& group);
    void Spread(const ShadowRegistry::Group& group, const ReadResult& read);
    void Emit(ESoakEvent eKind, int nA = 0, int nB = 0, int nC = 0);
    int TimerId(const Timer& timer) const { return &timer == &m_start ? 8888 : 5555; }

    const SoakSchedule& m_schedule;
    const SoakProcessor& m_processor;
    ShadowRegistry m_registry;
    long long m_llNow;
    Timer m_start;
    Timer m_poll;
    std::uint64_t m_nNextOrder = 0;
    int m_nLockDepth = 0;
    bool m_bCommunicationLayer = false;
    bool m_bNoMsgBox = false;
    bool m_bHostBox = false;
    bool m_bReadPlugIns = false;
    int m_nCycleCount = 0;
    long long m_nNextRead = 0;
    long long m_nNextQuestion = 0;
    Figures m_figures;
    std::vector<long long> m_readsPerSegment;
    SoakEventLog m_events;
    std::vector<std::string> m_logTexts;
    std::string m_strTapeProblem;
    const std::vector<BYTE> m_noMemory;
};

// The texts a polling pass logs.
inline const char* const kSoakOnTimer = "\tINFORMATION! DataManager On Timer";
inline const char* const kSoakNoMainFrame = " Erreur lecture Vum\xE8tres 1\n";
inline const char* const kSoakNoBlock = " Erreur lecture Vum\xE8tres 2\n";
inline const char* const kSoakTooShort = " Erreur lecture Vum\xE8tres 3\n";

}  // namespace zarn::test
