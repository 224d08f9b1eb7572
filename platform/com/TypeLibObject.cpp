/*
 * Serves ITypeLib and ITypeInfo straight from a TypeLibModel, without copying its names or
 * functions. CreateTypeLibFromModel first checks the whole model and resolves the types a coclass
 * implements to library indices, then builds one library object that owns a type-info object per
 * type. The checks come first because the methods later narrow counts and look up by name or
 * DISPID without testing again. A type info has no lifetime of its own: its first outside
 * reference takes one on the library, its last gives that back.
 */
#include "platform/com/TypeLibObject.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/Cp1252.h"

namespace zplat {
namespace {

// The upper-case partner of a UTF-16 unit by the letters of the Windows-1252 code page, as CString
// folds them; a unit the code page does not hold, or a letter without a partner there (sharp s,
// micro sign), stays as it is.
char16_t FoldCase(char16_t c) {
    // The round trip runs through the code page: U+00E9 becomes byte 0xE9, its upper-case partner
    // 0xC9, and from there U+00C9. One unit yields one unit, which is what lets
    // NamesEqualCaseBlind compare index by index.
    const std::optional<unsigned char> byte = Cp1252Byte(c);
    return byte ? Cp1252Unicode(Cp1252Upper(*byte)) : c;
}

std::u16string_view ViewOf(const OLECHAR* psz) {
    return psz == nullptr ? std::u16string_view() : std::u16string_view(psz);
}

// The length is passed explicitly because a view need not end in a zero. The caller owns the BSTR
// and frees it with SysFreeString.
BSTR AllocBstr(std::u16string_view text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Absent help texts are null BSTRs, as hosts expect of a library without them.
bool AllocOptionalBstr(std::u16string_view text, BSTR* pbstr) {
    if (pbstr == nullptr) return true;
    *pbstr = nullptr;
    // An empty text and a failed allocation both leave *pbstr null; only the return value tells
    // them apart.
    if (text.empty()) return true;
    *pbstr = AllocBstr(text);
    return *pbstr != nullptr;
}

// The documentation outputs, each optional. On failure none of them is left allocated.
HRESULT FillDocumentation(std::u16string_view name, std::u16string_view doc, DWORD dwHelpContext,
                          std::u16string_view helpFile, BSTR* pBstrName, BSTR* pBstrDocString,
                          DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
    // The strings are built in locals and the caller's pointers are written only at the end, so a
    // failure at the third allocation cannot leave the caller holding the first two.
    BSTR bstrName = nullptr;
    BSTR bstrDoc = nullptr;
    BSTR bstrFile = nullptr;
    bool bOk = true;
    if (pBstrName != nullptr) {
        bstrName = AllocBstr(name);
        bOk = bstrName != nullptr;
    }
    if (bOk) bOk = AllocOptionalBstr(doc, pBstrDocString != nullptr ? &bstrDoc : nullptr);
    if (bOk) bOk = AllocOptionalBstr(helpFile, pBstrHelpFile != nullptr ? &bstrFile : nullptr);
    // SysFreeString accepts null, so strings that were never reached need no test. Resetting the
    // locals matters as much as freeing them, because they are copied to the caller below.
    if (!bOk) {
        SysFreeString(bstrName);
        SysFreeString(bstrDoc);
        SysFreeString(bstrFile);
        bstrName = bstrDoc = bstrFile = nullptr;
    }
    if (pBstrName != nullptr) *pBstrName = bstrName;
    if (pBstrDocString != nullptr) *pBstrDocString = bstrDoc;
    if (pBstrHelpFile != nullptr) *pBstrHelpFile = bstrFile;
    if (pdwHelpContext != nullptr) *pdwHelpContext = bOk ? dwHelpContext : 0;
    return bOk ? S_OK : E_OUTOFMEMORY;
}

// A model type as a record describes it: a by-reference type is VT_PTR to its base, an array
// VT_SAFEARRAY of its element. The pointed-to records come from pSpare (two per type at most).
void DescribeType(VARTYPE vt, TYPEDESC& desc, TYPEDESC*& pSpare) {
    // VT_BYREF is peeled off before VT_ARRAY, one flag per call. For VT_BYREF | VT_ARRAY | VT_BSTR
    // the outer record becomes VT_PTR, the first spare VT_SAFEARRAY and the second spare VT_BSTR.
    // pSpare is passed by reference, so the nested call takes the next free record and not the one
    // just used.
    desc = TYPEDESC{};
    if ((vt & VT_BYREF) != 0 || (vt & VT_ARRAY) != 0) {
        TYPEDESC* pInner = pSpare++;
        const bool bByRef = (vt & VT_BYREF) != 0;
        desc.vt = bByRef ? VT_PTR : VT_SAFEARRAY;
        // Clearing exactly one flag per level ends the recursion after at most two steps, the
        // bound by which NewFuncDesc sizes its spare records.
        DescribeType(static_cast<VARTYPE>(vt & ~(bByRef ? VT_BYREF : VT_ARRAY)), *pInner, pSpare);
        desc.lptdesc = pInner;
        return;
    }
    // VT_EMPTY, as for a function without a result, is written as VT_VOID; other base types pass
    // unchanged.
    desc.vt = vt == VT_EMPTY ? static_cast<VARTYPE>(VT_VOID) : vt;
}

// One block holds the FUNCDESC, its parameters' ELEMDESCs and the records they point to, so
// ReleaseFuncDesc frees it whole.
FUNCDESC* NewFuncDesc(const TypeFunction& function) {
    const std::size_t cParams = function.params.size();
    // Two spare records for each parameter and two for the result: three parameters reserve 2 * (3
    // + 1) = 8. This is the worst case, and records nobody needs stay zeroed at the end of the
    // block.
    const std::size_t cSpare = 2 * (cParams + 1);
    const std::size_t cbParams = cParams * sizeof(ELEMDESC);
    // Asked before malloc so that an injected failure takes the same path as a real one: null
    // here, E_OUTOFMEMORY from GetFuncDesc.
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) return nullptr;
    auto* pBlock = static_cast<BYTE*>(std::malloc(sizeof(FUNCDESC) + cbParams + cSpare * sizeof(TYPEDESC)));
    if (pBlock == nullptr) return nullptr;
    // Placement new begins each record's lifetime and zeroes it, so fields not set below read as
    // zero. The block is laid out as FUNCDESC, ELEMDESCs, TYPEDESCs; the offsets used here must
    // agree with the size given to malloc.
    auto* pDesc = new (pBlock) FUNCDESC{};
    ELEMDESC* pParams = nullptr;
    for (std::size_t i = 0; i < cParams; ++i) {
        ELEMDESC* pElem = new (pBlock + sizeof(FUNCDESC) + i * sizeof(ELEMDESC)) ELEMDESC{};
        if (i == 0) pParams = pElem;
    }
    TYPEDESC* pSpare = nullptr;
    for (std::size_t i = 0; i < cSpare; ++i) {
        TYPEDESC* pType = new (pBlock + sizeof(FUNCDESC) + cbParams + i * sizeof(TYPEDESC)) TYPEDESC{};
        if (i == 0) pSpare = pType;
    }

    pDesc->memid = function.dispid;
    pDesc->lprgscode = nullptr;
    pDesc->lprgelemdescParam = pParams;
    pDesc->funckind = FUNC_DISPATCH;
    pDesc->invkind = function.invkind;
    pDesc->callconv = CC_STDCALL;
    // The cast loses nothing: FunctionsServable has already refused a function with more
    // parameters than a SHORT can count (32767).
    pDesc->cParams = static_cast<SHORT>(cParams);
    SHORT cOptional = 0;
    for (std::size_t i = 0; i < cParams; ++i) {
        const TypeParam& param = function.params[i];
        DescribeType(param.vt, pParams[i].tdesc, pSpare);
        // Null is enough because a model with PARAMFLAG_FHASDEFAULT is refused at creation, so no
        // parameter announces a default value that this pointer would have to carry.
        pParams[i].paramdesc.pparamdescex = nullptr;
        pParams[i].paramdesc.wParamFlags = param.wParamFlags;
        if ((param.wParamFlags & PARAMFLAG_FOPT) != 0) ++cOptional;
    }
    pDesc->cParamsOpt = cOptional;
    pDesc->oVft = 0;
    pDesc->cScodes = 0;
    // The result draws on what the parameters left of the spare records. At least two remain,
    // since no parameter takes more than two.
    DescribeType(function.vtResult, pDesc->elemdescFunc.tdesc, pSpare);
    pDesc->elemdescFunc.paramdesc.pparamdescex = nullptr;
    pDesc->elemdescFunc.paramdesc.wParamFlags = PARAMFLAG_NONE;
    pDesc->wFuncFlags = function.wFuncFlags;
    return pDesc;
}

// Declared ahead because the two classes need each other: a type info refers to its library, and
// the library owns its type infos. The type info's methods are therefore defined after both
// classes.
class TypeLibObject;

// One type of the library, answered from its TypeModel. It is created without references and is
// destroyed together with the library that owns it, so a bare pointer to it is good only while
// someone holds the library or the type info itself.
class TypeInfoObject final : public ITypeInfo {
public:
    // implRefs must stand in the order of type.implTypes, since GetImplTypeFlags uses one index
    // for both. The model is kept by reference and not copied, so it has to outlive this object.
    TypeInfoObject(TypeLibObject& lib, UINT nIndex, const TypeModel& type, std::vector<HREFTYPE> implRefs)
        : m_lib(lib), m_nIndex(nIndex), m_type(type), m_implRefs(std::move(implRefs)) {}

