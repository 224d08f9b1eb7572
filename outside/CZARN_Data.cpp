#include "outside/CZARN_Data.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "outside/ZARN_LayoutGeneration.h"
#include "outside/ZARN_LinkedControl.h"
#include "outside/detail/ZARN_FixedPool.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

namespace {

// A contiguous copy that stays valid while controls run, even if a control writes to the
// variable meanwhile. Most variables hold a few values: those need no heap.
template <class T>
class SmallBuffer {
public:
    explicit SmallBuffer(int nCount) : m_nCount(nCount) {
        if (nCount > kInline) {
            m_pHeap.reset(new (std::nothrow) T[static_cast<std::size_t>(nCount)]);
            if (!m_pHeap) AfxThrowMemoryException();
        }
    }
    T* Data() { return m_pHeap ? m_pHeap.get() : m_aInline; }
    int Count() const { return m_nCount; }

private:
    static constexpr int kInline = 16;
    T m_aInline[kInline];
    std::unique_ptr<T[]> m_pHeap;
    int m_nCount;
};

}  // namespace

namespace {

// Never destroyed: variables of objects that static destructors tear down may still go back.
zarn::ZARN_FixedPool& VariablePool() {
    static auto* pPool = new zarn::ZARN_FixedPool(sizeof(CZARN_Data));
    return *pPool;
}
zarn::ZARN_FixedPool& SingleValuePool() {
    static auto* pPool = new zarn::ZARN_FixedPool(sizeof(LONG));
    return *pPool;
}

LONG* NewSingleValue() {
    try {
        return static_cast<LONG*>(SingleValuePool().Allocate());
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

}  // namespace

void* CZARN_Data::operator new(std::size_t nSize) {
    if (nSize != sizeof(CZARN_Data)) return CObject::operator new(nSize);
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Object)) AfxThrowMemoryException();
    try {
        return VariablePool().Allocate();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

void CZARN_Data::operator delete(void* p, std::size_t nSize) noexcept {
    if (nSize != sizeof(CZARN_Data)) {
        CObject::operator delete(p);
        return;
    }
    VariablePool().Free(p);
}

template <class Name>
CZARN_Data::CZARN_Data(CZARN_OleWndEx* pCommunicationLayer, const Name& name, SHORT sIndex, NameTag)
    : m_dwValueSize(1),
      m_dwAddress(0),
      m_sLocation(0),
      m_sValueCount(1),
      m_sIndex(sIndex),
      m_wCapacity(1),
      m_pCommunicationLayer(pCommunicationLayer),
      m_wGroupOffset(0),
      m_name(name),
      m_plValues(NewSingleValue()) {
    *m_plValues = 0;
}

CZARN_Data::CZARN_Data(CZARN_OleWndEx* pCommunicationLayer, CString strName, SHORT sIndex)
    : CZARN_Data(pCommunicationLayer, strName.View(), sIndex, NameTag{}) {}

CZARN_Data::CZARN_Data(CZARN_OleWndEx* pCommunicationLayer, zarn::ZARN_CompactName::Borrowed name,
                       SHORT sIndex)
    : CZARN_Data(pCommunicationLayer, name, sIndex, NameTag{}) {}

CZARN_Data::~CZARN_Data() {
    FreeValues();
    zarn::MoveMemberLayoutGeneration();  // a group still holding it must not write into its cell
}

void CZARN_Data::FreeValues() noexcept {
    if (m_wCapacity == 1) {
        SingleValuePool().Free(m_plValues);
    } else {
        delete[] m_plValues;
    }
}

CString CZARN_Data::GetVarName() const {
    return CString(m_name.View());
}

SHORT CZARN_Data::GetIndex() const {
    return m_sIndex;
}

void CZARN_Data::Reserve(int nCount) {
    if (nCount <= m_wCapacity) return;
    // Doubling keeps filling an array position by position linear; the bound caps the last step.
    const int nNewCapacity = std::min(std::max(nCount, 2 * static_cast<int>(m_wCapacity)), kMaxValues);
    LONG* plNew = zplat::ShouldFailAllocation(zplat::AllocSite::Collection)
                      ? nullptr
                      : new (std::nothrow) LONG[static_cast<std::size_t>(nNewCapacity)];
    if (plNew == nullptr) AfxThrowMemoryException();
    std::memcpy(plNew, m_plValues, static_cast<std::size_t>(m_wCapacity) * sizeof(LONG));
    std::fill(plNew + m_wCapacity, plNew + nNewCapacity, 0);
    FreeValues();
    m_plValues = plNew;
    m_wCapacity = static_cast<WORD>(nNewCapacity);
    zarn::MoveMemberLayoutGeneration();  // the values live elsewhere now
}

void CZARN_Data::SetSingleValue(LONG lValue, int nPos) {
    // The polling cycle stores every byte of a block through here: no copy loop for one value.
    if (nPos < 0 || nPos >= kMaxValues) return;
    if (nPos >= m_wCapacity) Reserve(nPos + 1);
    m_plValues[nPos] = lValue;
    m_dwValueSize.Raise(static_cast<DWORD>(nPos) + 1);
}

// The storage ends up as value-by-value stores would leave it (the capacity doubled until the
// values fit), but it grows in one step before any value is stored: when memory runs out, the
// variable keeps every value it held, none of the block's.
void CZARN_Data::SetLeadingBytesGrowing(const BYTE* pBytes, int nCount) {
    const int nStored = std::min(nCount, kMaxValues);
    int nCapacity = std::max(1, static_cast<int>(m_wCapacity));
    while (nCapacity < nStored) nCapacity = std::min(2 * nCapacity, kMaxValues);
    Reserve(nCapacity);
    for (int i = 0; i < nStored; ++i) m_plValues[i] = pBytes[i];
    m_dwValueSize.Raise(static_cast<DWORD>(nStored));
}

void CZARN_Data::SetValues(const LONG* plValues, int nCount, int nFirst) {
    if (plValues == nullptr || nCount <= 0 || nFirst < 0 || nFirst >= kMaxValues) return;
    const int nStored = std::min(nCount, kMaxValues - nFirst);
    const int nEnd = nFirst + nStored;
    Reserve(nEnd);
    std::copy(plValues, plValues + nStored, m_plValues + nFirst);
    m_dwValueSize.Raise(static_cast<DWORD>(nEnd));
}

// Inline, so the controls' refresh copies without a call through the library's symbol table.
inline void CZARN_Data::CopyValues(LONG* plValues, int nCount, int nFirst) const {
    const LONG* plStorage = m_plValues;
    const int nCapacity = m_wCapacity;
    const int nInStorage = nFirst < nCapacity ? std::min(nCount, nCapacity - nFirst) : 0;
    if (nInStorage == 1) {
        *plValues = plStorage[nFirst];  // most variables hold one value: no library copy for it
    } else if (nInStorage > 0) {
        std::copy(plStorage + nFirst, plStorage + nFirst + nInStorage, plValues);
    }
    std::fill(plValues + nInStorage, plValues + nCount, 0);
}

void CZARN_Data::GetValue(LONG* plValues, int nCount, int nFirst) const {
    if (plValues == nullptr || nCount < 0 || nFirst < 0) return;
    CopyValues(plValues, nCount, nFirst);
}

BOOL CZARN_Data::AddLinkControl(CString strControl, void* pControl) {
    if (IsControlLinked(strControl)) return FALSE;
    if (!m_pLinks) {
        auto pLinks = std::make_unique<Links>();
        pLinks->push_back({std::move(strControl), pControl});
        m_pLinks = std::move(pLinks);
        zarn::MoveMemberLayoutGeneration();  // linked now: a pass must refresh it
        return TRUE;
    }
    m_pLinks->push_back({std::move(strControl), pControl});
    return TRUE;
}

BOOL CZARN_Data::IsControlLinked(CString strControl) const {
    if (!m_pLinks) return FALSE;
    for (const Link& link : *m_pLinks) {
        if (link.strControl.CompareNoCase(strControl) == 0) return TRUE;
    }
    return FALSE;
}

BOOL CZARN_Data::RemoveLinkControl(CString strControl) {
    if (!m_pLinks) return FALSE;
    const std::size_t nRemoved =
        m_pLinks->EraseIf([&](const Link& link) { return link.strControl.CompareNoCase(strControl) == 0; });
    // The last link gone, its storage goes too: an unlinked variable keeps no heap for links.
    if (m_pLinks->empty()) {
        m_pLinks.reset();
        zarn::MoveMemberLayoutGeneration();
    }
    return nRemoved > 0 ? TRUE : FALSE;
}

template <class Call>
void CZARN_Data::ForMatchingControls(const CString& strControl, bool bAllMeansEvery, Call call) const {
    if (!m_pLinks) return;
    const bool bAll = bAllMeansEvery && IsAllControls(strControl);
    // The usual case, one control linked and asked for by "All", needs no collecting.
    if (bAll && m_pLinks->size() == 1) {
        if (m_pLinks->front().pControl != nullptr) call(m_pLinks->front().pControl);
        return;
    }
    // The controls are collected first: a control may unlink others while it is called.
    SmallBuffer<void*> controls(static_cast<int>(m_pLinks->size()));
    int nMatched = 0;
    for (const Link& link : *m_pLinks) {
        if (link.pControl != nullptr && (bAll || link.strControl.CompareNoCase(strControl) == 0))
            controls.Data()[nMatched++] = link.pControl;
    }
    for (int i = 0; i < nMatched; ++i) {
        if (StillLinked(controls.Data()[i])) call(controls.Data()[i]);
    }
}

// A control may unlink others while it is called; those are not called any more.
bool CZARN_Data::StillLinked(const void* pControl) const {
    return m_pLinks && std::any_of(m_pLinks->begin(), m_pLinks->end(),
                                   [pControl](const Link& link) { return link.pControl == pControl; });
}

void CZARN_Data::InitLinkControl(CString strControl) {
    if (!IsLinked()) return;
    SmallBuffer<LONG> values(HeldCount());
    CopyValues(values.Data(), values.Count(), 0);
    ForMatchingControls(strControl, /*bAllMeansEvery=*/false, [&](void* pControl) {
        static_cast<IZARN_LinkedControl*>(pControl)->InitFromVariable(m_name.c_str(), m_sIndex, values.Data(),
                                                                      values.Count());
    });
}

void CZARN_Data::UpdateLinkControls(const CString& strControl, bool bSend2Hard) {
    // The processor holds m_sValueCount bytes of this variable and its neighbours' right behind
    // them: exactly that many go, whatever the variable holds beyond its size. The controls and
    // the processor get the values as they were when the call began.
    const int nShown = IsLinked() ? HeldCount() : 0;
    CZARN_OleWndEx* pCommunicationLayer = bSend2Hard ? m_pCommunicationLayer : nullptr;
    const int nSent = pCommunicationLayer != nullptr ? std::max(0, static_cast<int>(m_sValueCount)) : 0;
    if (nShown == 0 && nSent == 0) return;
    SmallBuffer<LONG> values(std::max(nShown, nSent));
    CopyValues(values.Data(), values.Count(), 0);
    if (nShown > 0) {
        ForMatchingControls(strControl, /*bAllMeansEvery=*/true, [&](void* pControl) {
            static_cast<IZARN_LinkedControl*>(pControl)->ShowValues(m_name.c_str(), values.Data(), nShown);
        });
    }
    if (nSent == 0) return;
    SmallBuffer<BYTE> bytes(nSent);
    std::transform(values.Data(), values.Data() + nSent, bytes.Data(),
                   [](LONG lValue) { return LOBYTE(static_cast<DWORD>(lValue)); });
    ZARN_ScratchResult scratch;  // room for a result the layer may store, never read
    pCommunicationLayer->InvokeHelperEx("SetData", &scratch, m_sLocation & 0xFF,
                                        static_cast<int>(m_dwAddress & 0xFFFF), nSent,
                                        static_cast<const BYTE*>(bytes.Data()));
}
