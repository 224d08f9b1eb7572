// The control's COM identity: its reference count, the interfaces it answers with, and the
// rule that keeps it alive while one of its own calls runs, so that a host may release it, or
// destroy its window, from a nested loop inside one of those calls.
#include "platform/com/COleControl.h"

ULONG COleControl::ExternalAddRef() {
    return ++m_dwRef;
}

ULONG COleControl::ExternalRelease() {
    // A control nobody counted (made directly) is its maker's to delete.
    if (m_dwRef == 0) return 0;
    const ULONG dwRef = --m_dwRef;
    if (dwRef == 0) OnFinalRelease();
    return dwRef;
}

HRESULT COleControl::ExternalQueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    // The dispatch interface of the control is served by IDispatch, as for any dispinterface.
    if (riid == IID_IUnknown || riid == IID_IDispatch ||
        (m_piidPrimary != nullptr && riid == *m_piidPrimary)) {
        *ppvObject = static_cast<IDispatch*>(&m_xDispatch);
    } else if (riid == IID_IOleObject) {
        // A container reaches the embedding, saving and property page interfaces from any other.
        *ppvObject = static_cast<IOleObject*>(&m_xOleObject);
    } else if (riid == IID_IOleWindow) {
        *ppvObject = static_cast<IOleWindow*>(&m_xOleWindow);
    } else if (riid == IID_IPersist || riid == IID_IPersistStreamInit) {
        *ppvObject = static_cast<IPersistStreamInit*>(&m_xPersistStreamInit);
    } else if (riid == IID_ISpecifyPropertyPages) {
        *ppvObject = static_cast<ISpecifyPropertyPages*>(&m_xSpecifyPropertyPages);
    } else if (riid == IID_ISupportErrorInfo) {
        *ppvObject = static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    }
    if (*ppvObject == nullptr) return E_NOINTERFACE;
    ExternalAddRef();
    return S_OK;
}

IDispatch* COleControl::GetIDispatch(BOOL bAddRef) {
    if (bAddRef) ExternalAddRef();
    return &m_xDispatch;
}

void COleControl::OnFinalRelease() {
    if (m_nCallDepth > 0) {
        // A call of the control is still on the stack (the host released it from a nested
        // loop): the window goes now, which ends the control's timers and any question it has
        // open, and the object goes when that call returns.
        m_bReleased = true;
        if (m_hWnd != nullptr) DestroyWindow();
        return;
    }
    m_bDeleting = true;
    zplat::DeleteFactoryObject(this);
}

void COleControl::EndLastCall() {
    if (m_bDeleting) return;
    m_bDeleting = true;
    zplat::DeleteFactoryObject(this);
}

LRESULT COleControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CallScope hold(*this);
    return CWnd::WindowProc(message, wParam, lParam);
}
