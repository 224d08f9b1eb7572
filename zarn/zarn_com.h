/* zarn_com.h: the platform's COM, module and loop surface for hosts written in C.
 *
 * Plain C99, and valid C++ too. It describes the same binary layouts as the platform's C++
 * headers (platform/com/, platform/core/WinTypes.h, platform/loop/), 64-bit Windows rules on
 * 64-bit Linux: the types of automation (GUID, HRESULT, BSTR, VARIANT, DISPPARAMS, EXCEPINFO),
 * the interfaces a host calls or implements in the C form (a struct whose only member is
 * lpVtbl, the pointer to a table of functions that each take the interface first), and the
 * platform's functions with C linkage. Every declaration here is the one of the C++ headers; the
 * comments give the contract in short, the C++ headers and docs/host.md in full.
 *
 * A file includes this header or the platform's C++ headers, never both: the two declare the
 * same types. Compiled as C++, the header keeps the C form (no virtual functions) and takes the
 * identifiers of interfaces and classes by reference, as C++ hosts of COM do.
 *
 * In C99 the value union of a VARIANT is the member u (C99 has no members without a name):
 * v.u.lVal. In C11 and C++ it has no name: v.lVal. The V_ macros (V_VT, V_I4, V_BSTR, ...) reach
 * a value in either. Link with libzarn_platform.so; docs/host.md, "C hosts", has an example. */
#ifndef ZARN_ZARN_COM_H
#define ZARN_ZARN_COM_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
#define ZARN_EXTERN_C extern "C"
#define ZARN_BEGIN_EXTERN_C extern "C" {
#define ZARN_END_EXTERN_C }
#define ZARN_CAST(type, value) static_cast<type>(value)
#else
#define ZARN_EXTERN_C extern
#define ZARN_BEGIN_EXTERN_C
#define ZARN_END_EXTERN_C
#define ZARN_CAST(type, value) ((type)(value))
#endif

/* ---- Fixed-width types (platform/core/WinTypes.h) ------------------------------------------ */

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t LONG; /* 32-bit, as on Windows, although long is 64-bit here */
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int INT;
typedef unsigned int UINT;
typedef int BOOL;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* A window of the process (its handles are never reused) and a loaded module. */
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;

typedef struct POINT {
    LONG x;
    LONG y;
} POINT;

/* Pixels; the rectangle holds its left and top edges, not its right and bottom ones. */
typedef struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

/* ---- Results, text, calling convention (platform/com/ComBase.h) ----------------------------- */

typedef LONG HRESULT;
typedef LONG SCODE;

#define SUCCEEDED(hr) (ZARN_CAST(HRESULT, hr) >= 0)
#define FAILED(hr) (ZARN_CAST(HRESULT, hr) < 0)

/* Interface methods use the platform's own calling convention. */
#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

/* Automation text is UTF-16: OLECHAR is C11's and C++'s char16_t (u"..." literals), a 16-bit
 * unsigned integer in C99. */
#ifdef __cplusplus
typedef char16_t OLECHAR;
#else
typedef uint_least16_t OLECHAR;
#endif
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

typedef DWORD LCID;
typedef LONG DISPID;
typedef DISPID MEMBERID;

#define ZARN_HRESULT(code) ZARN_CAST(HRESULT, ZARN_CAST(DWORD, code))

#define S_OK ZARN_HRESULT(0x00000000)
#define S_FALSE ZARN_HRESULT(0x00000001)
#define E_NOTIMPL ZARN_HRESULT(0x80004001)
#define E_NOINTERFACE ZARN_HRESULT(0x80004002)
#define E_POINTER ZARN_HRESULT(0x80004003)
#define E_ABORT ZARN_HRESULT(0x80004004)
#define E_FAIL ZARN_HRESULT(0x80004005)
#define E_UNEXPECTED ZARN_HRESULT(0x8000FFFF)
#define E_ACCESSDENIED ZARN_HRESULT(0x80070005)
#define E_OUTOFMEMORY ZARN_HRESULT(0x8007000E)
#define E_INVALIDARG ZARN_HRESULT(0x80070057)

#define CLASS_E_NOAGGREGATION ZARN_HRESULT(0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE ZARN_HRESULT(0x80040111)
#define REGDB_E_READREGDB ZARN_HRESULT(0x80040150)
#define REGDB_E_WRITEREGDB ZARN_HRESULT(0x80040151)
#define REGDB_E_KEYMISSING ZARN_HRESULT(0x80040152)
#define REGDB_E_CLASSNOTREG ZARN_HRESULT(0x80040154)
#define CO_E_CLASSSTRING ZARN_HRESULT(0x800401F3)
#define CO_E_DLLNOTFOUND ZARN_HRESULT(0x800401F8)
#define CO_E_ERRORINDLL ZARN_HRESULT(0x800401F9)
#define CO_E_OBJNOTREG ZARN_HRESULT(0x800401FB)
#define CO_E_OBJISREG ZARN_HRESULT(0x800401FC)
#define SELFREG_E_TYPELIB ZARN_HRESULT(0x80040200)
#define SELFREG_E_CLASS ZARN_HRESULT(0x80040201)
#define OLE_S_USEREG ZARN_HRESULT(0x00040000)
#define OLE_E_ADVISENOTSUPPORTED ZARN_HRESULT(0x80040003)
#define OLE_E_NOTRUNNING ZARN_HRESULT(0x80040005)
#define DV_E_DVASPECT ZARN_HRESULT(0x8004006B)
#define OLEOBJ_E_NOVERBS ZARN_HRESULT(0x80040180)
#define OLEOBJ_E_INVALIDVERB ZARN_HRESULT(0x80040181)

