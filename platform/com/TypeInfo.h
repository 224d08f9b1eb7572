// ITypeLib, ITypeInfo and ITypeComp with the records they hand out, in the Windows 64-bit binary
// layout and vtable order, so a host or tool written from the public COM rules can read our types.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// Describes how a type library is read through COM. A reader starts at ITypeLib, picks a type by
// index, GUID or name, and gets an ITypeInfo, whose records describe the type and its members; an
// HREFTYPE found in a record leads through GetRefTypeInfo to another ITypeInfo. Attribute and
// descriptor records are lent out by a Get method and go back to the matching Release method of
// the same object. The records are shared as raw memory, so field order, enum width and padding
// are part of the contract.
struct ITypeInfo;
struct ITypeLib;
struct ITypeComp;

using REFGUID = const GUID&;

// The three identifiers differ only in the last digits of their first field.
inline constexpr IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ITypeComp = {0x00020403, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A reference from one type to another inside a library, valid only with the type info that gave it.
using HREFTYPE = DWORD;

// Stands for the type itself where a member is expected: GetDocumentation takes it to mean the
// type, and FindName reports it when the type's own name matched.
inline constexpr MEMBERID MEMBERID_NIL = -1;

// The fixed int base keeps the enum at 4 bytes, which the offsets in TYPEATTR count on; the same
// holds for the other enums stored in records below.
enum TYPEKIND : int {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7,
    TKIND_MAX = 8,
};

enum FUNCKIND : int {
    FUNC_VIRTUAL = 0,
    FUNC_PUREVIRTUAL = 1,
    FUNC_NONVIRTUAL = 2,
    FUNC_STATIC = 3,
    FUNC_DISPATCH = 4,
};

// Each kind is a bit of its own, so a set of them fits in one flags word: get and put together are
// 2 | 4 = 6. A FUNCDESC carries the kind of one accessor, so a property with get and put takes two
// records.
enum INVOKEKIND : int {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};

// CC_MSCPASCAL and CC_PASCAL are both 2, so a switch cannot have a case for each.
enum CALLCONV : int {
    CC_FASTCALL = 0,
    CC_CDECL = 1,
    CC_MSCPASCAL = 2,
    CC_PASCAL = 2,
    CC_MACPASCAL = 3,
    CC_STDCALL = 4,
    CC_FPFASTCALL = 5,
    CC_SYSCALL = 6,
    CC_MPWCDECL = 7,
    CC_MPWPASCAL = 8,
    CC_MAX = 9,
};

enum VARKIND : int {
    VAR_PERINSTANCE = 0,
    VAR_STATIC = 1,
    VAR_CONST = 2,
    VAR_DISPATCH = 3,
};

enum SYSKIND : int {
    SYS_WIN16 = 0,
    SYS_WIN32 = 1,
    SYS_MAC = 2,
    SYS_WIN64 = 3,
};

// Tells the caller of Bind which member of BINDPTR was filled in; reading another member would
// take the pointer for the wrong type.
enum DESCKIND : int {
    DESCKIND_NONE = 0,
    DESCKIND_FUNCDESC = 1,
    DESCKIND_VARDESC = 2,
    DESCKIND_TYPECOMP = 3,
    DESCKIND_IMPLICITAPPOBJ = 4,
    DESCKIND_MAX = 5,
};

// Type flags are single bits that combine by OR; wTypeFlags in TYPEATTR holds the result, so a new
// value must fit in 16 bits.
inline constexpr WORD TYPEFLAG_FAPPOBJECT = 0x1;
inline constexpr WORD TYPEFLAG_FCANCREATE = 0x2;
inline constexpr WORD TYPEFLAG_FLICENSED = 0x4;
inline constexpr WORD TYPEFLAG_FPREDECLID = 0x8;
inline constexpr WORD TYPEFLAG_FHIDDEN = 0x10;
inline constexpr WORD TYPEFLAG_FCONTROL = 0x20;
inline constexpr WORD TYPEFLAG_FDUAL = 0x40;
inline constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr WORD TYPEFLAG_FRESTRICTED = 0x200;
inline constexpr WORD TYPEFLAG_FAGGREGATABLE = 0x400;
inline constexpr WORD TYPEFLAG_FREPLACEABLE = 0x800;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;
inline constexpr WORD TYPEFLAG_FREVERSEBIND = 0x2000;
inline constexpr WORD TYPEFLAG_FPROXY = 0x4000;

inline constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;
inline constexpr INT IMPLTYPEFLAG_FRESTRICTED = 0x4;
inline constexpr INT IMPLTYPEFLAG_FDEFAULTVTABLE = 0x8;

// Parameter flags combine too: an optional input is PARAMFLAG_FIN | PARAMFLAG_FOPT = 0x11.
// PARAMFLAG_NONE is the absence of flags and cannot be tested with a mask.
inline constexpr USHORT PARAMFLAG_NONE = 0x0;
inline constexpr USHORT PARAMFLAG_FIN = 0x1;
inline constexpr USHORT PARAMFLAG_FOUT = 0x2;
inline constexpr USHORT PARAMFLAG_FLCID = 0x4;
inline constexpr USHORT PARAMFLAG_FRETVAL = 0x8;
inline constexpr USHORT PARAMFLAG_FOPT = 0x10;
inline constexpr USHORT PARAMFLAG_FHASDEFAULT = 0x20;
inline constexpr USHORT PARAMFLAG_FHASCUSTDATA = 0x40;

// Defined from the parameter flags so that both sets agree bit for bit; ELEMDESC overlays the two
// records, and a reader may look at the flags through either.
inline constexpr USHORT IDLFLAG_NONE = PARAMFLAG_NONE;
inline constexpr USHORT IDLFLAG_FIN = PARAMFLAG_FIN;
inline constexpr USHORT IDLFLAG_FOUT = PARAMFLAG_FOUT;
inline constexpr USHORT IDLFLAG_FLCID = PARAMFLAG_FLCID;
inline constexpr USHORT IDLFLAG_FRETVAL = PARAMFLAG_FRETVAL;

inline constexpr WORD FUNCFLAG_FRESTRICTED = 0x1;
inline constexpr WORD FUNCFLAG_FSOURCE = 0x2;
inline constexpr WORD FUNCFLAG_FBINDABLE = 0x4;
inline constexpr WORD FUNCFLAG_FREQUESTEDIT = 0x8;
inline constexpr WORD FUNCFLAG_FDISPLAYBIND = 0x10;
inline constexpr WORD FUNCFLAG_FDEFAULTBIND = 0x20;
inline constexpr WORD FUNCFLAG_FHIDDEN = 0x40;
inline constexpr WORD FUNCFLAG_FUSESGETLASTERROR = 0x80;
inline constexpr WORD FUNCFLAG_FDEFAULTCOLLELEM = 0x100;
inline constexpr WORD FUNCFLAG_FUIDEFAULT = 0x200;
inline constexpr WORD FUNCFLAG_FNONBROWSABLE = 0x400;
inline constexpr WORD FUNCFLAG_FREPLACEABLE = 0x800;
inline constexpr WORD FUNCFLAG_FIMMEDIATEBIND = 0x1000;

inline constexpr WORD LIBFLAG_FRESTRICTED = 0x1;
inline constexpr WORD LIBFLAG_FCONTROL = 0x2;
inline constexpr WORD LIBFLAG_FHIDDEN = 0x4;
inline constexpr WORD LIBFLAG_FHASDISKIMAGE = 0x8;

// Bounds of a C-style array type; no type of ours has one, so it stays opaque.
struct ARRAYDESC;

// A type: a VARTYPE, or VT_PTR / VT_SAFEARRAY with the pointed-to type, or VT_CARRAY with its
// bounds, or VT_USERDEFINED with the reference of a type in the library. A by-reference parameter
// is VT_PTR to its type; VT_BYREF does not appear here.
struct TYPEDESC {
    // vt decides which member counts, so test it before following a pointer. For a plain type such
    // as VT_I2 none of them has a meaning.
    union {
        TYPEDESC* lptdesc;
        ARRAYDESC* lpadesc;
        HREFTYPE hreftype;
    };
    VARTYPE vt;
};

struct IDLDESC {
    ULONG_PTR dwReserved;
    USHORT wIDLFlags;
};

// A parameter's default value, present only with PARAMFLAG_FHASDEFAULT.
struct PARAMDESCEX {
    ULONG cBytes;
    VARIANTARG varDefaultValue;
};

// The pointer takes the same 8 bytes as IDLDESC's reserved field, which puts both flag words at
// offset 8.
struct PARAMDESC {
    PARAMDESCEX* pparamdescex;
    USHORT wParamFlags;
};

// Used for a parameter and for a function's result or a variable's type alike: the type first,
// then how the value is passed.
struct ELEMDESC {
    TYPEDESC tdesc;
    union {
        IDLDESC idldesc;
        PARAMDESC paramdesc;
    };
};

// The fields before typekind fill 44 bytes (16 + 4 + 4 + 4 + 4 + 8 + 4), and typekind with the
// eight WORDs after it brings tdescAlias to 64. An inserted or reordered field would break readers
// built to this layout.
struct TYPEATTR {
    GUID guid;
    LCID lcid;
    DWORD dwReserved;
    MEMBERID memidConstructor;
    MEMBERID memidDestructor;
    LPOLESTR lpstrSchema;
    ULONG cbSizeInstance;
    TYPEKIND typekind;
    // The counts bound the indices: GetFuncDesc takes 0 to cFuncs - 1, GetVarDesc 0 to cVars - 1,
    // and GetRefTypeOfImplType 0 to cImplTypes - 1.
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD cbSizeVft;
    WORD cbAlignment;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    TYPEDESC tdescAlias;
    IDLDESC idldescType;
};

// lprgelemdescParam points to cParams elements, while the result's type sits inside the record as
// elemdescFunc. The four SHORTs end at byte 44, so 4 bytes of padding come before elemdescFunc at
// 48.
struct FUNCDESC {
    MEMBERID memid;
    SCODE* lprgscode;
    ELEMDESC* lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    SHORT cParams;
    SHORT cParamsOpt;
    SHORT oVft;
    SHORT cScodes;
    ELEMDESC elemdescFunc;
    WORD wFuncFlags;
};

struct VARDESC {
    MEMBERID memid;
    LPOLESTR lpstrSchema;
    // varkind chooses the member: lpvarValue for VAR_CONST, oInst for VAR_PERINSTANCE.
    union {
        ULONG oInst;
        VARIANT* lpvarValue;
    };
    ELEMDESC elemdescVar;
    WORD wVarFlags;
    VARKIND varkind;
};

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

// Carries no tag of its own; the DESCKIND returned beside it says which pointer is live.
union BINDPTR {
    FUNCDESC* lpfuncdesc;
    VARDESC* lpvardesc;
    ITypeComp* lptcomp;
};

// These checks stop the build when a type's width or the packing changes. The numbers are for
// 8-byte pointers, so a 32-bit build fails here as well.
static_assert(sizeof(TYPEDESC) == 16 && sizeof(IDLDESC) == 16 && sizeof(PARAMDESC) == 16);
static_assert(sizeof(PARAMDESCEX) == 32 && sizeof(ELEMDESC) == 32);
static_assert(sizeof(TYPEATTR) == 96 && offsetof(TYPEATTR, typekind) == 44 &&
              offsetof(TYPEATTR, tdescAlias) == 64);
static_assert(sizeof(FUNCDESC) == 88 && offsetof(FUNCDESC, elemdescFunc) == 48);
static_assert(sizeof(VARDESC) == 64 && sizeof(TLIBATTR) == 32);

// Looks names up for a compiler: Bind finds members, BindType finds types.
struct ITypeComp : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Bind(LPOLESTR szName, ULONG lHashVal, WORD wFlags, ITypeInfo** ppTInfo,
                                           DESCKIND* pDescKind, BINDPTR* pBindPtr) = 0;
    virtual HRESULT STDMETHODCALLTYPE BindType(LPOLESTR szName, ULONG lHashVal, ITypeInfo** ppTInfo,
                                               ITypeComp** ppTComp) = 0;

protected:
    // Protected and not virtual, here and in the interfaces below, so that no destructor entry
    // moves the vtable slots and lifetime stays with Release.
    ~ITypeComp() = default;
};

