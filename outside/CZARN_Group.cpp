#include "outside/CZARN_Group.h"

#include <algorithm>
#include <new>
#include <typeinfo>
#include <utility>

#include "outside/CZARN_Data.h"
#include "outside/ZARN_LayoutGeneration.h"
#include "outside/detail/ZARN_FixedPool.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

CZARN_Group::CZARN_Group(CString strName, SHORT sStartLocation, DWORD dwStartAddress, DWORD dwSize)
    : m_dwExpectedLength(this),
      m_strName(std::move(strName)),
      m_sStartLocation(sStartLocation),
      m_dwStartAddress(dwStartAddress),
      m_dwSize(dwSize) {}

// The members may be gone already: nothing here may look at them.
CZARN_Group::~CZARN_Group() = default;

namespace {

// Never destroyed: groups that static destructors tear down may still give their pages back.
// nCellSize: the size of a page, the same on every call.
zarn::ZARN_FixedPool& PagePool(std::size_t nCellSize) {
    static auto* pPool = new zarn::ZARN_FixedPool(nCellSize);
    return *pPool;
}

}  // namespace

void CZARN_Group::PageDeleter::operator()(Page* pPage) const noexcept {
    pPage->~Page();
    PagePool(sizeof(Page)).Free(pPage);
}

// Throws std::bad_alloc when the pool has no room to give.
CZARN_Group::PagePtr CZARN_Group::NewPage() {
    return PagePtr(::new (PagePool(sizeof(Page)).Allocate()) Page());
}

