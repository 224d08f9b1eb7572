#include "tests/reliability/SoakProcessor.h"

#include "host/ZARN_DemoBlockingWait.h"
#include "outside/CBstr.h"
#include "outside/ZARN_CallForm.h"
#include "platform/loop/Clock.h"
#include "tests/reliability/SoakRandom.h"

namespace zarn::test {

SoakProcessor::SoakProcessor(const SoakSchedule& schedule, SoakEventLog& events,
                             const CRITICAL_SECTION* pLock)
    : m_schedule(schedule), m_events(events), m_pLock(pLock) {
    // The locations the descriptions name take their 64 KiB now (a zero where memory reads zero
    // anyway), not at the first write some later step makes: memory the soak itself takes must
    // not look like growth of the control's.
    const BYTE bZero = 0;
    for (int nLocation = 1; nLocation <= 4; ++nLocation) m_processor.Memory().Write(nLocation, 0, &bZero, 1);
    AddMethod("GetData", ZARN_FORM_GETDATA,
              [this](void* pResult, const ZARN_ArgList& args) { return GetData(pResult, args); });
    AddMethod("SetData", ZARN_FORM_SETDATA,
              [this](void*, const ZARN_ArgList& args) { return SetData(args); });
}

const SoakProcessor::Answered* SoakProcessor::Tape(long long nCall) const {
    if (nCall < m_nTapeStart || nCall >= m_nTapeStart + static_cast<long long>(m_tape.size())) return nullptr;
    return &m_tape[static_cast<std::size_t>(nCall - m_nTapeStart)];
}

void SoakProcessor::ForgetBefore(long long nCall) {
    while (!m_tape.empty() && m_nTapeStart < nCall) {
        m_tape.pop_front();
        ++m_nTapeStart;
    }
}

int SoakProcessor::GetData(void* pResult, const ZARN_ArgList& args) {
    const int nLocation = args.GetInt(0);
    const int nAddress = args.GetInt(1);
    const int nSize = args.GetInt(2);
    const long long llAt = SoakNowMs();
    m_events.push_back(MakeSoakEvent(ESoakEvent::Read, llAt, zplat::CriticalSectionDepth(m_pLock), nLocation,
                                     nAddress, nSize));

    const SoakAnswer answer = m_schedule.AnswerFor(m_nReads++, llAt, nSize);
    ZARN_DemoBlockFor(zplat::Duration(answer.nDelayMs));
    MoveMeters();
    // The memory as the answer leaves.
    CZARN_DemoProcessor::Answer read = m_processor.Read(nLocation, nAddress, nSize);
    std::vector<BYTE> memory = read.block ? *read.block : std::vector<BYTE>{};

    const BYTE* pBytes = memory.data();
    int nLength = static_cast<int>(memory.size());
    bool bBlock = true;
    int nError = 0;
    switch (answer.eKind) {
        case ESoakAnswer::Good:
            break;
        case ESoakAnswer::Silent:
            nError = ZARN_ERROR_PROCESSOR_NOT_RESPONDING;
            bBlock = answer.bSilentWithBlock;
            break;
        case ESoakAnswer::NoBlock:
            bBlock = false;
            break;
        case ESoakAnswer::Short:
            nLength = answer.nLength;
            break;
    }
    if (int* pnError = args.GetIntPtr(3)) *pnError = nError;
    *static_cast<CBstr**>(pResult) = bBlock ? new CBstr(pBytes, nLength) : nullptr;
    m_tape.push_back({answer, std::move(memory)});
    return 1;
}

void SoakProcessor::MoveMeters() {
    // Ten meters of a level and a peak at location 1, as many as any description of the soak
    // reads, drawn afresh from the time: every read finds them moved.
    SoakRandom random(m_schedule.Seed(), 7, static_cast<std::uint64_t>(SoakNowMs()));
    for (int i = 0; i < 10; ++i) {
        const BYTE abMeter[2] = {static_cast<BYTE>(random.Below(256)), static_cast<BYTE>(random.Below(256))};
        m_processor.Memory().Write(1, 4096 + 2 * i, abMeter, 2);
    }
}

int SoakProcessor::SetData(const ZARN_ArgList& args) {
    const int nLocation = args.GetInt(0);
    const int nAddress = args.GetInt(1);
    const int nCount = args.GetInt(2);
    const BYTE* pBytes = args.GetBytes(3);
    SoakEvent event = MakeSoakEvent(ESoakEvent::Write, SoakNowMs(), zplat::CriticalSectionDepth(m_pLock),
                                    nLocation, nAddress, nCount);
    for (int i = 0; pBytes != nullptr && i < nCount; ++i) event.values.push_back(pBytes[i]);
    m_events.push_back(std::move(event));
    m_processor.Write(nLocation, nAddress, pBytes, nCount);
    return 1;
}

}  // namespace zarn::test
