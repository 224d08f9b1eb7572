// Type library registration, as OLE Automation keeps it: TypeLib\{libid}\<major>.<minor> names the
// library's file per locale, and Interface\{iid} ties each of its dispatch interfaces to it. A
// library's file here is a module whose "TYPELIB" resource 1 is the library's model (docs/typelib.md).
// Versions in key names are hexadecimal, as OLE writes them ("1.0", "2.a"), and so are locales
// ("409"); paths are UTF-8 in the registry and UTF-16 at these calls.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/TypeInfo.h"

// The library of a module's file, loaded now (its start runs as at any load). The library holds a
// reference on the module until its last reference and its type infos' go, so the model stays
// mapped. TYPE_E_CANTLOADLIBRARY when the file cannot be loaded or has no "TYPELIB" resource 1
// (zplat::LastLoadError() says why a load failed); E_INVALIDARG without a path or out-pointer.
HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);

// Registers the library at szFullPath in one registry transaction: TypeLib\{libid}\<version>
// (default: its help string) with <locale>\win64 (the path), FLAGS (its library flags in
// decimal) and HELPDIR (szHelpDir, or empty); and Interface\{iid} for each dispatch interface
// (its name, ProxyStubClsid32 the automation marshaller, TypeLib {libid} with Version).
// TYPE_E_REGISTRYACCESS when the registry cannot be written; E_INVALIDARG without a library or
// path.
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);

// Removes the registration of that version and locale. A version with no locale left goes with
// its interfaces, and a library with no version left goes too. TYPE_E_LIBNOTREGISTERED when that
// version and locale are not registered; TYPE_E_REGISTRYACCESS when the registry cannot be
// written.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind);

// The file registered for the library: of the same major version and the highest registered
// minor version at least wVerMinor; for the locale lcid, else its primary language, else the
// neutral locale 0, else the lowest locale the version has. TYPE_E_LIBNOTREGISTERED when there
// is none; the caller frees the path with SysFreeString.
HRESULT QueryPathOfRegTypeLib(REFGUID guid, USHORT wMaj, USHORT wMin, LCID lcid, BSTR* lpbstrPathName);
// LoadTypeLib of the file QueryPathOfRegTypeLib finds.
HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib);

// The module's own library (its "TYPELIB" resource 1, or the file pszFileName beside the module),
// registered with the module's folder as its help folder unless pszHelpDir names one. FALSE when
// the library cannot be loaded, is not the library tlid, or cannot be registered.
BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCSTR pszFileName = nullptr,
                           LPCSTR pszHelpDir = nullptr);
// Removes the library's registration, whatever its version and locale: the arguments name the
// registration the caller expects, and every version of the LIBID goes with it. A module may
// register its classes under a version of its own (the data manager's 2.0) while its library
// declares another (1.0), and a strict match would leave the library behind on every
// unregistration. Nothing registered is success; FALSE only when the registry cannot be written.
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor = 0, WORD wVerMinor = 0, LCID lcid = 0);