void CZARN_Group::SetElementAt(int nIndex, CObject* pElement) {
    if (nIndex < 0 || nIndex > kMaxElementIndex) return;
    const auto nPage = static_cast<std::size_t>(nIndex >> kPageShift);
    const int nSlot = nIndex & (kPageSize - 1);
    const std::uint64_t nBit = std::uint64_t{1} << nSlot;
    if (pElement == nullptr) {
        if (nPage >= m_pages.size() || !m_pages[nPage] || (m_pages[nPage]->nOccupied & nBit) == 0) return;
        Page& page = *m_pages[nPage];
        page.apElements[nSlot] = nullptr;
        page.nOccupied &= ~nBit;
        --m_nCount;
        if (page.nOccupied == 0) m_pages[nPage].reset();
        m_dwExpectedLength.Invalidate();
        ++m_nLayoutVersion;
        return;
    }
    // Everything that can fail comes before the first change.
    if (nPage >= m_pages.size() || !m_pages[nPage]) {
        if (zplat::ShouldFailAllocation(zplat::AllocSite::Collection)) AfxThrowMemoryException();
        try {
            PagePtr pPage = NewPage();
            if (nPage >= m_pages.size()) m_pages.resize(nPage + 1);
            m_pages[nPage] = std::move(pPage);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }
    Page& page = *m_pages[nPage];
    if ((page.nOccupied & nBit) == 0) ++m_nCount;
    page.nOccupied |= nBit;
    page.apElements[nSlot] = pElement;
    m_dwExpectedLength.Invalidate();
    ++m_nLayoutVersion;
}

std::int32_t CZARN_Group::NextPosition(std::int32_t nAfter) const {
    const std::int32_t nFrom = nAfter + 1;
    if (nFrom > kMaxElementIndex) return -1;
    std::size_t nPage = static_cast<std::size_t>(nFrom >> kPageShift);
    std::uint64_t nMask = ~std::uint64_t{0} << (nFrom & (kPageSize - 1));
    for (; nPage < m_pages.size(); ++nPage, nMask = ~std::uint64_t{0}) {
        if (!m_pages[nPage]) continue;
        const std::uint64_t nBits = m_pages[nPage]->nOccupied & nMask;
        if (nBits != 0)
            return static_cast<std::int32_t>((nPage << kPageShift) +
                                             static_cast<std::size_t>(__builtin_ctzll(nBits)));
    }
    return -1;
}

CObject* CZARN_Group::GetFirstElement() {
    m_nLastPosition = -1;
    return GetNextElement();
}

CObject* CZARN_Group::GetNextElement() {
    const std::int32_t nPosition = NextPosition(m_nLastPosition);
    if (nPosition < 0) return nullptr;  // the walk stays where it was: a member placed later is seen
    // Entering a page, the walk starts fetching the members of the next one: whoever walks
    // reads them, and members created in another order than their positions lie anywhere.
    if ((nPosition >> kPageShift) != (m_nLastPosition >> kPageShift) || m_nLastPosition < 0)
        PrefetchPage(static_cast<std::size_t>(nPosition >> kPageShift) + 1);
    m_nLastPosition = nPosition;
    return ElementAt(nPosition);
}

void CZARN_Group::PrefetchPage(std::size_t nPage) const {
    if (nPage >= m_pages.size() || !m_pages[nPage]) return;
    const Page& page = *m_pages[nPage];
    for (std::uint64_t nBits = page.nOccupied; nBits != 0; nBits &= nBits - 1)
        __builtin_prefetch(page.apElements[__builtin_ctzll(nBits)]);  // a prefetch never faults
}

namespace {

// Members are nearly always variables themselves: comparing the exact type spares the search
// through the class tree that a cast makes.
const CZARN_Data* AsVariable(const CObject* pElement) {
    return typeid(*pElement) == typeid(CZARN_Data) ? static_cast<const CZARN_Data*>(pElement)
                                                   : dynamic_cast<const CZARN_Data*>(pElement);
}

}  // namespace

CObject* CZARN_Group::GetElementAtPosition(int nPosition) const {
    if (nPosition < 0 || nPosition > kMaxElementIndex) return nullptr;
    const auto nPage = static_cast<std::size_t>(nPosition >> kPageShift);
    if (nPage >= m_pages.size() || !m_pages[nPage]) return nullptr;
    return m_pages[nPage]->apElements[nPosition & (kPageSize - 1)];
}

const zarn::ZARN_MemberLayout* CZARN_Group::MemberLayout(std::uint64_t& rnVersion) {
    if (!IsLayoutCurrent(m_nLayoutVersion)) {
        // The generation is read before the members are, so a change made meanwhile leaves the
        // layout older than that change and it is taken again.
        const std::uint64_t nGeneration = zarn::MemberLayoutGeneration();
        const auto addMembers = [this] {
            for (std::int32_t n = NextPosition(-1); n >= 0; n = NextPosition(n))
                m_layout.Add(static_cast<std::uint16_t>(n),
                             const_cast<CZARN_Data*>(AsVariable(ElementAt(n))));
        };
        m_layout.Count();
        addMembers();
        try {
            m_layout.Fill();
        } catch (const std::bad_alloc&) {
            m_layout.Release();
            m_nLayoutBuiltAt = 0;
            return nullptr;
        }
        addMembers();
        ++m_nLayoutVersion;
        m_nLayoutBuiltAt = m_nLayoutVersion;
        m_nLayoutGeneration = nGeneration;
    }
    rnVersion = m_nLayoutVersion;
    return &m_layout;
}

DWORD CZARN_Group::SumOfValueCounts() const {
    DWORD dwSum = 0;
    for (std::int32_t n = NextPosition(-1); n >= 0; n = NextPosition(n)) {
        const CZARN_Data* pVariable = AsVariable(ElementAt(n));
        if (pVariable == nullptr) continue;
        const SHORT sCount = pVariable->m_sValueCount;
        if (sCount > 0) dwSum += static_cast<DWORD>(sCount);
    }
    return dwSum;
}

CString CZARN_Group::GetName() const {
    return m_strName;
}

DWORD CZARN_Group::GetSize() const {
    return m_dwSize;
}

DWORD CZARN_Group::GetStartAdress() const {
    return m_dwStartAddress;
}

SHORT CZARN_Group::GetStartLocation() const {
    return m_sStartLocation;
}

int CZARN_Group::GetElementCount() const {
    return m_nCount;
}
