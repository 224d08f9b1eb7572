/*
 * Serves reads and writes from the simulated memory, with the current fault deciding what a call
 * gives back. Read refreshes the meters first, which puts their values over anything written to
 * the same addresses. Looking through Memory() refreshes nothing, so it shows the levels of the
 * last read that got that far.
 */
#include "host/CZARN_DemoProcessor.h"

#include "host/ZARN_DemoBlockingWait.h"
#include "outside/ZARN_CallForm.h"

void CZARN_DemoProcessor::AddMeter(int nLocation, int nAddress, int nValues) {
    m_meters.push_back(
        {nLocation, nAddress, nValues, CZARN_DemoLevelMeter(static_cast<int>(m_meters.size()))});
}

void CZARN_DemoProcessor::UpdateMeters(zplat::TimePoint now) {
    for (Meter& meter : m_meters) {
        meter.meter.Update(now);
        const BYTE abValues[2] = {meter.meter.Level(), meter.meter.Peak()};
        // A meter with one value stores just its level; a count of 0 or less stores nothing, as
        // the memory's Write returns early.
        m_memory.Write(meter.nLocation, meter.nAddress, abValues, meter.nValues < 2 ? meter.nValues : 2);
    }
}

CZARN_DemoProcessor::Answer CZARN_DemoProcessor::Read(int nLocation, int nAddress, int nSize) {
    switch (m_eFault) {
        case EZARN_DemoFault::NotResponding:
            return {std::nullopt, ZARN_ERROR_PROCESSOR_NOT_RESPONDING};
        case EZARN_DemoFault::NoBlock:
            return {std::nullopt, 0};
        case EZARN_DemoFault::ShortBlock:
            // 5 bytes become 2, and 1 becomes 0: an empty block, which still differs from no
            // block.
            nSize /= 2;
            break;
        case EZARN_DemoFault::Slow:
            ZARN_DemoBlockFor(m_slowAnswer);
            break;
        case EZARN_DemoFault::None:
            break;
    }
    // The meters are read as they stand when the answer leaves, after any block.
    UpdateMeters(zplat::CurrentClock().Now());
    return {m_memory.Read(nLocation, nAddress, nSize), 0};
}

bool CZARN_DemoProcessor::Write(int nLocation, int nAddress, const BYTE* pBytes, int nCount) {
    if (m_eFault == EZARN_DemoFault::NotResponding) return false;
    if (m_eFault == EZARN_DemoFault::Slow) ZARN_DemoBlockFor(m_slowAnswer);
    m_memory.Write(nLocation, nAddress, pBytes, nCount);
    return true;
}
