#include "outside/CZARN_ExpectedLength.h"

#include "outside/CZARN_Group.h"
#include "outside/CZARN_ValueCount.h"

CZARN_ExpectedLength::operator DWORD() const {
    // The generation is read before the counts are, so a change made while summing leaves the
    // cache older than that change and the next read sums again.
    const std::uint64_t nGeneration = zarn::ValueCountGeneration();
    if (!m_bValid || nGeneration != m_nGeneration) {
        m_dwLength = m_pGroup->SumOfValueCounts();
        m_nGeneration = nGeneration;
        m_bValid = true;
    }
    return m_dwLength;
}
