// COleControl: the base of an in-process control object. It owns the control's window, which
// the container creates when it activates the control (timers and messages need that window),
// and it is a COM object: reference counted, reached through IDispatch by its dispatch map.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/com/ControlInterfaces.h"
#include "platform/com/DispatchMap.h"
#include "platform/com/FactoryObject.h"
#include "platform/com/Guid.h"
#include "platform/core/CriticalSection.h"
#include "platform/loop/CWnd.h"

struct ITypeLib;
class CPropExchange;

class COleControl : public CWnd, public zplat::FactoryObject {
    DECLARE_DYNAMIC(COleControl)

public:
    COleControl();
    ~COleControl() override;

    // In-place activation: creates the control's window on the calling thread, once. Returns
    // TRUE when the window exists afterwards.
    BOOL CreateControlWindow(CWnd* pParentWnd = nullptr);

    // Records the dispatch and event interfaces the control implements.
    void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);
    const IID* GetPrimaryIID() const { return m_piidPrimary; }
    const IID* GetEventsIID() const { return m_piidEvents; }

    // The COM identity. A control made by its class factory is counted: it lives while hosts
    // hold references and while one of its own calls (a dispatch call, a window message) is
    // running, and it goes when the last of both ends. A control made directly (new, or on the
    // stack) is not counted until its first reference, and its maker deletes it.
    ULONG ExternalAddRef();
    ULONG ExternalRelease();
    HRESULT ExternalQueryInterface(REFIID riid, void** ppvObject);
    IUnknown* GetControllingUnknown() override { return &m_xDispatch; }
    IOleObject* GetOleObject() { return &m_xOleObject; }
    IDispatch* GetIDispatch(BOOL bAddRef);
    // True once the last reference went while a call was still running: the window is gone and
    // the object goes when that call returns.
    bool IsReleased() const { return m_bReleased; }

    // Holds the control for as long as the scope lasts: the object is not deleted before.
    class CallScope {
    public:
        explicit CallScope(COleControl& control) : m_control(control) { ++m_control.m_nCallDepth; }
        // The last scope of a control released meanwhile deletes it (EndLastCall).
        ~CallScope() {
            if (--m_control.m_nCallDepth == 0 && m_control.m_bReleased) m_control.EndLastCall();
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        COleControl& m_control;
    };

    // Dispatch calls are taken only on the thread that made the control; others get
    // RPC_E_WRONG_THREAD (window messages from other threads go through SendMessage).
    // The thread is told by its token (the thread register), which no two live threads share,
    // without a call into the thread library.
    bool IsOwnerThread() const { return zplat::detail::CurrentThreadToken() == m_pOwnerThreadToken; }

    // The control's type library for IDispatch::GetTypeInfo; the base has none.
    virtual HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib);

    // What a container asks of the control: its class, its type name (a string resource of the
    // module), its misc status and its property pages. The base names none of them.
    virtual HRESULT GetClassID(LPCLSID pclsid);
    virtual UINT GetUserTypeNameID();
    // The type name as the container shows it: the string GetUserTypeNameID names in the
    // resources of the control's module (the one whose factory made it, else the one that holds
    // its class); empty when there is none.
    virtual CString GetUserTypeName();
    virtual DWORD GetMiscStatus();
    virtual LPCLSID GetPropPageIDs(ULONG& cPropPages);

    // The properties verb: opens the property frame (OleCreatePropertyFrame) on the control
    // itself with the pages GetPropPageIDs names, captioned with the type name ("Control" when it
    // has none), owned by the outermost window the control's window sits in (by hWndParent when
    // the control has no window), and returns when it is closed. FALSE when the control names no
    // page or the frame could not be shown.
    virtual BOOL OnProperties(LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect);
    // The client site the container gave (not held beyond the container's own reference rules:
    // the control keeps one reference until another site, or none, is given).
    IOleClientSite* GetClientSite() const { return m_pClientSite; }

    // Saved data. DoPropExchange names every saved property once; the base saves the control's
    // extent (_ExtentX, _ExtentY, in 0.01 mm). OnResetState gives every property its default
    // through DoPropExchange.
    virtual void DoPropExchange(CPropExchange* pPX);
    virtual void OnResetState();
    // The control's data as DoPropExchange writes it, and loading it back: FALSE (and the
    // defaults) when the data is short or of a version the control refuses.
    std::vector<BYTE> SaveState();
    BOOL LoadState(const BYTE* pBytes, std::size_t nLength);

    // For DoPropExchange: the version of the data, first in every walk. The loaded version is
    // kept for the control to read.
    BOOL ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert = TRUE);
    DWORD GetVersionLoaded() const { return m_dwVersionLoaded; }

    // The extent a container gave the control, in 0.01 mm; one inch square by default.
    static constexpr LONG kDefaultExtent = 2540;
    LONG m_cxExtent = kDefaultExtent;
    LONG m_cyExtent = kDefaultExtent;

protected:
    // Called when the last reference goes: destroys the window and deletes the object, or, while
    // one of its calls runs, destroys the window now and deletes the object when that call ends.
    // A control its factory made gives its module's lock back after it is deleted.
    virtual void OnFinalRelease();

    // Every message of the control's window runs with the control held.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The root of every control's dispatch map: it offers no method of its own.
    static const zplat::DispatchMap* GetThisDispatchMap();
    virtual const zplat::DispatchMap* GetDispatchMap() const;

private:
    friend class zplat::detail::ControlDispatch;
    friend class zplat::detail::ControlOleObject;
    friend class zplat::detail::ControlPersistStreamInit;
    // The last call scope ended after the last reference went: the control deletes itself (once).
    void EndLastCall();
    void SetClientSite(IOleClientSite* pClientSite);

    zplat::detail::ControlDispatch m_xDispatch;
    zplat::detail::ControlSupportErrorInfo m_xSupportErrorInfo;
    zplat::detail::ControlOleObject m_xOleObject;
    zplat::detail::ControlOleWindow m_xOleWindow;
    zplat::detail::ControlPersistStreamInit m_xPersistStreamInit;
    zplat::detail::ControlSpecifyPropertyPages m_xSpecifyPropertyPages;
    IOleClientSite* m_pClientSite = nullptr;
    const IID* m_piidPrimary = nullptr;
    const IID* m_piidEvents = nullptr;
    const void* m_pOwnerThreadToken;
    DWORD m_dwVersionLoaded = 0;
    ULONG m_dwRef = 0;
    int m_nCallDepth = 0;
    bool m_bReleased = false;
    bool m_bDeleting = false;
};
