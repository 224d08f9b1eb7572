// CZARN_Data: a named variable of the registry, holding one or more 32-bit values, the place of
// its block in processor memory, and the host controls that show it.
#pragma once

#include <cstddef>
#include <memory>

#include "outside/CZARN_OleWndEx.h"
#include "outside/CZARN_ValueCount.h"
#include "outside/CZARN_ValueSize.h"
#include "outside/ZARN_CompactName.h"
#include "outside/ZARN_InlineVector.h"
#include "outside/ZARN_LinkedControl.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Values: positions 0..kMaxValues-1 (a non-negative 16-bit position); a fresh variable holds
// one value, 0, in a cell of a process-wide pool (so the single values of a description's
// variables lie side by side); a second position moves them to an array of their own. A write outside that
// range does nothing, a read of a position never written (or outside) gives 0. m_dwValueSize counts the
// values held: one more than the highest position ever written, never less than 1 and never shrinking. The
// system may also set it (an array declared longer than written so far): the controls and the processor then
// get that many values (at most kMaxValues), 0 where none was written. Growth may throw CMemoryException, and
// then the values are unchanged.
//
// Links: (control name, control) pairs, on the heap once a first control is linked; names match without
// regard to case. Only an update (UpdateLinkControl) reads the name "All" (any case) as every linked control;
// linking, asking, initialising and removing match one control's name, so a host control may be called "All".
// A control is an IZARN_LinkedControl* passed as void*
// (ZARN_LinkedControl.h); a null one is kept but never called. A control unlinked by another
// control while the variable calls them is not called any more; a control must not delete the
// variable from inside a call.
class CZARN_Data : public CObject {
public:
    static constexpr int kMaxValues = 32768;

    // sIndex: the position a linked control shows first when it is initialised; 0 for a
    // one-value variable, -1 for the whole array.
    CZARN_Data(CZARN_OleWndEx* pCommunicationLayer, CString strName, SHORT sIndex);
    // The same with a name kept elsewhere (the registry's key) instead of a copy of its own: the
    // text must stay valid and unchanged until the variable is destroyed.
    CZARN_Data(CZARN_OleWndEx* pCommunicationLayer, zarn::ZARN_CompactName::Borrowed name, SHORT sIndex);
    ~CZARN_Data() override;

    // Variables come from a pool of their own size (a class derived with more members, from
    // the heap); creation still fails through the allocation seam of every CObject.
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize) noexcept;

    // The public fields are declared at the end of the class.

    CString GetVarName() const;
    SHORT GetIndex() const;

    void SetSingleValue(LONG lValue, int nPos);
    // Stores pBytes[i] at position i for i in 0..nCount-1: exactly what nCount calls of
    // SetSingleValue in ascending position would store, without a call per value.
    void SetLeadingBytes(const BYTE* pBytes, int nCount) {
        if (nCount <= 0) return;
        if (nCount > m_wCapacity) {
            SetLeadingBytesGrowing(pBytes, nCount);
            return;
        }
        m_plValues[0] = pBytes[0];  // most variables hold one value
        for (int i = 1; i < nCount; ++i) m_plValues[i] = pBytes[i];
        m_dwValueSize.Raise(static_cast<DWORD>(nCount));
    }
    // Stores the part of plValues[0..nCount-1] that falls on positions below kMaxValues, from
    // position nFirst on. A null array, negative count or negative first: nothing.
    void SetValues(const LONG* plValues, int nCount, int nFirst);
    // Inline: a look-up by name ends here, and the call would cost as much as the read.
    LONG GetValue(int nPos) const {
        if (nPos < 0 || nPos >= m_wCapacity) return 0;
        return m_plValues[nPos];
    }
    // Fills exactly nCount entries from position nFirst on, 0 for positions not held. A null
    // array, negative count or negative first: nothing.
    void GetValue(LONG* plValues, int nCount, int nFirst) const;

    // FALSE when a control of that name is linked already; the first control stays linked.
    BOOL AddLinkControl(CString strControl, void* pControl);
    BOOL IsControlLinked(CString strControl) const;
    // TRUE when the link of that name was removed.
    BOOL RemoveLinkControl(CString strControl);
    // The control of that name gets InitFromVariable with GetIndex() and all values held.
    void InitLinkControl(CString strControl);
    // The control of that name, or every linked control for "All", gets ShowValues with all values held. With
    // bSend2Hard the variable's own bytes also go to the processor, once per call whether or not a control
    // matched, when it has a communication layer and m_sValueCount is above 0: "SetData" (location & 0xFF,
    // address & 0xFFFF, m_sValueCount, the low byte of each value from position 0, 0 for a
    // position not held). Values held beyond m_sValueCount never reach the processor, where
    // the next variable's bytes lie.
    void UpdateLinkControl(const CString& strControl, bool bSend2Hard) {
        // A polling pass refreshes every linked variable: nothing linked, or one control and one
        // value, are settled here without a call into the library.
        if (!bSend2Hard) {
            if (!m_pLinks) return;
            if (m_pLinks->size() == 1 && m_dwValueSize == 1 && IsAllControls(strControl)) {
                ShowFirstValue(m_pLinks->front().pControl);
                return;
            }
        }
        UpdateLinkControls(strControl, bSend2Hard);
    }
    bool IsLinked() const { return m_pLinks != nullptr; }

    // Starts fetching what a fill and a refresh of its controls read beyond the object itself.
    void PrefetchForFill() const {
        __builtin_prefetch(m_plValues);
        __builtin_prefetch(m_pLinks.get());  // a prefetch never faults, wherever it points
    }

    // Where SetLeadingBytes(pBytes, n) stores, for every n up to nCount, when that is all it
    // does: the variable is not linked and holds nCount values already (no growth, no change of
    // m_dwValueSize). Null otherwise. A group's distribution writes there directly; the address
    // stays right until zarn::MemberLayoutGeneration() moves.
    LONG* PlainLeadingValues(int nCount) const {
        if (m_pLinks || nCount > m_wCapacity || static_cast<DWORD>(nCount) > m_dwValueSize) return nullptr;
        return m_plValues;
    }

