// Class registration: the keys under CLSID\{clsid} and <ProgID> by which a host finds a control, a
// property page or another in-process class of a module, written and removed in the per-user
// registry (LastRegistryError in RegistryAccess.h says why one failed). Each call is one registry
// transaction: it writes everything or nothing, and joins the caller's transaction when one is open
// (COleObjectFactory::UpdateRegistryAll).
#pragma once

#include "platform/com/Guid.h"
#include "platform/core/WinTypes.h"

// nRegFlags: afxRegApartmentThreading writes ThreadingModel "Apartment" beside the module's path.
// The other flags of a control's registration are accepted and write nothing.
enum : int {
    afxRegDefault = 0x0000,
    afxRegInsertable = 0x0001,
    afxRegApartmentThreading = 0x0002,
    afxRegFreeThreading = 0x0004,
};

// A control: CLSID\{clsid} with the type name (string idTypeName of the module's resources),
// InprocServer32 (the module's full path), ProgID, Control, MiscStatus and MiscStatus\1 (the
// status in decimal), ToolboxBitmap32 ("<path>, <idBitmap>"), TypeLib ({tlid}) and Version
// ("<major>.<minor>"); and <ProgID> with the type name and its CLSID. The class's earlier keys
// go first, so a registration leaves exactly these. FALSE when the module has no such string
// or no file, or the registry cannot be written. lpszProgID may be null (no ProgID keys).
BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR lpszProgID, UINT idTypeName,
                                UINT idBitmap, int nRegFlags, DWORD dwMiscStatus, REFGUID tlid,
                                WORD wVerMajor, WORD wVerMinor);
// A property page: CLSID\{clsid} with the type name and InprocServer32 with the module's path.
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName,
                                     int nRegFlags = afxRegApartmentThreading);
// Removes CLSID\{clsid} and, when given, <ProgID> with everything below them. Nothing there to
// remove is success; FALSE only when the registry cannot be written.
BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCSTR lpszProgID);

namespace zplat {

// A plain in-process class (what a factory registers by default): CLSID\{clsid} with the type
// name, InprocServer32 and ProgID, and <ProgID> with the type name and its CLSID.
BOOL RegisterServerClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR lpszProgID, LPCSTR lpszTypeName,
                         int nRegFlags);

}  // namespace zplat