#define DISP_E_UNKNOWNINTERFACE ZARN_HRESULT(0x80020001)
#define DISP_E_MEMBERNOTFOUND ZARN_HRESULT(0x80020003)
#define DISP_E_PARAMNOTFOUND ZARN_HRESULT(0x80020004)
#define DISP_E_TYPEMISMATCH ZARN_HRESULT(0x80020005)
#define DISP_E_UNKNOWNNAME ZARN_HRESULT(0x80020006)
#define DISP_E_NONAMEDARGS ZARN_HRESULT(0x80020007)
#define DISP_E_BADVARTYPE ZARN_HRESULT(0x80020008)
#define DISP_E_EXCEPTION ZARN_HRESULT(0x80020009)
#define DISP_E_OVERFLOW ZARN_HRESULT(0x8002000A)
#define DISP_E_BADINDEX ZARN_HRESULT(0x8002000B)
#define DISP_E_UNKNOWNLCID ZARN_HRESULT(0x8002000C)
#define DISP_E_ARRAYISLOCKED ZARN_HRESULT(0x8002000D)
#define DISP_E_BADPARAMCOUNT ZARN_HRESULT(0x8002000E)
#define DISP_E_PARAMNOTOPTIONAL ZARN_HRESULT(0x8002000F)

#define RPC_E_WRONG_THREAD ZARN_HRESULT(0x8001010E)

#define TYPE_E_ELEMENTNOTFOUND ZARN_HRESULT(0x8002802B)
#define TYPE_E_LIBNOTREGISTERED ZARN_HRESULT(0x8002801D)
#define TYPE_E_CANTLOADLIBRARY ZARN_HRESULT(0x80029C4A)
#define TYPE_E_REGISTRYACCESS ZARN_HRESULT(0x8002801C)

/* A Win32 error code as a result: 0x8007xxxx, and 0 for 0. */
#define HRESULT_FROM_WIN32(error) \
    (ZARN_CAST(DWORD, error) == 0 ? S_OK : ZARN_HRESULT((ZARN_CAST(DWORD, error) & 0xFFFFu) | 0x80070000u))
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_PROC_NOT_FOUND 127u
#define ERROR_DLL_INIT_FAILED 1114u

/* ---- GUID, IID, CLSID (platform/com/Guid.h) ------------------------------------------------- */

/* 16 bytes: 32-, 16-, 16-bit fields and 8 bytes. */
typedef struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef CLSID* LPCLSID;

#ifdef __cplusplus
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
#define ZARN_GUID_ADDRESS(ref) (&(ref))
#else
typedef const GUID* REFGUID;
typedef const IID* REFIID;
typedef const CLSID* REFCLSID;
#define ZARN_GUID_ADDRESS(ref) (ref)
#endif

/* TRUE when both name the same identifier. In C the arguments are pointers, in C++ references. */
static inline BOOL IsEqualGUID(REFGUID a, REFGUID b) {
    return memcmp(ZARN_GUID_ADDRESS(a), ZARN_GUID_ADDRESS(b), sizeof(GUID)) == 0 ? TRUE : FALSE;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

/* The standard identifiers a host meets. Each file has its own copy; compare them by value. */
static const IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
static const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IOleContainer = {0x0000011B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IMoniker = {0x0000000F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IEnumOLEVERB = {0x00000104, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IAdviseSink = {0x0000010F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IEnumSTATDATA = {0x00000105, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IPersistStreamInit = {
    0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
static const IID IID_ISequentialStream = {
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
static const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/* ---- BSTR (platform/com/Bstr.h) ------------------------------------------------------------- */

/* UTF-16 text with its byte length in the 4 bytes before the first character and a zero
 * character after the last. A null BSTR is the empty text. */
typedef OLECHAR* BSTR;

ZARN_BEGIN_EXTERN_C
/* Each gives null when memory runs out; a null source with a length gives that many zeros. */
BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
BSTR SysAllocStringByteLen(LPCSTR psz, UINT cb);
/* Replaces *pbstr by a new copy; FALSE, and *pbstr unchanged, when memory runs out. */
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* pch, UINT cch);
/* Null is ignored. */
void SysFreeString(BSTR bstr);
/* Characters and bytes; 0 for null. */
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);
ZARN_END_EXTERN_C

/* ---- VARIANT (platform/com/Variant.h) ------------------------------------------------------- */

typedef struct IUnknown IUnknown;
typedef struct IDispatch IDispatch;

typedef USHORT VARTYPE;
typedef SHORT VARIANT_BOOL;
#define VARIANT_TRUE ZARN_CAST(VARIANT_BOOL, -1)
#define VARIANT_FALSE ZARN_CAST(VARIANT_BOOL, 0)
typedef double DATE;

typedef union CY {
    struct {
        ULONG Lo;
        LONG Hi;
    } s;
    LONGLONG int64;
} CY;

enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF
};

/* A user-defined record by reference: the widest member, so the union is 16 bytes. */
typedef struct VARIANT_RECORD {
    void* pvRecord;
    void* pRecInfo;
} VARIANT_RECORD;

typedef struct VARIANT VARIANT;
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;

#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
#define ZARN_VARIANT_UNION_NAME
#define ZARN_VARIANT_VALUE(pv, member) ((pv)->member)
#else
#define ZARN_VARIANT_UNION_NAME u
#define ZARN_VARIANT_VALUE(pv, member) ((pv)->u.member)
#endif

/* 24 bytes: the type, three reserved words, then the 16-byte value at offset 8. */
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        VARIANT_RECORD brecord;
    } ZARN_VARIANT_UNION_NAME;
};

/* A variant's parts, for a pointer to it, in C99 as in C11 and C++. */
#define V_VT(pv) ((pv)->vt)
#define V_I1(pv) ZARN_VARIANT_VALUE(pv, cVal)
#define V_I2(pv) ZARN_VARIANT_VALUE(pv, iVal)
#define V_I4(pv) ZARN_VARIANT_VALUE(pv, lVal)
#define V_I8(pv) ZARN_VARIANT_VALUE(pv, llVal)
#define V_UI1(pv) ZARN_VARIANT_VALUE(pv, bVal)
#define V_UI2(pv) ZARN_VARIANT_VALUE(pv, uiVal)
#define V_UI4(pv) ZARN_VARIANT_VALUE(pv, ulVal)
#define V_UI8(pv) ZARN_VARIANT_VALUE(pv, ullVal)
#define V_INT(pv) ZARN_VARIANT_VALUE(pv, intVal)
#define V_UINT(pv) ZARN_VARIANT_VALUE(pv, uintVal)
#define V_R4(pv) ZARN_VARIANT_VALUE(pv, fltVal)
#define V_R8(pv) ZARN_VARIANT_VALUE(pv, dblVal)
#define V_BOOL(pv) ZARN_VARIANT_VALUE(pv, boolVal)
#define V_ERROR(pv) ZARN_VARIANT_VALUE(pv, scode)
#define V_CY(pv) ZARN_VARIANT_VALUE(pv, cyVal)
#define V_DATE(pv) ZARN_VARIANT_VALUE(pv, date)
#define V_BSTR(pv) ZARN_VARIANT_VALUE(pv, bstrVal)
#define V_UNKNOWN(pv) ZARN_VARIANT_VALUE(pv, punkVal)
#define V_DISPATCH(pv) ZARN_VARIANT_VALUE(pv, pdispVal)
#define V_BYREF(pv) ZARN_VARIANT_VALUE(pv, byref)
#define V_I2REF(pv) ZARN_VARIANT_VALUE(pv, piVal)
#define V_I4REF(pv) ZARN_VARIANT_VALUE(pv, plVal)
#define V_I8REF(pv) ZARN_VARIANT_VALUE(pv, pllVal)
#define V_BSTRREF(pv) ZARN_VARIANT_VALUE(pv, pbstrVal)
#define V_VARIANTREF(pv) ZARN_VARIANT_VALUE(pv, pvarVal)

/* VariantChangeType(Ex) flags. */
#define VARIANT_NOVALUEPROP 0x1
#define VARIANT_ALPHABOOL 0x2

ZARN_BEGIN_EXTERN_C
/* VT_EMPTY; null is ignored. */
void VariantInit(VARIANTARG* pvarg);
/* Frees what the variant owns (a BSTR, an interface reference) and leaves it VT_EMPTY. */
HRESULT VariantClear(VARIANTARG* pvarg);
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
/* As VariantCopy, with a by-reference source copied as the value it points to. */
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
/* DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW, DISP_E_BADVARTYPE; the destination is unchanged then. */
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags,
                            VARTYPE vt);
ZARN_END_EXTERN_C

/* ---- IUnknown, IClassFactory (platform/com/Unknown.h) --------------------------------------- */

/* The tables of functions are laid out by hand (the formatter breaks their long members badly). */
/* clang-format off */
typedef struct IUnknownVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IUnknown* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IUnknown* This);
    ULONG(STDMETHODCALLTYPE* Release)(IUnknown* This);
} IUnknownVtbl;
/* clang-format on */
struct IUnknown {
    const IUnknownVtbl* lpVtbl;
};
typedef IUnknown* LPUNKNOWN;

