// The display controls of zarn/zarn_tools.h: an IZARN_LinkedControl whose two calls go to a C
// host's callbacks.
#include <new>

#include "outside/ZARN_LinkedControl.h"
#include "zarn/zarn_tools.h"

// The value array and the index are handed on as they came, so the sizes on both sides must agree.
static_assert(sizeof(LONG) == sizeof(int32_t) && sizeof(SHORT) == sizeof(int16_t));

struct ZarnLinkedControl final : IZARN_LinkedControl {
    ZarnLinkedControl(void* pContext, ZARN_SHOWVALUES_CALLBACK pfnShowValues,
                      ZARN_INITFROMVARIABLE_CALLBACK pfnInitFromVariable)
        : m_pContext(pContext), m_pfnShowValues(pfnShowValues), m_pfnInitFromVariable(pfnInitFromVariable) {}

    void ShowValues(const char* pszVarName, const LONG* plValues, int nCount) override {
        // A null callback turns the call into a no-op, so a host can supply just one of the two.
        if (m_pfnShowValues != nullptr) m_pfnShowValues(m_pContext, pszVarName, plValues, nCount);
    }
    void InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues, int nCount) override {
        if (m_pfnInitFromVariable != nullptr)
            m_pfnInitFromVariable(m_pContext, pszVarName, sIndex, plValues, nCount);
    }

private:
    void* const m_pContext;
    const ZARN_SHOWVALUES_CALLBACK m_pfnShowValues;
    const ZARN_INITFROMVARIABLE_CALLBACK m_pfnInitFromVariable;
};

ZarnLinkedControl* ZarnLinkedControlCreate(void* pContext, ZARN_SHOWVALUES_CALLBACK pfnShowValues,
                                           ZARN_INITFROMVARIABLE_CALLBACK pfnInitFromVariable) {
    // Null when memory runs out, so no std::bad_alloc reaches the C host.
    return new (std::nothrow) ZarnLinkedControl(pContext, pfnShowValues, pfnInitFromVariable);
}

void ZarnLinkedControlDestroy(ZarnLinkedControl* pControl) {
    // Null is accepted, as delete ignores it; a control still linked to a variable must be
    // unlinked first.
    delete pControl;
}

intptr_t ZarnLinkedControlAddress(const ZarnLinkedControl* pControl) {
    // Cast to the interface before becoming a number, so the result is the interface's address,
    // which is what a variable calls through.
    return reinterpret_cast<intptr_t>(static_cast<const IZARN_LinkedControl*>(pControl));
}
