// The soak's communication layer: "GetData" and "SetData" over the demo host's simulated
// processor (a real memory image of 64 KiB per location), its meters moving at every read, failing
// as the fault schedule says and taking the schedule's time to answer (it moves the manual
// clock, as a blocking link would). Every call is recorded as an event, and every read keeps
// the memory it saw as its answer left, for the model to check the values against.
#pragma once

#include <deque>
#include <vector>

#include "host/CZARN_DemoProcessor.h"
#include "outside/CZARN_OleWndEx.h"
#include "platform/core/CriticalSection.h"
#include "tests/reliability/SoakEvent.h"
#include "tests/reliability/SoakSchedule.h"

namespace zarn::test {

class SoakProcessor final : public CZARN_OleWndEx {
public:
    // One read as it went: the answer drawn and the memory at the block's place as it answered
    // (all the bytes asked for, whatever part of them the block carried).
    struct Answered {
        SoakAnswer answer;
        std::vector<BYTE> memory;
    };

    SoakProcessor(const SoakSchedule& schedule, SoakEventLog& events, const CRITICAL_SECTION* pLock);

    // The nCall-th read of the run, while it is kept (from the last Forget on); null otherwise.
    const Answered* Tape(long long nCall) const;
    // Drops the reads before nCall.
    void ForgetBefore(long long nCall);
    long long Reads() const { return m_nReads; }

    CZARN_DemoProcessor& Processor() { return m_processor; }

private:
    int GetData(void* pResult, const ZARN_ArgList& args);
    int SetData(const ZARN_ArgList& args);
    void MoveMeters();

    const SoakSchedule& m_schedule;
    SoakEventLog& m_events;
    const CRITICAL_SECTION* m_pLock;
    CZARN_DemoProcessor m_processor;
    std::deque<Answered> m_tape;
    long long m_nTapeStart = 0;
    long long m_nReads = 0;
};

}  // namespace zarn::test
