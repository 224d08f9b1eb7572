// Error objects: the text of a failure beside its HRESULT, kept per thread. An object whose
// interface answers S_OK to ISupportErrorInfo::InterfaceSupportsErrorInfo sets a fresh error
// object on the calling thread whenever a method of that interface fails; the caller takes it
// with GetErrorInfo right after the failing call. The interfaces keep the Windows layout and
// the standard IIDs.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

inline constexpr IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ICreateErrorInfo = {
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ISupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

// What a failure was: the interface that defined it, the object that raised it (a ProgID), a
// sentence for people and help. Every text comes back as a new BSTR the caller frees; a text
// never set is a null BSTR. E_INVALIDARG for a null out-pointer.
struct IErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* pGUID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* pBstrSource) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* pBstrDescription) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* pBstrHelpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* pdwHelpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

// Fills a new error object; each text is copied (a null text clears it). E_OUTOFMEMORY when the
// copy cannot be made, the old text kept.
struct ICreateErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR szSource) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR szDescription) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR szHelpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD dwHelpContext) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

// Whether the object sets error objects for the methods of an interface: S_OK, else S_FALSE.
struct ISupportErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// A new, empty error object with one reference (GUID_NULL, no texts, help context 0); it answers
// IUnknown, IErrorInfo and ICreateErrorInfo. E_INVALIDARG without pperrinfo, E_OUTOFMEMORY (and
// null) when memory runs out.
STDAPI CreateErrorInfo(ICreateErrorInfo** pperrinfo);

// Makes perrinfo the calling thread's error object (it takes a reference) and lets the one before
// go; null clears the thread's slot. dwReserved is not read. Always S_OK.
STDAPI SetErrorInfo(DWORD dwReserved, IErrorInfo* perrinfo);

// Hands the calling thread's error object over: *pperrinfo takes its reference and the slot is
// empty afterwards, so a second call gives S_FALSE and null. E_INVALIDARG without pperrinfo.
STDAPI GetErrorInfo(DWORD dwReserved, IErrorInfo** pperrinfo);