// Implementers must keep this order of methods, since callers find each one by its slot, those
// that only report E_NOTIMPL included.
struct ITypeInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** ppTypeAttr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** ppTComp) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC** ppVarDesc) = 0;
    // Gives the member's own name first and its parameters' names after it, so a method with 2
    // parameters needs room for 3. Each returned BSTR belongs to the caller.
    virtual HRESULT STDMETHODCALLTYPE GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames,
                                               UINT* pcNames) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT* pImplTypeFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(void* pvInstance, MEMBERID memid, WORD wFlags,
                                             DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                             EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                                       DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID memid, INVOKEKIND invKind, BSTR* pBstrDllName,
                                                  BSTR* pBstrName, WORD* pwOrdinal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID memid, INVOKEKIND invKind, void** ppv) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObj) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMops(MEMBERID memid, BSTR* pBstrMops) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) = 0;
    virtual void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* pTypeAttr) = 0;
    virtual void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* pFuncDesc) = 0;
    virtual void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC* pVarDesc) = 0;

protected:
    ~ITypeInfo() = default;
};
using LPTYPEINFO = ITypeInfo*;

struct ITypeLib : IUnknown {
    // Returns the count itself, not an HRESULT.
    virtual UINT STDMETHODCALLTYPE GetTypeInfoCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND* pTKind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR** ppTLibAttr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** ppTComp) = 0;
    // Index -1 documents the library itself.
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                                       DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
    // szNameBuf is not const because a match may rewrite it in the library's own spelling.
    virtual HRESULT STDMETHODCALLTYPE IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) = 0;
    // pcFound works both ways: on entry the room in the two arrays, on return the number of
    // matches. Each ITypeInfo written carries a reference for the caller to release.
    virtual HRESULT STDMETHODCALLTYPE FindName(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo,
                                               MEMBERID* rgMemId, USHORT* pcFound) = 0;
    virtual void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR* pTLibAttr) = 0;

protected:
    ~ITypeLib() = default;
};
using LPTYPELIB = ITypeLib*;