typedef struct IClassFactory IClassFactory;
/* clang-format off */
typedef struct IClassFactoryVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IClassFactory* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IClassFactory* This);
    ULONG(STDMETHODCALLTYPE* Release)(IClassFactory* This);
    HRESULT(STDMETHODCALLTYPE* CreateInstance)(IClassFactory* This, IUnknown* pUnkOuter, REFIID riid,
                                               void** ppvObject);
    HRESULT(STDMETHODCALLTYPE* LockServer)(IClassFactory* This, BOOL fLock);
} IClassFactoryVtbl;
/* clang-format on */
struct IClassFactory {
    const IClassFactoryVtbl* lpVtbl;
};

/* ---- ITypeInfo (platform/com/TypeInfo.h): only its IUnknown part -------------------------- */

/* What IDispatch::GetTypeInfo hands out. A C host may hold and release one; its own methods
 * (slots 3 on) are not declared here. */
typedef struct ITypeInfo ITypeInfo;
/* clang-format off */
typedef struct ITypeInfoVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(ITypeInfo* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(ITypeInfo* This);
    ULONG(STDMETHODCALLTYPE* Release)(ITypeInfo* This);
} ITypeInfoVtbl;
/* clang-format on */
struct ITypeInfo {
    const ITypeInfoVtbl* lpVtbl;
};

/* ---- IDispatch (platform/com/Dispatch.h) ---------------------------------------------------- */

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

#define DISPID_UNKNOWN ZARN_CAST(DISPID, -1)
#define DISPID_VALUE ZARN_CAST(DISPID, 0)
#define DISPID_PROPERTYPUT ZARN_CAST(DISPID, -3)
#define DISPID_ABOUTBOX ZARN_CAST(DISPID, -552)

#define LOCALE_USER_DEFAULT ZARN_CAST(LCID, 0x0400)
#define LOCALE_SYSTEM_DEFAULT ZARN_CAST(LCID, 0x0800)

/* The arguments of a late-bound call, last to first: rgvarg[cArgs - 1] is the first one. */
typedef struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

/* What a failed call says. The control's Invoke fills it for every failure, not only for
 * DISP_E_EXCEPTION: the caller frees the three BSTRs (SysFreeString takes null) after every failed
 * call it gave one to (docs/com.md, "Error texts"). */
typedef struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(struct EXCEPINFO*);
    SCODE scode;
} EXCEPINFO;

/* clang-format off */
typedef struct IDispatchVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IDispatch* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IDispatch* This);
    ULONG(STDMETHODCALLTYPE* Release)(IDispatch* This);
    HRESULT(STDMETHODCALLTYPE* GetTypeInfoCount)(IDispatch* This, UINT* pctinfo);
    HRESULT(STDMETHODCALLTYPE* GetTypeInfo)(IDispatch* This, UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo);
    HRESULT(STDMETHODCALLTYPE* GetIDsOfNames)(IDispatch* This, REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                              LCID lcid, DISPID* rgDispId);
    HRESULT(STDMETHODCALLTYPE* Invoke)(IDispatch* This, DISPID dispIdMember, REFIID riid, LCID lcid,
                                       WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                       EXCEPINFO* pExcepInfo, UINT* puArgErr);
} IDispatchVtbl;
/* clang-format on */
struct IDispatch {
    const IDispatchVtbl* lpVtbl;
};
typedef IDispatch* LPDISPATCH;

