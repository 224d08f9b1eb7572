// CZARN_Group: a block of processor memory whose bytes are spread over its member variables,
// one byte per value, member after member in ascending element position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "outside/CZARN_ExpectedLength.h"
#include "outside/ZARN_LayoutGeneration.h"
#include "outside/ZARN_MemberLayout.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Members are kept by position (0..kMaxElementIndex), so placing one costs the same in any
// order, and walked in ascending position with no gaps. The group never owns them and never
// touches them on destruction (the registry deletes every variable before any group). A group
// is used from one thread at a time.
class CZARN_Data;

class CZARN_Group : public CObject {
public:
    static constexpr int kMaxElementIndex = 65535;

    CZARN_Group(CString strName, SHORT sStartLocation, DWORD dwStartAddress, DWORD dwSize);
    ~CZARN_Group() override;

    CZARN_ExpectedLength m_dwExpectedLength;

    // Places pElement at nIndex, replacing what was there; a null element removes the position.
    // Positions below 0 or above kMaxElementIndex are ignored. Growth may throw
    // CMemoryException, and then the group is unchanged.
    void SetElementAt(int nIndex, CObject* pElement);

    // The walk: GetFirstElement restarts it, GetNextElement gives the member at the lowest
    // position above the one given last (the first member on a fresh group), null at the end.
    // Members placed or removed during a walk are thus seen or skipped by their position.
    CObject* GetFirstElement();
    CObject* GetNextElement();

    // What spreading a block over the members needs, in walk order (ZARN_MemberLayout.h), taken
    // afresh when the members or zarn::MemberLayoutGeneration() changed since. The layout stays
    // valid, and right, while IsLayoutCurrent(rnVersion) holds. Null when memory runs out for it
    // (walk instead).
    const zarn::ZARN_MemberLayout* MemberLayout(std::uint64_t& rnVersion);
    bool IsLayoutCurrent(std::uint64_t nVersion) const {
        return nVersion == m_nLayoutVersion && m_nLayoutBuiltAt == m_nLayoutVersion &&
               m_nLayoutGeneration == zarn::MemberLayoutGeneration();
    }
    // The member at a position, or null.
    CObject* GetElementAtPosition(int nPosition) const;
    // The walk's place: the position it gave last, -1 before the first. SetWalkPosition leaves
    // the walk as GetNextElement leaves it after giving the member at nPosition.
    int GetWalkPosition() const { return m_nLastPosition; }
    void SetWalkPosition(int nPosition) { m_nLastPosition = nPosition; }

    // Starts fetching what SetElementAt(nIndex, ...) will touch, when the place already exists;
    // it changes nothing and never faults.
    void PrefetchElementAt(int nIndex) const {
        // Pages exist only below kMaxElementIndex, so the page count bounds the index from above.
        if (nIndex < 0) return;
        const auto nPage = static_cast<std::size_t>(nIndex >> kPageShift);
        if (nPage >= m_pages.size() || !m_pages[nPage]) return;
        const Page* pPage = m_pages[nPage].get();
        __builtin_prefetch(&pPage->nOccupied);
        __builtin_prefetch(&pPage->apElements[nIndex & (kPageSize - 1)]);
    }

    CString GetName() const;
    DWORD GetSize() const;
    DWORD GetStartAdress() const;
    SHORT GetStartLocation() const;
    int GetElementCount() const;

private:
    friend class CZARN_ExpectedLength;

    // 64 positions: which of them hold a member, and the members. A page goes when its last
    // member goes, so a sparse group keeps only the pages it uses.
    static constexpr int kPageShift = 6;
    static constexpr int kPageSize = 1 << kPageShift;
    struct Page {
        std::uint64_t nOccupied = 0;
        CObject* apElements[kPageSize] = {};
    };
    // Pages come from a pool of their own, so the pages of a large registry lie together.
    struct PageDeleter {
        void operator()(Page* pPage) const noexcept;
    };
    using PagePtr = std::unique_ptr<Page, PageDeleter>;
    static PagePtr NewPage();

    DWORD SumOfValueCounts() const;
    void PrefetchPage(std::size_t nPage) const;
    // The lowest position above nAfter that holds a member, or -1.
    std::int32_t NextPosition(std::int32_t nAfter) const;
    CObject* ElementAt(std::int32_t nPosition) const {
        return m_pages[static_cast<std::size_t>(nPosition >> kPageShift)]
            ->apElements[nPosition & (kPageSize - 1)];
    }

    CString m_strName;
    SHORT m_sStartLocation;
    DWORD m_dwStartAddress;
    DWORD m_dwSize;
    std::vector<PagePtr> m_pages;  // by position / kPageSize, null where none is held
    int m_nCount = 0;
    std::int32_t m_nLastPosition = -1;  // the position given last; -1 before the first
    zarn::ZARN_MemberLayout m_layout;
    std::uint64_t m_nLayoutVersion = 1;     // moves with every change of the members and every rebuild
    std::uint64_t m_nLayoutBuiltAt = 0;     // the version m_layout was taken at; 0: never
    std::uint64_t m_nLayoutGeneration = 0;  // zarn::MemberLayoutGeneration() when it was taken
};