    const TypeModel& Model() const { return m_type; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** ppTComp) override;
    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames,
                                       UINT* pcNames) override;
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
    HRESULT STDMETHODCALLTYPE Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                               DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID memid, INVOKEKIND invKind, BSTR* pBstrDllName,
                                          BSTR* pBstrName, WORD* pwOrdinal) override;
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID memid, INVOKEKIND invKind, void** ppv) override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObj) override;
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID memid, BSTR* pBstrMops) override;
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* pTypeAttr) override;
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* pFuncDesc) override;
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC* pVarDesc) override;

private:
    // Not counted while nobody holds this object: a permanent reference would form a cycle with
    // the library's ownership, and neither would ever be freed.
    TypeLibObject& m_lib;
    const UINT m_nIndex;
    const TypeModel& m_type;
    // The library indices of the implemented types, which serve as their HREFTYPEs.
    const std::vector<HREFTYPE> m_implRefs;
    // Starts at 0: the library owns the object; while anyone holds it, it holds the library.
    std::atomic<ULONG> m_cRef{0};
};

// The library and the owner of its type infos. It starts with one reference, which belongs to its
// creator, and deletes itself in Release at zero; the private destructor keeps other code from
// doing so. Each type info in use adds one reference here, so zero means that neither the library
// nor one of its type infos is held.
class TypeLibObject final : public ITypeLib {
public:
    TypeLibObject(const TypeLibModel& model, std::shared_ptr<const void> pKeepAlive)
        : m_pKeepAlive(std::move(pKeepAlive)), m_model(model) {}