/* ---- Error objects (platform/com/ErrorInfo.h) ---------------------------------------------- */

/* The text of a failure beside its HRESULT, one error object per thread. An object that answers
 * ISupportErrorInfo with S_OK for an interface leaves a fresh error object on the calling thread
 * whenever a method of that interface fails (the control does for IDispatch); the caller takes it
 * with GetErrorInfo right after the failing call. */
static const IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
static const IID IID_ICreateErrorInfo = {
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
static const IID IID_ISupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

/* What a failure was: the interface that defined it, the object that raised it (a ProgID), a
 * sentence for people, help. Each text comes back as a new BSTR the caller frees, a null BSTR for
 * a text never set; E_INVALIDARG for a null out-pointer. */
typedef struct IErrorInfo IErrorInfo;
/* clang-format off */
typedef struct IErrorInfoVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IErrorInfo* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IErrorInfo* This);
    ULONG(STDMETHODCALLTYPE* Release)(IErrorInfo* This);
    HRESULT(STDMETHODCALLTYPE* GetGUID)(IErrorInfo* This, GUID* pGUID);
    HRESULT(STDMETHODCALLTYPE* GetSource)(IErrorInfo* This, BSTR* pBstrSource);
    HRESULT(STDMETHODCALLTYPE* GetDescription)(IErrorInfo* This, BSTR* pBstrDescription);
    HRESULT(STDMETHODCALLTYPE* GetHelpFile)(IErrorInfo* This, BSTR* pBstrHelpFile);
    HRESULT(STDMETHODCALLTYPE* GetHelpContext)(IErrorInfo* This, DWORD* pdwHelpContext);
} IErrorInfoVtbl;
/* clang-format on */
struct IErrorInfo {
    const IErrorInfoVtbl* lpVtbl;
};

/* Fills a new error object: each text is copied (null clears it); E_OUTOFMEMORY, the old text
 * kept, when the copy cannot be made. */
typedef struct ICreateErrorInfo ICreateErrorInfo;
/* clang-format off */
typedef struct ICreateErrorInfoVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(ICreateErrorInfo* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(ICreateErrorInfo* This);
    ULONG(STDMETHODCALLTYPE* Release)(ICreateErrorInfo* This);
    HRESULT(STDMETHODCALLTYPE* SetGUID)(ICreateErrorInfo* This, REFGUID rguid);
    HRESULT(STDMETHODCALLTYPE* SetSource)(ICreateErrorInfo* This, LPOLESTR szSource);
    HRESULT(STDMETHODCALLTYPE* SetDescription)(ICreateErrorInfo* This, LPOLESTR szDescription);
    HRESULT(STDMETHODCALLTYPE* SetHelpFile)(ICreateErrorInfo* This, LPOLESTR szHelpFile);
    HRESULT(STDMETHODCALLTYPE* SetHelpContext)(ICreateErrorInfo* This, DWORD dwHelpContext);
} ICreateErrorInfoVtbl;
/* clang-format on */
struct ICreateErrorInfo {
    const ICreateErrorInfoVtbl* lpVtbl;
};

/* Whether the object sets error objects for the methods of an interface: S_OK, else S_FALSE. */
typedef struct ISupportErrorInfo ISupportErrorInfo;
/* clang-format off */
typedef struct ISupportErrorInfoVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(ISupportErrorInfo* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(ISupportErrorInfo* This);
    ULONG(STDMETHODCALLTYPE* Release)(ISupportErrorInfo* This);
    HRESULT(STDMETHODCALLTYPE* InterfaceSupportsErrorInfo)(ISupportErrorInfo* This, REFIID riid);
} ISupportErrorInfoVtbl;
/* clang-format on */
struct ISupportErrorInfo {
    const ISupportErrorInfoVtbl* lpVtbl;
};

ZARN_BEGIN_EXTERN_C
/* A new, empty error object with one reference (GUID_NULL, no texts, help context 0), answering
 * IUnknown, IErrorInfo and ICreateErrorInfo. E_INVALIDARG without pperrinfo; E_OUTOFMEMORY, and
 * null, when memory runs out. */
HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);
/* Makes perrinfo the calling thread's error object (with a reference of its own) and lets the one
 * before go; null empties the thread's slot. dwReserved is not read. Always S_OK. */
HRESULT SetErrorInfo(DWORD dwReserved, IErrorInfo* perrinfo);
/* Hands the calling thread's error object over: *pperrinfo takes the slot's reference (the caller
 * releases it) and the slot is empty afterwards, so a second call gives S_FALSE and null.
 * E_INVALIDARG without pperrinfo. */
HRESULT GetErrorInfo(DWORD dwReserved, IErrorInfo** pperrinfo);

/* A result's symbolic name ("DISP_E_TYPEMISMATCH") and its sentence ("an argument's type does not
 * fit its parameter": lower case, no final stop), from the platform's one table of the codes it
 * and its modules return (platform/com/ErrorText.h); null for a code the table does not know.
 * The texts are static. */
const char* ZarnHResultName(HRESULT hr);
const char* ZarnHResultSentence(HRESULT hr);
ZARN_END_EXTERN_C

/* ---- Embedding: IOleClientSite, IOleObject (platform/com/OleObject.h), IOleWindow ---------- */

/* Interfaces IOleObject passes along but this platform never calls into: their IUnknown only. */
#define ZARN_UNKNOWN_ONLY_INTERFACE(name)                                                       \
    typedef struct name name;                                                                   \
    typedef struct name##Vtbl {                                                                 \
        HRESULT(STDMETHODCALLTYPE* QueryInterface)(name * This, REFIID riid, void** ppvObject); \
        ULONG(STDMETHODCALLTYPE* AddRef)(name * This);                                          \
        ULONG(STDMETHODCALLTYPE* Release)(name * This);                                         \
    } name##Vtbl;                                                                               \
    struct name {                                                                               \
        const name##Vtbl* lpVtbl;                                                               \
    }
