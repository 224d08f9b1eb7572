// The soak's host: the control with its common tools, the simulated processor, two linked
// controls and the user who answers the processor questions, every action given to the control
// and to the model of the timer rules alike; and the checks of each step against the model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Clock.h"
#include "tests/reliability/SoakCtrl.h"
#include "tests/reliability/SoakDescriptions.h"
#include "tests/reliability/SoakLinkedControl.h"
#include "tests/reliability/SoakMemoryCheck.h"
#include "tests/reliability/SoakProcessor.h"
#include "tests/reliability/SoakRandom.h"
#include "tests/reliability/SoakSchedule.h"
#include "tests/reliability/TimerRulesModel.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn::test {

// ZARN_SOAK_SEED and ZARN_SOAK_SECONDS choose another run (the defaults are the documented one).
std::uint64_t SoakSeed();
long long SoakSeconds();

class FaultSoak : public ::testing::Test {
protected:
    FaultSoak();
    ~FaultSoak() override;

    // The host's actions.
    void AdvanceBy(long long llMs);
    void Load(const SoakDescription& description, bool bHostBox);
    void SetNoMsgBox(bool bNoMsgBox);
    void Suspend();
    void Resume();
    void Reload(bool bPreset);
    void Link(const std::string& strVariable, SoakLinkedControl& control);
    void LinkMessage(UINT uMessage, SoakLinkedControl& control, bool bAsAll, const std::string& strVariable);
    // One host step, drawn: time passing, values written and read, link messages, links made and
    // broken, a pause of reading, a reload, the processor's memory changed from its panel, the
    // box setting changed, or a description loaded.
    void Step();
    // At a segment's start the host says whether it wants boxes.
    void EnterSegment(const SoakSegment& segment);
    // Pauses the host asked for that are over, and the loads of the first minute.
    bool TakeTimedAction();

    // Everything the last steps did, against the model; then the records start afresh.
    void CheckStep();
    void CheckMemory();

    zplat::ManualClock clock;

private:
    zplat::ScopedClock m_clockScope;

protected:
    zarn::ErrorLogTap log;
    SoakEventLog events;
    SoakSchedule schedule;
    std::unique_ptr<SoakCtrl> ctrl;
    SoakProcessor processor;
    FakeCommonTools tools;
    SoakLinkedControl meter;
    SoakLinkedControl panel;
    zplat::ScriptedPresenter user;
    TimerRulesModel model;
    SoakRandom random;
    SoakMemoryCheck memory;

    long long nSteps = 0;
    long long nChecks = 0;
    long long nValuesCompared = 0;
    std::vector<long long> readsPerSegment;  // the control's reads, by the segment they began in

private:
    void HostLoad(const SoakDescription& description, bool bHostBox);
    int AnswerQuestion(const zplat::MessageBoxRequest& request);
    const std::string& AnyName();
    int CountOf(const std::string& strName) const;
    void PokeMemory();
    void CheckOnAirData();
    void CheckLocationAndAddress(const std::string& strName);

    long long m_nQuestionsAnswered = 0;
    long long m_llResumeAtMs = 0;  // when a pause the host made ends (0: none)
    std::size_t m_nTimedLoads = 0;
};

}  // namespace zarn::test