    const TypeLibModel& Model() const { return m_model; }
    // A type's position here has to equal its position in the model, because the resolved
    // HREFTYPEs are such positions. CreateTypeLibFromModel adds the types in model order before
    // the caller receives the library.
    void AddType(std::unique_ptr<TypeInfoObject> pType) { m_types.push_back(std::move(pType)); }
    TypeInfoObject* TypeAt(std::size_t index) const {
        return index < m_types.size() ? m_types[index].get() : nullptr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ITypeLib) {
            *ppvObject = static_cast<ITypeLib*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count comes from the decrement itself: reading m_cRef again could see another
        // thread's change, and after the delete it would read freed memory.
        const ULONG cRef = --m_cRef;
        if (cRef == 0) delete this;
        return cRef;
    }

    UINT STDMETHODCALLTYPE GetTypeInfoCount() override { return static_cast<UINT>(m_types.size()); }

    // The reference taken on the type info also pins the library, so the caller may release the
    // ITypeLib and go on using the result.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override {
        if (ppTInfo == nullptr) return E_INVALIDARG;
        *ppTInfo = TypeAt(index);
        if (*ppTInfo == nullptr) return TYPE_E_ELEMENTNOTFOUND;
        (*ppTInfo)->AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND* pTKind) override {
        if (pTKind == nullptr) return E_INVALIDARG;
        const TypeInfoObject* pType = TypeAt(index);
        if (pType == nullptr) return TYPE_E_ELEMENTNOTFOUND;
        *pTKind = pType->Model().kind;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) override {
        if (ppTInfo == nullptr) return E_INVALIDARG;
        *ppTInfo = nullptr;
        for (const auto& pType : m_types) {
            if (pType->Model().guid == guid) {
                *ppTInfo = pType.get();
                pType->AddRef();
                return S_OK;
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR** ppTLibAttr) override {
        if (ppTLibAttr == nullptr) return E_INVALIDARG;
        *ppTLibAttr = new (std::nothrow) TLIBATTR{};
        if (*ppTLibAttr == nullptr) return E_OUTOFMEMORY;
        TLIBATTR& attr = **ppTLibAttr;
        attr.guid = m_model.libid;
        attr.lcid = m_model.lcid;
        attr.syskind = SYS_WIN64;
        attr.wMajorVerNum = m_model.wMajorVerNum;
        attr.wMinorVerNum = m_model.wMinorVerNum;
        attr.wLibFlags = m_model.wLibFlags;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** ppTComp) override {
        if (ppTComp != nullptr) *ppTComp = nullptr;
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                               DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override {
        // Index -1 asks about the library itself. Other negative indices are turned away below
        // before the cast could make huge positions of them.
        if (index == -1) {
            return FillDocumentation(m_model.name, m_model.helpString, m_model.dwHelpContext,
                                     m_model.helpFile, pBstrName, pBstrDocString, pdwHelpContext,
                                     pBstrHelpFile);
        }
        const TypeInfoObject* pType = index < 0 ? nullptr : TypeAt(static_cast<std::size_t>(index));
        if (pType == nullptr) return TYPE_E_ELEMENTNOTFOUND;
        const TypeModel& type = pType->Model();
        return FillDocumentation(type.name, type.helpString, type.dwHelpContext, m_model.helpFile, pBstrName,
                                 pBstrDocString, pdwHelpContext, pBstrHelpFile);
    }

    // The types are searched in order and the first match wins; the hash is ignored. A name found
    // nowhere is no error: the call returns S_OK with *pfName FALSE. On a match the caller's
    // buffer is rewritten, so it must be writable.
    HRESULT STDMETHODCALLTYPE IsName(LPOLESTR szNameBuf, ULONG /*lHashVal*/, BOOL* pfName) override {
        if (szNameBuf == nullptr || pfName == nullptr) return E_INVALIDARG;
        *pfName = FALSE;
        for (const auto& pType : m_types) {
            MEMBERID memid = MEMBERID_NIL;
            if (const std::u16string_view* pName = FindNameIn(pType->Model(), szNameBuf, memid)) {
                CopyCase(*pName, szNameBuf);
                *pfName = TRUE;
                return S_OK;
            }
        }
        return S_OK;
    }

    // pcFound is input and output: the room in both arrays on entry, the number of matches on
    // return. A type contributes at most one match, so with room for 2 and a name three types
    // share, the first two come back, each with a reference the caller must release. No match
    // gives S_OK and a count of 0.
    HRESULT STDMETHODCALLTYPE FindName(LPOLESTR szNameBuf, ULONG /*lHashVal*/, ITypeInfo** ppTInfo,
                                       MEMBERID* rgMemId, USHORT* pcFound) override {
        if (szNameBuf == nullptr || ppTInfo == nullptr || rgMemId == nullptr || pcFound == nullptr) {
            return E_INVALIDARG;
        }
        USHORT cFound = 0;
        for (const auto& pType : m_types) {
            if (cFound == *pcFound) break;
            MEMBERID memid = MEMBERID_NIL;
            if (const std::u16string_view* pName = FindNameIn(pType->Model(), szNameBuf, memid)) {
                // Only the first match sets the spelling. The search goes on with the changed
                // buffer, which still finds the same names because the comparison is case-blind.
                if (cFound == 0) CopyCase(*pName, szNameBuf);
                ppTInfo[cFound] = pType.get();
                pType->AddRef();
                rgMemId[cFound] = memid;
                ++cFound;
            }
        }
        *pcFound = cFound;
        return S_OK;
    }

    void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR* pTLibAttr) override { delete pTLibAttr; }

private:
    ~TypeLibObject() = default;

    // The type's own name (memid MEMBERID_NIL) or the first of its functions by that name.
    static const std::u16string_view* FindNameIn(const TypeModel& type, const OLECHAR* pszName,
                                                 MEMBERID& memid) {
        // The type's own name is tried before its functions, so a function with the same name as
        // its type is not reported. A property's get and put share a DISPID, so taking the first
        // of them loses nothing.
        const std::u16string_view name = ViewOf(pszName);
        if (NamesEqualCaseBlind(type.name, name)) {
            memid = MEMBERID_NIL;
            return &type.name;
        }
        for (const TypeFunction& function : type.functions) {
            if (NamesEqualCaseBlind(function.name, name)) {
                memid = function.dispid;
                return &function.name;
            }
        }
        return nullptr;
    }

    // The caller's buffer receives the name as the library spells it; case-blind equal names
    // have the same length, so it fits.
    static void CopyCase(std::u16string_view name, LPOLESTR szNameBuf) {
        // The terminating zero is not written; with the length unchanged, the one already in the
        // buffer stays in the right place.
        for (std::size_t i = 0; i < name.size(); ++i) szNameBuf[i] = name[i];
    }

    // What keeps the model's memory there (a module's file); declared first, so it goes last.
    const std::shared_ptr<const void> m_pKeepAlive;
    const TypeLibModel& m_model;
    std::vector<std::unique_ptr<TypeInfoObject>> m_types;
    std::atomic<ULONG> m_cRef{1};
};

HRESULT TypeInfoObject::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
        *ppvObject = static_cast<ITypeInfo*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// Only the step from 0 to 1 takes a reference on the library: three holders of one type info cost
// the library one reference, not three.
ULONG TypeInfoObject::AddRef() {
    const ULONG cRef = ++m_cRef;
    if (cRef == 1) m_lib.AddRef();
    return cRef;
}

ULONG TypeInfoObject::Release() {
    const ULONG cRef = --m_cRef;
    // The library's last reference may go here, and this object with it.
    if (cRef == 0) m_lib.Release();
    // The local copy is returned because m_cRef may no longer exist at this point.
    return cRef;
}

HRESULT TypeInfoObject::GetTypeAttr(TYPEATTR** ppTypeAttr) {
    if (ppTypeAttr == nullptr) return E_INVALIDARG;
    *ppTypeAttr = new (std::nothrow) TYPEATTR{};
    if (*ppTypeAttr == nullptr) return E_OUTOFMEMORY;
    TYPEATTR& attr = **ppTypeAttr;
    const bool bDispatch = m_type.kind == TKIND_DISPATCH;
    attr.guid = m_type.guid;
    attr.lcid = m_lib.Model().lcid;
    attr.memidConstructor = MEMBERID_NIL;
    attr.memidDestructor = MEMBERID_NIL;
    attr.lpstrSchema = nullptr;
    attr.cbSizeInstance = sizeof(void*);
    attr.typekind = m_type.kind;
    // The casts to WORD here and for cImplTypes lose nothing, since FunctionsServable and
    // ResolveModel refuse a type with more than 65535 of either.
    attr.cFuncs = static_cast<WORD>(m_type.functions.size());
    attr.cVars = 0;
    attr.cImplTypes = static_cast<WORD>(m_implRefs.size());
    // A dispinterface's table is IDispatch's seven entries.
    attr.cbSizeVft = bDispatch ? static_cast<WORD>(7 * sizeof(void*)) : 0;
    attr.cbAlignment = alignof(void*);
    // Every dispinterface is reachable through IDispatch, whether or not the model says so.
    attr.wTypeFlags = static_cast<WORD>(m_type.wTypeFlags | (bDispatch ? TYPEFLAG_FDISPATCHABLE : 0));
    attr.wMajorVerNum = m_type.wMajorVerNum;
    attr.wMinorVerNum = m_type.wMinorVerNum;
    attr.tdescAlias.vt = VT_EMPTY;
    return S_OK;
}

HRESULT TypeInfoObject::GetTypeComp(ITypeComp** ppTComp) {
    if (ppTComp != nullptr) *ppTComp = nullptr;
    return E_NOTIMPL;
}

// index is the function's position in the model, not its DISPID, so a property's get and put are
// two separate entries. The record must go back through ReleaseFuncDesc, which frees it as one
// malloc block.
HRESULT TypeInfoObject::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) {
    if (ppFuncDesc == nullptr) return E_INVALIDARG;
    *ppFuncDesc = nullptr;
    if (index >= m_type.functions.size()) return TYPE_E_ELEMENTNOTFOUND;
    *ppFuncDesc = NewFuncDesc(m_type.functions[index]);
    return *ppFuncDesc != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The model describes no variables, and GetTypeAttr says so with cVars 0, so every index is out of
// range.
HRESULT TypeInfoObject::GetVarDesc(UINT /*index*/, VARDESC** ppVarDesc) {
    if (ppVarDesc == nullptr) return E_INVALIDARG;
    *ppVarDesc = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfoObject::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) {
    if (rgBstrNames == nullptr || pcNames == nullptr) return E_INVALIDARG;
    *pcNames = 0;
    const TypeFunction* pFunction = FindFunctionByDispid(m_type, memid);
    if (pFunction == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    // The function's own name comes first, then its parameters, cut to the room the caller gave. A
    // function with two parameters has three names; with cMaxNames 2 it yields its name and that
    // of the first parameter.
    const std::size_t cNames = std::min<std::size_t>(cMaxNames, pFunction->params.size() + 1);
    for (std::size_t i = 0; i < cNames; ++i) {
        rgBstrNames[i] = AllocBstr(i == 0 ? pFunction->name : pFunction->params[i - 1].name);
        if (rgBstrNames[i] == nullptr) {
            // Strings already made are freed and their slots cleared; slot i is null from the
            // failed allocation. *pcNames still reads 0, so the caller has nothing to free.
            for (std::size_t j = 0; j < i; ++j) {
                SysFreeString(rgBstrNames[j]);
                rgBstrNames[j] = nullptr;
            }
            return E_OUTOFMEMORY;
        }
    }
    *pcNames = static_cast<UINT>(cNames);
    return S_OK;
}

HRESULT TypeInfoObject::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) {
    if (pRefType == nullptr) return E_INVALIDARG;
    if (index >= m_implRefs.size()) return TYPE_E_ELEMENTNOTFOUND;
    *pRefType = m_implRefs[index];
    return S_OK;
}

HRESULT TypeInfoObject::GetImplTypeFlags(UINT index, INT* pImplTypeFlags) {
    if (pImplTypeFlags == nullptr) return E_INVALIDARG;
    // ResolveModel adds one reference per entry of implTypes, in order, so this one check covers
    // the index into both vectors.
    if (index >= m_implRefs.size()) return TYPE_E_ELEMENTNOTFOUND;
    *pImplTypeFlags = m_type.implTypes[index].implTypeFlags;
    return S_OK;
}

HRESULT TypeInfoObject::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) {
    return GetIDsOfNamesFromModel(m_type, rgszNames, cNames, pMemId);
}

