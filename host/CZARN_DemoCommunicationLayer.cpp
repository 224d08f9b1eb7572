/*
 * Serves the control's reads and writes by passing them to the simulated processor and recording
 * how each went. A read is timed, handed back as a newly allocated block with an error number, and
 * then counted under the group whose area it matches. The processor and the statistics are held by
 * reference, so both must outlive this object.
 */
#include "host/CZARN_DemoCommunicationLayer.h"

#include "outside/CBstr.h"

namespace {

// The order decides: a processor that does not respond counts as that even if a block came along.
// With nSize 10, a block of 8 bytes is short and one of 12 is good.
EZARN_DemoReadOutcome OutcomeOf(const CZARN_DemoProcessor::Answer& answer, int nSize) {
    if (answer.nError == ZARN_ERROR_PROCESSOR_NOT_RESPONDING) return EZARN_DemoReadOutcome::NotResponding;
    if (!answer.block) return EZARN_DemoReadOutcome::NoBlock;
    if (static_cast<int>(answer.block->size()) < nSize) return EZARN_DemoReadOutcome::ShortBlock;
    return EZARN_DemoReadOutcome::Good;
}

}  // namespace

CZARN_DemoCommunicationLayer::CZARN_DemoCommunicationLayer(CZARN_DemoProcessor& processor,
                                                           CZARN_DemoReadStatistics& statistics,
                                                           std::vector<ZARN_DemoReadArea> areas)
    : m_processor(processor), m_statistics(statistics), m_areas(std::move(areas)) {
    AddMethod("GetData", ZARN_FORM_GETDATA,
              [this](void* pResult, const ZARN_ArgList& args) { return GetData(pResult, args); });
    AddMethod("SetData", ZARN_FORM_SETDATA,
              [this](void*, const ZARN_ArgList& args) { return SetData(args); });
}

const std::string& CZARN_DemoCommunicationLayer::GroupOf(int nLocation, int nAddress, int nSize) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNoGroup;
    for (const ZARN_DemoReadArea& area : m_areas) {
        if (area.nLocation == nLocation && area.nAddress == nAddress && area.nSize == nSize)
            return area.strGroup;
    }
    return kNoGroup;
}

int CZARN_DemoCommunicationLayer::GetData(void* pResult, const ZARN_ArgList& args) {
    const int nLocation = args.GetInt(0);
    const int nAddress = args.GetInt(1);
    const int nSize = args.GetInt(2);
    const zplat::TimePoint start = zplat::CurrentClock().Now();
    const CZARN_DemoProcessor::Answer answer = m_processor.Read(nLocation, nAddress, nSize);
    const zplat::ClockDuration took = zplat::CurrentClock().Now() - start;

    // The block is made before anything is told, so a failing allocation leaves nothing counted.
    auto** ppBlock = static_cast<CBstr**>(pResult);
    *ppBlock =
        answer.block ? new CBstr(answer.block->data(), static_cast<int>(answer.block->size())) : nullptr;
    // The caller may pass a null address when it does not want the error number.
    if (int* pnError = args.GetIntPtr(3)) *pnError = answer.nError;
    m_statistics.RecordRead(GroupOf(nLocation, nAddress, nSize), start, took, OutcomeOf(answer, nSize));
    return 1;
}

int CZARN_DemoCommunicationLayer::SetData(const ZARN_ArgList& args) {
    // The arguments arrive as location, address, size, bytes, but Write takes the bytes before the
    // size. A refused write shows only in the statistics, since the method returns 1 either way.
    const bool bTaken = m_processor.Write(args.GetInt(0), args.GetInt(1), args.GetBytes(3), args.GetInt(2));
    m_statistics.RecordWrite(bTaken);
    return 1;
}
