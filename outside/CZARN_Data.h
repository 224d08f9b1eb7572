// CZARN_Data: a named variable of the registry, holding one or more 32-bit values, the place of
// its block in processor memory, and the host controls that show it.
#pragma once

#include <memory>
#include <vector>

#include "outside/CZARN_OleWndEx.h"
#include "outside/CZARN_ValueCount.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Values: positions 0..kMaxValues-1 (a non-negative 16-bit position); a fresh variable holds
// one value, 0. A write outside that range does nothing, a read of a position never written
// (or outside) gives 0. m_dwValueSize counts the values held: one more than the highest
// position ever written, never less than 1 and never shrinking. The system may also set it
// (an array declared longer than written so far): the controls and the processor then get that
// many values (at most kMaxValues), 0 where none was written. Growth may throw
// CMemoryException, and then the values are unchanged.
//
// Links: (control name, control) pairs; names match without regard to case, and the name "All"
// (any case) reaches every linked control. A control is an IZARN_LinkedControl* passed as void*
// (ZARN_LinkedControl.h); a null one is kept but never called. A control unlinked by another
// control while the variable calls them is not called any more; a control must not delete the
// variable from inside a call.
class CZARN_Data : public CObject {
public:
    static constexpr int kMaxValues = 32768;

    // sIndex: the position a linked control shows first when it is initialised; 0 for a
    // one-value variable, -1 for the whole array.
    CZARN_Data(CZARN_OleWndEx* pCommunicationLayer, CString strName, SHORT sIndex);
    ~CZARN_Data() override;

    DWORD m_dwValueSize;             // values held, see above; 1 at start
    DWORD m_dwAddress;               // processor address, 0 at start
    SHORT m_sLocation;               // processor location, 0 at start
    CZARN_ValueCount m_sValueCount;  // values in the processor's block, 1 at start
    CZARN_OleWndEx* m_pCommunicationLayer;
    WORD m_wGroupOffset;  // where its first value lies in its group's block, 0 at start

    CString GetVarName() const;
    SHORT GetIndex() const;

    void SetSingleValue(LONG lValue, int nPos);
    // Stores the part of plValues[0..nCount-1] that falls on positions below kMaxValues, from
    // position nFirst on. A null array, negative count or negative first: nothing.
    void SetValues(const LONG* plValues, int nCount, int nFirst);
    LONG GetValue(int nPos) const;
    // Fills exactly nCount entries from position nFirst on, 0 for positions not held. A null
    // array, negative count or negative first: nothing.
    void GetValue(LONG* plValues, int nCount, int nFirst) const;

    // FALSE when a control of that name is linked already; the first control stays linked.
    // Here "All" is a name like any other.
    BOOL AddLinkControl(CString strControl, void* pControl);
    BOOL IsControlLinked(CString strControl) const;
    // TRUE when a link was removed; "All" removes every link.
    BOOL RemoveLinkControl(CString strControl);
    // The matching controls get InitFromVariable with GetIndex() and all values held.
    void InitLinkControl(CString strControl);
    // The matching controls get ShowValues with all values held. With bSend2Hard the values
    // also go to the processor, once per call whether or not a control matched, when the
    // variable has a communication layer: "SetData" (location & 0xFF, address & 0xFFFF, count,
    // the low byte of each value).
    void UpdateLinkControl(CString strControl, bool bSend2Hard);
    bool IsLinked() const { return m_pLinks && !m_pLinks->empty(); }

private:
    struct Link {
        CString strControl;
        void* pControl;
    };

    // The positions a caller sees: m_dwValueSize, which the system may also set directly.
    int HeldCount() const;
    void Reserve(int nCount);
    // Calls call(pControl) for each linked, non-null control that strControl names, as they
    // were linked when the walk began; a control unlinked meanwhile is not called.
    template <class Call>
    void ForMatchingControls(const CString& strControl, Call call) const;
    bool StillLinked(const void* pControl) const;

    SHORT m_sIndex;
    LONG m_lFirstValue;  // position 0 while the variable holds one value: no heap for those
    CString m_strName;
    LONG* m_plValues;  // null until a second position is written; then all positions
    int m_nCapacity;
    std::unique_ptr<std::vector<Link>> m_pLinks;  // null until the first link
};