ZARN_UNKNOWN_ONLY_INTERFACE(IMoniker);
ZARN_UNKNOWN_ONLY_INTERFACE(IDataObject);
ZARN_UNKNOWN_ONLY_INTERFACE(IEnumOLEVERB);
ZARN_UNKNOWN_ONLY_INTERFACE(IAdviseSink);
ZARN_UNKNOWN_ONLY_INTERFACE(IEnumSTATDATA);
ZARN_UNKNOWN_ONLY_INTERFACE(IOleContainer);
#undef ZARN_UNKNOWN_ONLY_INTERFACE

/* The message that triggered a verb, as DoVerb receives it (the layout only). */
typedef struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;
typedef MSG* LPMSG;

/* An extent in HIMETRIC units (0.01 mm). */
typedef struct SIZEL {
    LONG cx;
    LONG cy;
} SIZEL;
typedef SIZEL* LPSIZEL;

typedef struct LOGPALETTE LOGPALETTE;

/* The standard verbs; a control's own verbs are numbered from 0 (the primary) upwards. */
#define OLEIVERB_PRIMARY ZARN_CAST(LONG, 0)
#define OLEIVERB_SHOW ZARN_CAST(LONG, -1)
#define OLEIVERB_OPEN ZARN_CAST(LONG, -2)
#define OLEIVERB_HIDE ZARN_CAST(LONG, -3)
#define OLEIVERB_UIACTIVATE ZARN_CAST(LONG, -4)
#define OLEIVERB_INPLACEACTIVATE ZARN_CAST(LONG, -5)
#define OLEIVERB_DISCARDUNDOSTATE ZARN_CAST(LONG, -6)
#define OLEIVERB_PROPERTIES ZARN_CAST(LONG, -7)

#define OLECLOSE_SAVEIFDIRTY 0u
#define OLECLOSE_NOSAVE 1u
#define OLECLOSE_PROMPTSAVE 2u

#define OLEWHICHMK_CONTAINER 1u
#define OLEWHICHMK_OBJREL 2u
#define OLEWHICHMK_OBJFULL 3u

#define OLEGETMONIKER_ONLYIFTHERE 1u
#define OLEGETMONIKER_FORCEASSIGN 2u
#define OLEGETMONIKER_UNASSIGN 3u
#define OLEGETMONIKER_TEMPFORUSER 4u

#define DVASPECT_CONTENT 1u
#define DVASPECT_THUMBNAIL 2u
#define DVASPECT_ICON 4u
#define DVASPECT_DOCPRINT 8u

#define USERCLASSTYPE_FULL 1u
#define USERCLASSTYPE_SHORT 2u
#define USERCLASSTYPE_APPNAME 3u

#define OLEMISC_RECOMPOSEONRESIZE 0x1u
#define OLEMISC_ONLYICONIC 0x2u
#define OLEMISC_INSERTNOTREPLACE 0x4u
#define OLEMISC_STATIC 0x8u
#define OLEMISC_CANTLINKINSIDE 0x10u
#define OLEMISC_CANLINKBYOLE1 0x20u
#define OLEMISC_ISLINKOBJECT 0x40u
#define OLEMISC_INSIDEOUT 0x80u
#define OLEMISC_ACTIVATEWHENVISIBLE 0x100u
#define OLEMISC_RENDERINGISDEVICEINDEPENDENT 0x200u
#define OLEMISC_INVISIBLEATRUNTIME 0x400u
#define OLEMISC_ALWAYSRUN 0x800u
#define OLEMISC_ACTSLIKEBUTTON 0x1000u
#define OLEMISC_ACTSLIKELABEL 0x2000u
#define OLEMISC_NOUIACTIVATE 0x4000u
#define OLEMISC_ALIGNABLE 0x8000u
#define OLEMISC_SIMPLEFRAME 0x10000u
#define OLEMISC_SETCLIENTSITEFIRST 0x20000u
#define OLEMISC_IMEMODE 0x40000u
#define OLEMISC_IGNOREACTIVATEWHENVISIBLE 0x80000u
#define OLEMISC_WANTSTOMENUMERGE 0x100000u
#define OLEMISC_SUPPORTSMULTILEVELUNDO 0x200000u

/* The host's side of an embedding, which a C host implements: the object calls back through it. */
typedef struct IOleClientSite IOleClientSite;
/* clang-format off */
typedef struct IOleClientSiteVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IOleClientSite* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IOleClientSite* This);
    ULONG(STDMETHODCALLTYPE* Release)(IOleClientSite* This);
    HRESULT(STDMETHODCALLTYPE* SaveObject)(IOleClientSite* This);
    HRESULT(STDMETHODCALLTYPE* GetMoniker)(IOleClientSite* This, DWORD dwAssign, DWORD dwWhichMoniker,
                                           IMoniker** ppmk);
    HRESULT(STDMETHODCALLTYPE* GetContainer)(IOleClientSite* This, IOleContainer** ppContainer);
    HRESULT(STDMETHODCALLTYPE* ShowObject)(IOleClientSite* This);
    HRESULT(STDMETHODCALLTYPE* OnShowWindow)(IOleClientSite* This, BOOL fShow);
    HRESULT(STDMETHODCALLTYPE* RequestNewObjectLayout)(IOleClientSite* This);
} IOleClientSiteVtbl;
/* clang-format on */
struct IOleClientSite {
    const IOleClientSiteVtbl* lpVtbl;
};
typedef IOleClientSite* LPOLECLIENTSITE;

