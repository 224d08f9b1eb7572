#include "outside/CZARN_Group.h"

#include <algorithm>
#include <new>
#include <typeinfo>
#include <utility>

#include "outside/CZARN_Data.h"
#include "platform/core/MemoryException.h"

CZARN_Group::CZARN_Group(CString strName, SHORT sStartLocation, DWORD dwStartAddress, DWORD dwSize)
    : m_dwExpectedLength(this),
      m_strName(std::move(strName)),
      m_sStartLocation(sStartLocation),
      m_dwStartAddress(dwStartAddress),
      m_dwSize(dwSize) {}

// The members may be gone already: nothing here may look at them.
CZARN_Group::~CZARN_Group() = default;

void CZARN_Group::SetElementAt(int nIndex, CObject* pElement) {
    if (nIndex < 0 || nIndex > kMaxElementIndex) return;
    const auto nPosition = static_cast<std::int32_t>(nIndex);
    // Members are nearly always variables themselves: comparing the exact type spares the
    // search through the class tree that a cast makes.
    const bool bIsVariable = pElement != nullptr && (typeid(*pElement) == typeid(CZARN_Data) ||
                                                     dynamic_cast<CZARN_Data*>(pElement) != nullptr);
    m_dwExpectedLength.Invalidate();
    try {
        // Descriptions list their members in ascending order: those land at the end.
        if (m_elements.empty() || m_elements.back().nPosition < nPosition) {
            if (pElement != nullptr) m_elements.push_back({pElement, nPosition, bIsVariable});
            return;
        }
        const auto it = std::lower_bound(m_elements.begin(), m_elements.end(), nPosition,
                                         [](const Element& e, std::int32_t n) { return e.nPosition < n; });
        if (it != m_elements.end() && it->nPosition == nPosition) {
            if (pElement != nullptr) {
                *it = {pElement, nPosition, bIsVariable};
            } else {
                m_elements.erase(it);
            }
        } else if (pElement != nullptr) {
            m_elements.insert(it, {pElement, nPosition, bIsVariable});
        }
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

CObject* CZARN_Group::GetFirstElement() {
    m_nCursor = 0;
    m_nLastPosition = -1;
    return ElementAtCursor();
}

CObject* CZARN_Group::ElementAtCursor() {
    // The cursor is trusted only while the element before it is still the one given last;
    // after a change in front of it the walk finds its place again by position.
    const bool bCursorValid = m_nCursor == 0 ? m_nLastPosition < 0
                                             : (m_nCursor <= m_elements.size() &&
                                                m_elements[m_nCursor - 1].nPosition == m_nLastPosition);
    if (!bCursorValid) {
        const auto it = std::upper_bound(m_elements.begin(), m_elements.end(), m_nLastPosition,
                                         [](std::int32_t n, const Element& e) { return n < e.nPosition; });
        m_nCursor = static_cast<std::size_t>(it - m_elements.begin());
    }
    if (m_nCursor >= m_elements.size()) return nullptr;
    return StepCursor();
}

DWORD CZARN_Group::SumOfValueCounts() const {
    DWORD dwSum = 0;
    for (const Element& element : m_elements) {
        if (!element.bIsVariable) continue;
        const SHORT sCount = static_cast<const CZARN_Data*>(element.pElement)->m_sValueCount;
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
    return static_cast<int>(m_elements.size());
}