HRESULT TypeInfoObject::Invoke(void* /*pvInstance*/, MEMBERID /*memid*/, WORD /*wFlags*/,
                               DISPPARAMS* /*pDispParams*/, VARIANT* /*pVarResult*/,
                               EXCEPINFO* /*pExcepInfo*/, UINT* /*puArgErr*/) {
    return E_NOTIMPL;
}

HRESULT TypeInfoObject::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                         DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
    const std::u16string_view helpFile = m_lib.Model().helpFile;
    // MEMBERID_NIL asks about the type itself, other values are DISPIDs. The help file is the
    // library's in both cases.
    if (memid == MEMBERID_NIL) {
        return FillDocumentation(m_type.name, m_type.helpString, m_type.dwHelpContext, helpFile, pBstrName,
                                 pBstrDocString, pdwHelpContext, pBstrHelpFile);
    }
    const TypeFunction* pFunction = FindFunctionByDispid(m_type, memid);
    if (pFunction == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    return FillDocumentation(pFunction->name, pFunction->helpString, pFunction->dwHelpContext, helpFile,
                             pBstrName, pBstrDocString, pdwHelpContext, pBstrHelpFile);
}

HRESULT TypeInfoObject::GetDllEntry(MEMBERID /*memid*/, INVOKEKIND /*invKind*/, BSTR* pBstrDllName,
                                    BSTR* pBstrName, WORD* pwOrdinal) {
    if (pBstrDllName != nullptr) *pBstrDllName = nullptr;
    if (pBstrName != nullptr) *pBstrName = nullptr;
    if (pwOrdinal != nullptr) *pwOrdinal = 0;
    return E_NOTIMPL;
}

