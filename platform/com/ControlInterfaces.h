// The interfaces a control answers with, as small objects inside the control that forward to it:
// each has its own vtable in the Windows layout and shares the control's reference count.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ForwardingUnknown.h"
#include "platform/com/OleObject.h"
#include "platform/com/OleWindow.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyPages.h"

class COleControl;

namespace zplat::detail {

class ControlDispatch final : public ForwardingUnknown<IDispatch, COleControl> {
public:
    explicit ControlDispatch(COleControl& control) : ForwardingUnknown(control) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;

private:
    // Leaves "<pszMethod>: <pszWhat>" in the thread's error object and returns hr.
    HRESULT Fail(HRESULT hr, const char* pszMethod, const char* pszWhat);
    // DISP_E_UNKNOWNNAME, said for the method name (nFirst 0) or for the parameter names from
    // nFirst on that rgDispId leaves unknown (every one without rgDispId).
    HRESULT UnknownNames(LPOLESTR* rgszNames, UINT cNames, UINT nFirst, const char* pszMethod,
                         const DISPID* rgDispId = nullptr);
    // RPC_E_WRONG_THREAD for an Invoke from another thread, said as every failed Invoke is.
    HRESULT WrongThread(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams, EXCEPINFO* pExcepInfo);
};

// Which of the control's interfaces leave an error object on the calling thread when a method
// fails (ControlErrors.h): IDispatch and the control's dispatch interface (S_OK); no other.
class ControlSupportErrorInfo final : public ForwardingUnknown<ISupportErrorInfo, COleControl> {
public:
    explicit ControlSupportErrorInfo(COleControl& control) : ForwardingUnknown(control) {}

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;
};

// Activation by a container: the client site, the verbs (in-place activation creates the
// control's window in the container's), the extent and the misc status.
class ControlOleObject final : public ForwardingUnknown<IOleObject, COleControl> {
public:
    explicit ControlOleObject(COleControl& control) : ForwardingUnknown(control) {}

    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD dwWhichMoniker, IMoniker* pmk) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* pDataObject, BOOL fCreation,
                                           DWORD dwReserved) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD dwReserved, IDataObject** ppDataObject) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                     HWND hwndParent, LPCRECT lprcPosRect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* pClsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwConnection) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** ppenumAdvise) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* pLogpal) override;
};

// The control's window, once activated: E_FAIL before (or after the window went).
class ControlOleWindow final : public ForwardingUnknown<IOleWindow, COleControl> {
public:
    explicit ControlOleWindow(COleControl& control) : ForwardingUnknown(control) {}

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) override;
};

// The control's saved data in a stream: a 32-bit byte count, least significant byte first,
// then the bytes DoPropExchange writes.
class ControlPersistStreamInit final : public ForwardingUnknown<IPersistStreamInit, COleControl> {
public:
    explicit ControlPersistStreamInit(COleControl& control) : ForwardingUnknown(control) {}

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM pStm) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM pStm, BOOL fClearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* pCbSize) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;
};

// The property pages the control names, for a container's own property frame.
class ControlSpecifyPropertyPages final : public ForwardingUnknown<ISpecifyPropertyPages, COleControl> {
public:
    explicit ControlSpecifyPropertyPages(COleControl& control) : ForwardingUnknown(control) {}

    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) override;
};

}  // namespace zplat::detail