private:
    // The constructors' shared body, for either kind of name.
    struct NameTag {};
    template <class Name>
    CZARN_Data(CZARN_OleWndEx* pCommunicationLayer, const Name& name, SHORT sIndex, NameTag);

    struct Link {
        CString strControl;
        void* pControl;
    };
    // Never empty: a variable without links has none.
    using Links = zarn::ZARN_InlineVector<Link, 1>;

    // "All" in any case: the name that reaches every linked control.
    static bool IsAllControls(const CString& strControl) {
        if (strControl.GetLength() != 3) return false;
        const char* p = strControl.GetString();
        return (p[0] | 0x20) == 'a' && (p[1] | 0x20) == 'l' && (p[2] | 0x20) == 'l';
    }
    // Shows a non-null control the one value held (a copy, as the control may write meanwhile).
    void ShowFirstValue(void* pControl) const {
        if (pControl == nullptr) return;
        const LONG lValue = m_plValues[0];
        static_cast<IZARN_LinkedControl*>(pControl)->ShowValues(m_name.c_str(), &lValue, 1);
    }
    void UpdateLinkControls(const CString& strControl, bool bSend2Hard);
    // The positions a caller sees: m_dwValueSize, which the system may also set directly.
    int HeldCount() const {
        return static_cast<int>(m_dwValueSize < static_cast<DWORD>(kMaxValues) ? m_dwValueSize : kMaxValues);
    }
    // GetValue without its checks: plValues holds nCount entries, nFirst is not negative.
    void CopyValues(LONG* plValues, int nCount, int nFirst) const;
    void Reserve(int nCount);
    void FreeValues() noexcept;
    void SetLeadingBytesGrowing(const BYTE* pBytes, int nCount);
    // Calls call(pControl) for each linked, non-null control that strControl names (every one
    // for "All" when bAllMeansEvery), as they were linked when the walk began; a control
    // unlinked meanwhile is not called.
    template <class Call>
    void ForMatchingControls(const CString& strControl, bool bAllMeansEvery, Call call) const;
    bool StillLinked(const void* pControl) const;

public:
    // The public fields, in their declaration order: callers read and write them directly.
    // Two private fields fill the room that the pointer's alignment leaves in front of it.
    CZARN_ValueSize m_dwValueSize;   // values held, see above; 1 at start
    DWORD m_dwAddress;               // processor address, 0 at start
    SHORT m_sLocation;               // processor location, 0 at start
    CZARN_ValueCount m_sValueCount;  // values in the processor's block, 1 at start

private:
    SHORT m_sIndex;
    WORD m_wCapacity;  // positions m_plValues holds: 1 in a pool cell, more in an array

public:
    CZARN_OleWndEx* m_pCommunicationLayer;
    WORD m_wGroupOffset;  // where its first value lies in its group's block, 0 at start

private:
    // What a linked control is shown with the values; it fills the room behind m_wGroupOffset.
    zarn::ZARN_CompactName m_name;
    LONG* m_plValues;                 // every position held; never null
    std::unique_ptr<Links> m_pLinks;  // null while nothing is linked
};

// What the registry keeps per variable: one pool cell of this size and one of a LONG.
static_assert(sizeof(CZARN_Data) == 64);