// An HREFTYPE is simply a type's index in the library, so 0 is a valid reference, and TypeAt turns
// one past the end into null. The result carries a reference for the caller.
HRESULT TypeInfoObject::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr) return E_INVALIDARG;
    *ppTInfo = m_lib.TypeAt(hRefType);
    if (*ppTInfo == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    (*ppTInfo)->AddRef();
    return S_OK;
}

HRESULT TypeInfoObject::AddressOfMember(MEMBERID /*memid*/, INVOKEKIND /*invKind*/, void** ppv) {
    if (ppv != nullptr) *ppv = nullptr;
    return E_NOTIMPL;
}

HRESULT TypeInfoObject::CreateInstance(IUnknown* /*pUnkOuter*/, REFIID /*riid*/, void** ppvObj) {
    if (ppvObj != nullptr) *ppvObj = nullptr;
    return E_NOTIMPL;
}

HRESULT TypeInfoObject::GetMops(MEMBERID /*memid*/, BSTR* pBstrMops) {
    if (pBstrMops != nullptr) *pBstrMops = nullptr;
    return E_NOTIMPL;
}

HRESULT TypeInfoObject::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) {
    if (ppTLib != nullptr) {
        *ppTLib = &m_lib;
        m_lib.AddRef();
    }
    if (pIndex != nullptr) *pIndex = m_nIndex;
    return S_OK;
}

