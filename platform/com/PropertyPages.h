// ISpecifyPropertyPages in the Windows binary layout: a control names the classes of its
// property pages, and the host creates the pages (IPropertyPage) itself.
#pragma once

#include "platform/com/Unknown.h"

inline constexpr IID IID_ISpecifyPropertyPages = {
    0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyPage = {
    0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// A counted array of class identifiers; pElems is allocated with CoTaskMemAlloc by the control
// and freed by the caller with CoTaskMemFree.
struct CAUUID {
    ULONG cElems;
    GUID* pElems;
};

// Declared for its identifier: the pages are created and driven by the host.
struct IPropertyPage;

struct ISpecifyPropertyPages : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};