typedef struct IOleObject IOleObject;
/* clang-format off */
typedef struct IOleObjectVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IOleObject* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IOleObject* This);
    ULONG(STDMETHODCALLTYPE* Release)(IOleObject* This);
    HRESULT(STDMETHODCALLTYPE* SetClientSite)(IOleObject* This, IOleClientSite* pClientSite);
    HRESULT(STDMETHODCALLTYPE* GetClientSite)(IOleObject* This, IOleClientSite** ppClientSite);
    HRESULT(STDMETHODCALLTYPE* SetHostNames)(IOleObject* This, LPCOLESTR szContainerApp,
                                             LPCOLESTR szContainerObj);
    HRESULT(STDMETHODCALLTYPE* Close)(IOleObject* This, DWORD dwSaveOption);
    HRESULT(STDMETHODCALLTYPE* SetMoniker)(IOleObject* This, DWORD dwWhichMoniker, IMoniker* pmk);
    HRESULT(STDMETHODCALLTYPE* GetMoniker)(IOleObject* This, DWORD dwAssign, DWORD dwWhichMoniker,
                                           IMoniker** ppmk);
    HRESULT(STDMETHODCALLTYPE* InitFromData)(IOleObject* This, IDataObject* pDataObject, BOOL fCreation,
                                             DWORD dwReserved);
    HRESULT(STDMETHODCALLTYPE* GetClipboardData)(IOleObject* This, DWORD dwReserved,
                                                 IDataObject** ppDataObject);
    HRESULT(STDMETHODCALLTYPE* DoVerb)(IOleObject* This, LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite,
                                       LONG lindex, HWND hwndParent, LPCRECT lprcPosRect);
    HRESULT(STDMETHODCALLTYPE* EnumVerbs)(IOleObject* This, IEnumOLEVERB** ppEnumOleVerb);
    HRESULT(STDMETHODCALLTYPE* Update)(IOleObject* This);
    HRESULT(STDMETHODCALLTYPE* IsUpToDate)(IOleObject* This);
    HRESULT(STDMETHODCALLTYPE* GetUserClassID)(IOleObject* This, CLSID* pClsid);
    HRESULT(STDMETHODCALLTYPE* GetUserType)(IOleObject* This, DWORD dwFormOfType, LPOLESTR* pszUserType);
    HRESULT(STDMETHODCALLTYPE* SetExtent)(IOleObject* This, DWORD dwDrawAspect, SIZEL* psizel);
    HRESULT(STDMETHODCALLTYPE* GetExtent)(IOleObject* This, DWORD dwDrawAspect, SIZEL* psizel);
    HRESULT(STDMETHODCALLTYPE* Advise)(IOleObject* This, IAdviseSink* pAdvSink, DWORD* pdwConnection);
    HRESULT(STDMETHODCALLTYPE* Unadvise)(IOleObject* This, DWORD dwConnection);
    HRESULT(STDMETHODCALLTYPE* EnumAdvise)(IOleObject* This, IEnumSTATDATA** ppenumAdvise);
    HRESULT(STDMETHODCALLTYPE* GetMiscStatus)(IOleObject* This, DWORD dwAspect, DWORD* pdwStatus);
    HRESULT(STDMETHODCALLTYPE* SetColorScheme)(IOleObject* This, LOGPALETTE* pLogpal);
} IOleObjectVtbl;
/* clang-format on */
struct IOleObject {
    const IOleObjectVtbl* lpVtbl;
};
typedef IOleObject* LPOLEOBJECT;

/* How a host asks an activated control for its window, where the registered messages go. */
typedef struct IOleWindow IOleWindow;
/* clang-format off */
typedef struct IOleWindowVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IOleWindow* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IOleWindow* This);
    ULONG(STDMETHODCALLTYPE* Release)(IOleWindow* This);
    HRESULT(STDMETHODCALLTYPE* GetWindow)(IOleWindow* This, HWND* phwnd);
    HRESULT(STDMETHODCALLTYPE* ContextSensitiveHelp)(IOleWindow* This, BOOL fEnterMode);
} IOleWindowVtbl;
/* clang-format on */
struct IOleWindow {
    const IOleWindowVtbl* lpVtbl;
};

/* ---- Streams (platform/com/Stream.h, MemoryStream.h) ---------------------------------------- */

/* 64-bit offsets and sizes; the halves are under u. */
typedef union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;
typedef union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER;

/* 100-nanosecond intervals since 1601, in two halves. */
typedef struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME;

