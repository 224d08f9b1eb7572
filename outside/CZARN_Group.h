// CZARN_Group: a block of processor memory whose bytes are spread over its member variables,
// one byte per value, member after member in ascending element position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "outside/CZARN_ExpectedLength.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Members are kept in position order with no gaps. The group never owns them and never touches
// them on destruction (the registry deletes every variable before any group). A group is used
// from one thread at a time.
class CZARN_Group : public CObject {
public:
    static constexpr int kMaxElementIndex = 65535;

    CZARN_Group(CString strName, SHORT sStartLocation, DWORD dwStartAddress, DWORD dwSize);
    ~CZARN_Group() override;

    CZARN_ExpectedLength m_dwExpectedLength;

    // Places pElement at nIndex, replacing what was there; a null element removes the position.
    // Positions below 0 or above kMaxElementIndex are ignored. Appending beyond the last position
    // costs O(1). Growth may throw CMemoryException, and then the group is unchanged.
    void SetElementAt(int nIndex, CObject* pElement);

    // The walk: GetFirstElement restarts it, GetNextElement gives the member after the one given
    // last (the first member on a fresh group), null at the end. Members placed or removed
    // during a walk are seen or skipped by their position.
    CObject* GetFirstElement();
    CObject* GetNextElement() {
        // A walk that nothing disturbed steps on here; any other case finds its place again.
        if (m_nCursor >= m_elements.size() || m_nCursor == 0 ||
            m_elements[m_nCursor - 1].nPosition != m_nLastPosition)
            return ElementAtCursor();
        return StepCursor();
    }

    CString GetName() const;
    DWORD GetSize() const;
    DWORD GetStartAdress() const;
    SHORT GetStartLocation() const;
    int GetElementCount() const;

private:
    friend class CZARN_ExpectedLength;

    struct Element {
        CObject* pElement;
        std::int32_t nPosition;
        bool bIsVariable;  // decided once on placing, so summing the lengths casts nothing
    };

    DWORD SumOfValueCounts() const;
    CObject* ElementAtCursor();
    // Gives the element at a valid cursor (below the end) and moves past it.
    CObject* StepCursor() {
        // Walks go on to the next members: their variables are fetched while this one is used.
        if (m_nCursor + kPrefetchAhead < m_elements.size()) {
            // A variable spans more than one cache line; a prefetch never faults, wherever it points.
            const char* pAhead =
                reinterpret_cast<const char*>(m_elements[m_nCursor + kPrefetchAhead].pElement);
            __builtin_prefetch(pAhead);
            __builtin_prefetch(pAhead + 64);
        }
        const Element& element = m_elements[m_nCursor++];
        m_nLastPosition = element.nPosition;
        return element.pElement;
    }

    static constexpr std::size_t kPrefetchAhead = 8;

    CString m_strName;
    SHORT m_sStartLocation;
    DWORD m_dwStartAddress;
    DWORD m_dwSize;
    std::vector<Element> m_elements;    // ascending nPosition
    std::size_t m_nCursor = 0;          // the element after the one given last
    std::int32_t m_nLastPosition = -1;  // the position given last; -1 before the first
};