void TypeInfoObject::ReleaseTypeAttr(TYPEATTR* pTypeAttr) {
    delete pTypeAttr;
}

void TypeInfoObject::ReleaseFuncDesc(FUNCDESC* pFuncDesc) {
    // The block's records are all trivial; freeing the block ends them.
    std::free(pFuncDesc);
}

void TypeInfoObject::ReleaseVarDesc(VARDESC* /*pVarDesc*/) {
    // No VARDESC is ever handed out.
}

// The library index of the type named `name`, or -1.
int FindTypeIndex(const TypeLibModel& model, std::u16string_view name) {
    for (std::size_t i = 0; i < model.types.size(); ++i) {
        if (NamesEqualCaseBlind(model.types[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// Checks what the function records and the lookups later take for granted. Each function is
// compared with those before it, so the cost grows with the square of their number, but it is paid
// once, when the library is created.
bool FunctionsServable(const TypeModel& type) {
    if (type.functions.size() > std::numeric_limits<WORD>::max()) return false;
    for (std::size_t i = 0; i < type.functions.size(); ++i) {
        const TypeFunction& function = type.functions[i];
        if (function.params.size() > static_cast<std::size_t>(std::numeric_limits<SHORT>::max()))
            return false;
        // A default value would need a PARAMDESCEX the model cannot give.
        for (const TypeParam& param : function.params) {
            if ((param.wParamFlags & PARAMFLAG_FHASDEFAULT) != 0) return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const TypeFunction& earlier = type.functions[j];
            // A property's get and put share one DISPID and one name; anything else would make
            // a lookup by DISPID or by name ambiguous.
            if (earlier.dispid == function.dispid && earlier.invkind == function.invkind) return false;
            // Refuses a pair that shares only one of name and DISPID. A get "Value" and a put
            // "value", both with DISPID 1, give true on both sides and pass; another "Value" with
            // DISPID 2 gives true against false, and the model is turned down.
            if (NamesEqualCaseBlind(earlier.name, function.name) != (earlier.dispid == function.dispid)) {
                return false;
            }
        }
    }
    return true;
}

// The HREFTYPEs of each type's implemented types, or false when the model cannot be served.
bool ResolveModel(const TypeLibModel& model, std::vector<std::vector<HREFTYPE>>& implRefs) {
    if (model.types.size() > static_cast<std::size_t>(std::numeric_limits<INT>::max())) return false;
    for (std::size_t i = 0; i < model.types.size(); ++i) {
        const TypeModel& type = model.types[i];
        // FindTypeIndex returns the first match, so a type led to an index other than its own has
        // a namesake before it. With "Grid" at 0 and "GRID" at 1, looking up the second gives 0.
        if (FindTypeIndex(model, type.name) != static_cast<int>(i)) return false;
        std::vector<HREFTYPE> refs;
        if (type.kind == TKIND_DISPATCH) {
            if (!type.implTypes.empty() || !FunctionsServable(type)) return false;
        } else if (type.kind == TKIND_COCLASS) {
            if (!type.functions.empty() || type.implTypes.size() > std::numeric_limits<WORD>::max())
                return false;
            for (const TypeImplType& impl : type.implTypes) {
                const int nRef = FindTypeIndex(model, impl.typeName);
                if (nRef < 0 || model.types[static_cast<std::size_t>(nRef)].kind != TKIND_DISPATCH)
                    return false;
                refs.push_back(static_cast<HREFTYPE>(nRef));
            }
        } else {
            return false;
        }
        // Every type gets an entry, an empty one for a dispinterface, so that implRefs[i] belongs
        // to model.types[i].
        implRefs.push_back(std::move(refs));
    }
    return true;
}

}  // namespace

HRESULT CreateTypeLibFromModel(const TypeLibModel& model, ITypeLib** ppTypeLib) {
    return CreateTypeLibFromModel(model, ppTypeLib, nullptr);
}

HRESULT CreateTypeLibFromModel(const TypeLibModel& model, ITypeLib** ppTypeLib,
                               std::shared_ptr<const void> pKeepAlive) {
    if (ppTypeLib == nullptr) return E_POINTER;
    *ppTypeLib = nullptr;
    try {
        std::vector<std::vector<HREFTYPE>> implRefs;
        if (!ResolveModel(model, implRefs)) return E_INVALIDARG;
        // The deleter calls Release because the destructor is private. If an allocation in the
        // loop throws, the library's single reference goes here, and the types added so far and
        // the hold on the model's memory go with it.
        std::unique_ptr<TypeLibObject, void (*)(TypeLibObject*)> pLib(
            new TypeLibObject(model, std::move(pKeepAlive)), [](TypeLibObject* p) { p->Release(); });
        for (std::size_t i = 0; i < model.types.size(); ++i) {
            pLib->AddType(std::make_unique<TypeInfoObject>(*pLib, static_cast<UINT>(i), model.types[i],
                                                           std::move(implRefs[i])));
        }
        *ppTypeLib = pLib.release();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Comparing lengths first is valid because folding never changes the number of units. CopyCase
// depends on this rule when it writes into the caller's buffer.
bool NamesEqualCaseBlind(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

const TypeFunction* FindFunctionByDispid(const TypeModel& type, DISPID dispid) {
    for (const TypeFunction& function : type.functions) {
        if (function.dispid == dispid) return &function;
    }
    return nullptr;
}

const TypeFunction* FindFunctionByName(const TypeModel& type, std::u16string_view name) {
    for (const TypeFunction& function : type.functions) {
        if (NamesEqualCaseBlind(function.name, name)) return &function;
    }
    return nullptr;
}

int FindParamByName(const TypeFunction& function, std::u16string_view name) {
    for (std::size_t i = 0; i < function.params.size(); ++i) {
        if (NamesEqualCaseBlind(function.params[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

HRESULT GetIDsOfNamesFromModel(const TypeModel& type, const LPOLESTR* rgszNames, UINT cNames,
                               DISPID* rgDispId) {
    if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_INVALIDARG;
    // The first name decides the function, and the others are looked up among its parameters only:
    // {"Move", "y"} for Move(x, y) gives Move's DISPID and 1.
    const TypeFunction* pFunction =
        rgszNames[0] != nullptr ? FindFunctionByName(type, rgszNames[0]) : nullptr;
    if (pFunction == nullptr) {
        for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    rgDispId[0] = pFunction->dispid;
    HRESULT hr = S_OK;
    // An unknown parameter does not stop the loop, so one call shows the caller every name that
    // failed. A null entry counts as unknown.
    for (UINT i = 1; i < cNames; ++i) {
        const int nParam = rgszNames[i] != nullptr ? FindParamByName(*pFunction, rgszNames[i]) : -1;
        // Positions start at 0 and DISPID_UNKNOWN is -1, so the two cannot be confused.
        rgDispId[i] = nParam >= 0 ? nParam : DISPID_UNKNOWN;
        if (nParam < 0) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

}  // namespace zplat