typedef struct STATSTG {
    LPOLESTR pwcsName; /* freed by the caller with CoTaskMemFree; null when there is no name */
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

#define STREAM_SEEK_SET 0u
#define STREAM_SEEK_CUR 1u
#define STREAM_SEEK_END 2u

#define STGTY_STORAGE 1u
#define STGTY_STREAM 2u
#define STGTY_LOCKBYTES 3u
#define STGTY_PROPERTY 4u

#define STATFLAG_DEFAULT 0u
#define STATFLAG_NONAME 1u

#define STGC_DEFAULT 0u

/* The lock types of LockRegion (1 has no name: <fcntl.h> takes LOCK_WRITE for flock's). */
#define LOCK_EXCLUSIVE 2u
#define LOCK_ONLYONCE 4u

#define STGM_READ 0x0u
#define STGM_WRITE 0x1u
#define STGM_READWRITE 0x2u

#define STG_E_INVALIDFUNCTION ZARN_HRESULT(0x80030001)
#define STG_E_ACCESSDENIED ZARN_HRESULT(0x80030005)
#define STG_E_INSUFFICIENTMEMORY ZARN_HRESULT(0x80030008)
#define STG_E_INVALIDPOINTER ZARN_HRESULT(0x80030009)
#define STG_E_WRITEFAULT ZARN_HRESULT(0x8003001D)
#define STG_E_READFAULT ZARN_HRESULT(0x8003001E)
#define STG_E_MEDIUMFULL ZARN_HRESULT(0x80030070)
#define STG_E_INVALIDFLAG ZARN_HRESULT(0x800300FF)

typedef struct ISequentialStream ISequentialStream;
/* clang-format off */
typedef struct ISequentialStreamVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(ISequentialStream* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(ISequentialStream* This);
    ULONG(STDMETHODCALLTYPE* Release)(ISequentialStream* This);
    HRESULT(STDMETHODCALLTYPE* Read)(ISequentialStream* This, void* pv, ULONG cb, ULONG* pcbRead);
    HRESULT(STDMETHODCALLTYPE* Write)(ISequentialStream* This, const void* pv, ULONG cb, ULONG* pcbWritten);
} ISequentialStreamVtbl;
/* clang-format on */
struct ISequentialStream {
    const ISequentialStreamVtbl* lpVtbl;
};

typedef struct IStream IStream;
/* clang-format off */
typedef struct IStreamVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IStream* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IStream* This);
    ULONG(STDMETHODCALLTYPE* Release)(IStream* This);
    HRESULT(STDMETHODCALLTYPE* Read)(IStream* This, void* pv, ULONG cb, ULONG* pcbRead);
    HRESULT(STDMETHODCALLTYPE* Write)(IStream* This, const void* pv, ULONG cb, ULONG* pcbWritten);
    HRESULT(STDMETHODCALLTYPE* Seek)(IStream* This, LARGE_INTEGER dlibMove, DWORD dwOrigin,
                                     ULARGE_INTEGER* plibNewPosition);
    HRESULT(STDMETHODCALLTYPE* SetSize)(IStream* This, ULARGE_INTEGER libNewSize);
    HRESULT(STDMETHODCALLTYPE* CopyTo)(IStream* This, IStream* pstm, ULARGE_INTEGER cb,
                                       ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten);
    HRESULT(STDMETHODCALLTYPE* Commit)(IStream* This, DWORD grfCommitFlags);
    HRESULT(STDMETHODCALLTYPE* Revert)(IStream* This);
    HRESULT(STDMETHODCALLTYPE* LockRegion)(IStream* This, ULARGE_INTEGER libOffset, ULARGE_INTEGER cb,
                                           DWORD dwLockType);
    HRESULT(STDMETHODCALLTYPE* UnlockRegion)(IStream* This, ULARGE_INTEGER libOffset, ULARGE_INTEGER cb,
                                             DWORD dwLockType);
    HRESULT(STDMETHODCALLTYPE* Stat)(IStream* This, STATSTG* pstatstg, DWORD grfStatFlag);
    HRESULT(STDMETHODCALLTYPE* Clone)(IStream* This, IStream** ppstm);
} IStreamVtbl;
/* clang-format on */
struct IStream {
    const IStreamVtbl* lpVtbl;
};
typedef IStream* LPSTREAM;

/* Only the null handle exists: this platform has no global memory. */
typedef struct HGLOBAL__* HGLOBAL;

ZARN_BEGIN_EXTERN_C
/* A new, empty stream over growable memory with one reference (hGlobal must be null); the last
 * Release frees it. E_INVALIDARG, E_OUTOFMEMORY; *ppstm is null then. */
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm);
ZARN_END_EXTERN_C

/* ---- IPersist, IPersistStreamInit (platform/com/Persist.h) ---------------------------------- */

typedef struct IPersist IPersist;
/* clang-format off */
typedef struct IPersistVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IPersist* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IPersist* This);
    ULONG(STDMETHODCALLTYPE* Release)(IPersist* This);
    HRESULT(STDMETHODCALLTYPE* GetClassID)(IPersist* This, CLSID* pClassID);
} IPersistVtbl;
/* clang-format on */
struct IPersist {
    const IPersistVtbl* lpVtbl;
};

/* IsDirty answers S_OK when there is unsaved data, S_FALSE when not. A host calls InitNew or Load
 * once, before anything else. */
typedef struct IPersistStreamInit IPersistStreamInit;
/* clang-format off */
typedef struct IPersistStreamInitVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IPersistStreamInit* This, REFIID riid, void** ppvObject);
    ULONG(STDMETHODCALLTYPE* AddRef)(IPersistStreamInit* This);
    ULONG(STDMETHODCALLTYPE* Release)(IPersistStreamInit* This);
    HRESULT(STDMETHODCALLTYPE* GetClassID)(IPersistStreamInit* This, CLSID* pClassID);
    HRESULT(STDMETHODCALLTYPE* IsDirty)(IPersistStreamInit* This);
    HRESULT(STDMETHODCALLTYPE* Load)(IPersistStreamInit* This, LPSTREAM pStm);
    HRESULT(STDMETHODCALLTYPE* Save)(IPersistStreamInit* This, LPSTREAM pStm, BOOL fClearDirty);
    HRESULT(STDMETHODCALLTYPE* GetSizeMax)(IPersistStreamInit* This, ULARGE_INTEGER* pCbSize);
    HRESULT(STDMETHODCALLTYPE* InitNew)(IPersistStreamInit* This);
} IPersistStreamInitVtbl;
/* clang-format on */
struct IPersistStreamInit {
    const IPersistStreamInitVtbl* lpVtbl;
};

/* ---- The COM run-time (platform/com/ComRuntime.h, TaskMemory.h) ----------------------------- */

/* Where a class's server runs; only in-process servers exist here. */
#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_REMOTE_SERVER 0x10u
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_SERVER | CLSCTX_INPROC_HANDLER)

#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u
#define COINIT_DISABLE_OLE1DDE 0x4u
#define COINIT_SPEED_OVER_MEMORY 0x8u

#define REGCLS_SINGLEUSE 0x0u
#define REGCLS_MULTIPLEUSE 0x1u
#define REGCLS_MULTI_SEPARATE 0x2u
#define REGCLS_SUSPENDED 0x4u
#define REGCLS_SURROGATE 0x8u

ZARN_BEGIN_EXTERN_C
/* Nothing needs them: creating objects works on any thread without them. Each thread counts its
 * calls: S_OK for its first, S_FALSE for each further one (the model is accepted and ignored);
 * CoUninitialize ends one, and does nothing when there is none. */
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize(void);

