// OleCreatePropertyFrame: the modal property frame in which a user edits objects through their
// property pages, as the properties verb of a control opens it (docs/com.md).
#pragma once

#include "platform/com/PropertyPages.h"

// The frame's dialog template is made at run time and registered under this id, which the
// platform keeps for itself; presenters and tests script the frame by it.
inline constexpr UINT IDD_PROPERTY_FRAME = 0xFF00;
// The frame's controls: its OK (IDOK), Cancel (IDCANCEL) and Apply buttons, and the tab of page n
// at IDC_PROPERTY_FRAME_TAB + n.
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int IDC_PROPERTY_FRAME_TAB = 0x3100;

// Creates each page (CoCreateInstance, CLSCTX_INPROC_SERVER, IID_IPropertyPage), gives it a site
// of its own and the objects, asks its title and size, then shows the frame modally on the calling
// thread, nested in its loop and clock like every modal dialog: captioned "<lpszCaption>
// Properties" ("Properties" alone for a null or empty caption), with the first page active. OK
// applies every dirty page and closes (it stays open when a page refuses), Apply applies, Cancel
// and the close box close without applying; a tab shows its page. At the end every page is
// deactivated, loses its objects and its site, and is released.
// S_OK once the frame has been shown and closed. Nothing is shown when a page cannot be created
// or refuses its site, its objects, its information or its first activation: the result is that
// page's HRESULT, every page made so far is released. E_INVALIDARG for no page, no class ids,
// objects missing, or an owner that is no window. x and y are pixels from the owner's top left
// corner; lcid is what the pages' sites answer; dwReserved and pvReserved are ignored.
HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects,
                               IUnknown** ppUnk, ULONG cPages, LPCLSID pPageClsID, LCID lcid,
                               DWORD dwReserved, LPVOID pvReserved);
