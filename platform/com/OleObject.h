// IOleObject and IOleClientSite in the Windows binary layout: the embedding contract between a
// host's site and the control in it (verbs, extent, close, status bits), with the standard IIDs.
#pragma once

#include "platform/com/Unknown.h"

// COM fixes these values, and both sides of an interface query compare them in full, so none may
// change. They share the same tail and differ only in the first field.
inline constexpr IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleContainer = {0x0000011B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IMoniker = {0x0000000F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumOLEVERB = {0x00000104, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IAdviseSink = {0x0000010F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumSTATDATA = {0x00000105, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Interfaces the methods pass along but this platform never calls into: declared with their
// IUnknown only, so a pointer to one can be queried, held and released.
struct IMoniker : IUnknown {
protected:
    // Protected, so that deleting through an interface pointer does not compile: an object ends
    // through Release. Not virtual, because a virtual destructor would add vtable entries that the
    // binary layout does not have.
    ~IMoniker() = default;
};
struct IDataObject : IUnknown {
protected:
    ~IDataObject() = default;
};
struct IEnumOLEVERB : IUnknown {
protected:
    ~IEnumOLEVERB() = default;
};
struct IAdviseSink : IUnknown {
protected:
    ~IAdviseSink() = default;
};
struct IEnumSTATDATA : IUnknown {
protected:
    ~IEnumSTATDATA() = default;
};
// A host hands this out from IOleClientSite::GetContainer. Calling any container method would
// first need the interface's methods declared here in their standard order.
struct IOleContainer : IUnknown {
protected:
    ~IOleContainer() = default;
};

// A message as DoVerb receives the one that triggered the verb (the layout only).
struct MSG {
    // The host fills this structure, so the order and types of the fields are part of the
    // contract.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// An extent in HIMETRIC units (0.01 mm).
struct SIZEL {
    // One inch is 2540 units, so a control 96 pixels wide on a 96 dpi display has cx = 2540.
    LONG cx;
    LONG cy;
};
using LPSIZEL = SIZEL*;

// Left incomplete: SetColorScheme only passes a pointer to it, so its fields cannot be read
// through this header.
struct LOGPALETTE;

// The standard verbs; a control's own verbs are numbered from 0 (the primary) upwards.
inline constexpr LONG OLEIVERB_PRIMARY = 0;
// The standard verbs are negative, so they cannot collide with a control's own numbers, and DoVerb
// can separate the two groups by sign.
inline constexpr LONG OLEIVERB_SHOW = -1;
inline constexpr LONG OLEIVERB_OPEN = -2;
inline constexpr LONG OLEIVERB_HIDE = -3;
// UI activation also brings up the object's own interface, such as menus and toolbars; in-place
// activation, the next verb, does without it.
inline constexpr LONG OLEIVERB_UIACTIVATE = -4;
inline constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
inline constexpr LONG OLEIVERB_DISCARDUNDOSTATE = -6;
inline constexpr LONG OLEIVERB_PROPERTIES = -7;

// Close takes exactly one of these; they are choices, not bits to combine.
inline constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
inline constexpr DWORD OLECLOSE_NOSAVE = 1;
inline constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

// Also plain choices: OBJFULL is 3 but does not mean CONTAINER and OBJREL together.
inline constexpr DWORD OLEWHICHMK_CONTAINER = 1;
inline constexpr DWORD OLEWHICHMK_OBJREL = 2;
inline constexpr DWORD OLEWHICHMK_OBJFULL = 3;

// Values for dwAssign in GetMoniker; again 3 is a choice of its own, not the first two combined.
inline constexpr DWORD OLEGETMONIKER_ONLYIFTHERE = 1;
inline constexpr DWORD OLEGETMONIKER_FORCEASSIGN = 2;
inline constexpr DWORD OLEGETMONIKER_UNASSIGN = 3;
inline constexpr DWORD OLEGETMONIKER_TEMPFORUSER = 4;

// Each aspect is a single bit, so a set of them fits one DWORD, but SetExtent and GetExtent deal
// with one aspect per call.
inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DVASPECT_THUMBNAIL = 2;
inline constexpr DWORD DVASPECT_ICON = 4;
inline constexpr DWORD DVASPECT_DOCPRINT = 8;

// Values for dwFormOfType in GetUserType.
inline constexpr DWORD USERCLASSTYPE_FULL = 1;
inline constexpr DWORD USERCLASSTYPE_SHORT = 2;
inline constexpr DWORD USERCLASSTYPE_APPNAME = 3;

// These are bits, joined with | into the status GetMiscStatus gives and tested with &. For example
// INSIDEOUT, ACTIVATEWHENVISIBLE and SETCLIENTSITEFIRST together are 0x20180.
inline constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
inline constexpr DWORD OLEMISC_ONLYICONIC = 0x2;
inline constexpr DWORD OLEMISC_INSERTNOTREPLACE = 0x4;
inline constexpr DWORD OLEMISC_STATIC = 0x8;
inline constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
inline constexpr DWORD OLEMISC_CANLINKBYOLE1 = 0x20;
inline constexpr DWORD OLEMISC_ISLINKOBJECT = 0x40;
inline constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
inline constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
inline constexpr DWORD OLEMISC_RENDERINGISDEVICEINDEPENDENT = 0x200;
inline constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x400;
inline constexpr DWORD OLEMISC_ALWAYSRUN = 0x800;
inline constexpr DWORD OLEMISC_ACTSLIKEBUTTON = 0x1000;
inline constexpr DWORD OLEMISC_ACTSLIKELABEL = 0x2000;
inline constexpr DWORD OLEMISC_NOUIACTIVATE = 0x4000;
inline constexpr DWORD OLEMISC_ALIGNABLE = 0x8000;
inline constexpr DWORD OLEMISC_SIMPLEFRAME = 0x10000;
// Asks the host to call SetClientSite before it loads the object's state, so that the object can
// consult its site while loading.
inline constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;
inline constexpr DWORD OLEMISC_IMEMODE = 0x40000;
inline constexpr DWORD OLEMISC_IGNOREACTIVATEWHENVISIBLE = 0x80000;
inline constexpr DWORD OLEMISC_WANTSTOMENUMERGE = 0x100000;
inline constexpr DWORD OLEMISC_SUPPORTSMULTILEVELUNDO = 0x200000;

// The host's side of an embedding: the object calls back through it.
struct IOleClientSite : IUnknown {
    // Callers reach a method by its vtable position, after the three of IUnknown, so these
    // declarations must not be reordered, removed or added to.
    virtual HRESULT STDMETHODCALLTYPE SaveObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowObject() = 0;
    // Concerns the object's own separate window, TRUE when it opens and FALSE when it closes;
    // ShowObject concerns the object's place in the container.
    virtual HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};
using LPOLECLIENTSITE = IOleClientSite*;

struct IOleObject : IUnknown {
    // By COM's rules the object keeps a reference to the site and releases the one it held before.
    // Null detaches it, which also breaks the reference cycle between host and object.
    virtual HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) = 0;
    // Closing does not end the object's lifetime: references still held must be released as usual.
    virtual HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMoniker(DWORD dwWhichMoniker, IMoniker* pmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* pDataObject, BOOL fCreation,
                                                   DWORD dwReserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD dwReserved, IDataObject** ppDataObject) = 0;
    // Vtable index 11, counting from 0: three IUnknown methods and eight of this interface come
    // first. lprcPosRect is in pixels relative to hwndParent, unlike the HIMETRIC extents.
    virtual HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite,
                                             LONG lindex, HWND hwndParent, LPCRECT lprcPosRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) = 0;
    virtual HRESULT STDMETHODCALLTYPE Update() = 0;
    // The answer is the HRESULT itself, S_OK or S_FALSE. Both count as success, so a SUCCEEDED
    // test cannot tell them apart.
    virtual HRESULT STDMETHODCALLTYPE IsUpToDate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* pClsid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    // The number written to pdwConnection is what Unadvise needs to end this connection.
    virtual HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* pAdvSink, DWORD* pdwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** ppenumAdvise) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* pLogpal) = 0;

protected:
    ~IOleObject() = default;
};
using LPOLEOBJECT = IOleObject*;