/* A class object of the process itself, under a new non-zero cookie (one reference held). */
HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              DWORD* lpdwRegister);
HRESULT CoRevokeClassObject(DWORD dwRegister);

/* The class object, from the process's own classes or the module registered for the class
 * (loaded once per process). E_POINTER, REGDB_E_CLASSNOTREG, HRESULT_FROM_WIN32(
 * ERROR_MOD_NOT_FOUND) (ZarnGetLastLoadError says why), CO_E_ERRORINDLL, a registry failure, or
 * the module's own answer. */
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvServerInfo, REFIID riid, LPVOID* ppv);
/* A new object through IClassFactory::CreateInstance: CoGetClassObject's errors, then its own. */
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);

/* E_INVALIDARG for a null argument; CO_E_CLASSSTRING for a ProgID that is not registered. */
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
/* The ProgID in a block the caller frees with CoTaskMemFree; REGDB_E_CLASSNOTREG for none. */
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

/* Unloads every module loaded for its classes that says it can go (DllCanUnloadNow). */
void CoFreeUnusedLibraries(void);

/* Memory one side of an interface allocates and the other frees. */
LPVOID CoTaskMemAlloc(size_t cb);
LPVOID CoTaskMemRealloc(LPVOID pv, size_t cb);
void CoTaskMemFree(LPVOID pv);
ZARN_END_EXTERN_C

/* ---- Module loading (platform/com/ModuleLoading.h) ------------------------------------------ */

/* An exported function as GetProcAddress finds it; the caller casts it to its real type. */
typedef void (*FARPROC)(void);

ZARN_BEGIN_EXTERN_C
/* Loads a shared library (or adds a reference); null on failure, with the reason given by
 * ZarnGetLastLoadError. */
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
/* The module's path (the program's for null), cut to nSize - 1 characters when it does not fit;
 * the length without the zero, nSize when cut, 0 on failure. */
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
/* Why this thread's latest failing call of the four above, or CoGetClassObject's load of a
 * module, failed: copied as GetModuleFileNameA copies (so at most nSize - 1 characters and the
 * zero); the length without the zero, nSize when cut; 0 when there is no reason or no buffer. */
DWORD ZarnGetLastLoadError(LPSTR lpBuffer, DWORD nSize);
ZARN_END_EXTERN_C

/* ---- The loop (platform/loop/) -------------------------------------------------------------- */

#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_SIZE 0x0005u
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_CLOSE 0x0010u
#define WM_NCDESTROY 0x0082u
#define WM_COMMAND 0x0111u
#define WM_TIMER 0x0113u
#define WM_USER 0x0400u

/* Called instead of the window when its timer fires: (window, WM_TIMER, timer id, the clock's
 * milliseconds truncated to 32 bits). */
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

/* Timer periods are clamped to this range. */
#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

/* A window procedure of a host's window (ZarnCreateWindow): the window's messages with the
 * context given at creation. What it leaves alone it hands to DefWindowProcA. */
typedef LRESULT (*ZARN_WINDOWPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pContext);

ZARN_BEGIN_EXTERN_C
/* The rules of threads, sending, posting, timers and loops stand at the head of
 * platform/loop/MessageLoop.h. Every window's messages are handled on the thread that made it,
 * and only while that thread runs a loop or pumps. */

/* Calls the window at once on its owner thread; from another thread, waits until the owner has
 * handled it. 0 for a window that is not (or goes first). */
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
/* Queues and returns; FALSE when the owner's queue is full or the window is not. */
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
/* A timer of the window, every uElapse ms from now, as WM_TIMER or a call of lpTimerFunc;
 * non-zero on success. Setting it again replaces it. A null window has no timers (0). */
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
BOOL IsWindow(HWND hWnd);
/* Only the owner thread may; the window and its children get WM_DESTROY, then WM_NCDESTROY. */
BOOL DestroyWindow(HWND hWnd);
/* WM_CLOSE destroys the window; WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH keep its text; else 0. */
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

/* The same text (whatever the case of its letters) gives the same number everywhere in the
 * process, from 0xC000 up; 0 for null or empty text. */
UINT RegisterWindowMessageA(LPCSTR lpString);

/* Ends every loop of the calling thread, innermost first; the first main loop to end
 * (ZarnRunMessageLoop) returns nExitCode. Until one does, loops that start return at once. */
void PostQuitMessage(int nExitCode);

/* The host's main loop: runs until a quit reaches it and returns the quit's code. */
int ZarnRunMessageLoop(void);
/* Ends the innermost main loop of the calling thread (else the latest of another thread), as a
 * quit does; with none running, the next ZarnRunMessageLoop returns nExitCode at once. */
void ZarnEndMessageLoop(int nExitCode);
/* Handles all that is ready now (sent, posted, due timers), never waits; TRUE when it handled
 * anything. */
BOOL ZarnPumpMessages(void);
/* Runs a loop until pfnDone(pContext) is TRUE (asked after every pass), dwTimeoutMs have passed
 * on the loop's clock, or a quit reaches it; gives pfnDone's last answer (FALSE for a null
 * pfnDone, which runs the loop for the time given). */
BOOL ZarnRunUntil(BOOL (*pfnDone)(void* pContext), void* pContext, DWORD dwTimeoutMs);

/* A window of the calling thread for the host: a parent for the control's DoVerb, a target of
 * timers and messages. Its messages, WM_CREATE first, go to pfnWindowProc with pContext (to
 * DefWindowProcA when it is null); lpszName is its text. A parent (null for none) must be a
 * window of the calling thread, which then destroys this one with itself. Null when the parent
 * is not such a window, WM_CREATE answered -1, or memory ran out. The host destroys it with
 * DestroyWindow (or WM_CLOSE) before it ends; WM_NCDESTROY is the last message it gets. */
HWND ZarnCreateWindow(HWND hWndParent, LPCSTR lpszName, ZARN_WINDOWPROC pfnWindowProc, void* pContext);
ZARN_END_EXTERN_C

#endif /* ZARN_ZARN_COM_H */
