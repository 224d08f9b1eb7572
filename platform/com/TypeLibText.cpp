/*
 * Turns a loaded type library into IDL text by walking it through ITypeLib and ITypeInfo.
 * TypeLibAsIdl writes the library's attributes, then passes each type info it obtains to
 * AppendType, which writes the header and body and hands functions to MethodText and a coclass's
 * interfaces to AppendImplTypes. Attributes are collected as a list of strings and joined at the
 * end, so an absent one leaves no stray comma. Strings, descriptors and references obtained on the
 * way sit in small owner classes that return them when their scope ends; the library's own
 * attribute block is the exception and is released by hand. A failed call costs only its own part
 * of the text, and no error reaches the caller.
 */
#include "platform/com/TypeLibText.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Bstr.h"

namespace zplat {
namespace {

// Owners of what the interfaces hand out, so every early return gives it back.
template <class T>
class Held {
public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (m_p != nullptr) m_p->Release();
    }
    // Overwrites the pointer without releasing what it held, so pass it to one successful call per
    // object.
    T** Out() { return &m_p; }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Owns one BSTR. A null string is valid and reads as empty, so a call that leaves the
// out-parameter untouched needs no special handling.
class HeldBstr {
public:
    HeldBstr() = default;
    HeldBstr(const HeldBstr&) = delete;
    HeldBstr& operator=(const HeldBstr&) = delete;
    // Nulls the source, so the string is freed once.
    HeldBstr(HeldBstr&& other) noexcept : m_bstr(other.m_bstr) { other.m_bstr = nullptr; }
    ~HeldBstr() { SysFreeString(m_bstr); }
    BSTR* Out() { return &m_bstr; }
    // Takes the length from the BSTR's own count, not from a terminator, so embedded null
    // characters stay in the view. The view is valid only while this object lives.
    std::u16string_view View() const { return {m_bstr, SysStringLen(m_bstr)}; }
    bool Empty() const { return SysStringLen(m_bstr) == 0; }

private:
    BSTR m_bstr = nullptr;
};

// Pairs GetTypeAttr with ReleaseTypeAttr. The type info is borrowed without AddRef, so it must
// outlive this object; test the object before dereferencing it, since a failed call leaves it
// null.
class HeldTypeAttr {
public:
    explicit HeldTypeAttr(ITypeInfo* pInfo) : m_pInfo(pInfo) {
        if (FAILED(m_pInfo->GetTypeAttr(&m_pAttr))) m_pAttr = nullptr;
    }
    HeldTypeAttr(const HeldTypeAttr&) = delete;
    HeldTypeAttr& operator=(const HeldTypeAttr&) = delete;
    ~HeldTypeAttr() {
        if (m_pAttr != nullptr) m_pInfo->ReleaseTypeAttr(m_pAttr);
    }
    const TYPEATTR* operator->() const { return m_pAttr; }
    const TYPEATTR& operator*() const { return *m_pAttr; }
    explicit operator bool() const { return m_pAttr != nullptr; }

private:
    ITypeInfo* m_pInfo;
    TYPEATTR* m_pAttr = nullptr;
};

// Does the same for one function description, by its index in the type. The same two rules hold:
// the type info must outlive it, and a failed fetch tests false.
class HeldFuncDesc {
public:
    HeldFuncDesc(ITypeInfo* pInfo, UINT index) : m_pInfo(pInfo) {
        if (FAILED(m_pInfo->GetFuncDesc(index, &m_pDesc))) m_pDesc = nullptr;
    }
    HeldFuncDesc(const HeldFuncDesc&) = delete;
    HeldFuncDesc& operator=(const HeldFuncDesc&) = delete;
    ~HeldFuncDesc() {
        if (m_pDesc != nullptr) m_pInfo->ReleaseFuncDesc(m_pDesc);
    }
    const FUNCDESC* operator->() const { return m_pDesc; }
    const FUNCDESC& operator*() const { return *m_pDesc; }
    explicit operator bool() const { return m_pDesc != nullptr; }

private:
    ITypeInfo* m_pInfo;
    FUNCDESC* m_pDesc = nullptr;
};

// Converts UTF-16 to UTF-8 one code point at a time. Malformed input does not fail: each unpaired
// surrogate becomes U+FFFD and the conversion goes on.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bound on i + 1 comes before the look at the next unit, so a high half at the very
        // end falls through to the replacement branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins the two halves and steps over the second, which the loop would otherwise take
            // for a lone one. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as
            // F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate half
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A string literal of IDL: quotes and backslashes escaped, control characters as \xHH.
std::string Quoted(std::u16string_view text) {
    std::string out = "\"";
    // Works on the UTF-8 bytes. Those of a multi-byte character are 0x80 or above, so none can be
    // mistaken for a quote, a backslash or a control character, and they pass through unchanged.
    for (const char c : Utf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The cast matters where char is signed: bytes from 0x80 up would be negative and
            // count as control characters. A line feed comes out as \x0A.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The uuid() form: upper-case hex groups 8-4-4-4-12, no braces.
std::string UuidText(const GUID& guid) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return buf;
}

// nDigits is a minimum width padded with zeros, not a limit: 0x409 with 4 digits gives 0x0409, and
// a longer value keeps all its digits. The widest DWORD takes 11 bytes with the prefix and
// terminator.
std::string HexText(DWORD value, int nDigits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", nDigits, value);
    return buf;
}

// Decimal, unlike the hexadecimal version in the registry's key names: minor version 10 is
// "version(1.10)" here and "1.a" there.
std::string VersionText(WORD wMajor, WORD wMinor) {
    return "version(" + std::to_string(wMajor) + "." + std::to_string(wMinor) + ")";
}

std::string Joined(const std::vector<std::string>& parts, const char* pszSeparator = ", ") {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += pszSeparator;
        out += part;
    }
    return out;
}

struct FlagName {
    unsigned nFlag;
    const char* pszName;
};

// Adds names in the order of the table, not of the bits, after whatever out already holds. A set
// bit without an entry is dropped silently, so a new flag shows only once it is listed.
void AppendFlags(unsigned nFlags, std::initializer_list<FlagName> names, std::vector<std::string>& out) {
    for (const FlagName& name : names) {
        if ((nFlags & name.nFlag) != 0) out.emplace_back(name.pszName);
    }
}

// The question mark stands for a failed call only; a call that succeeds without giving a name
// yields empty text.
std::string NameOf(ITypeInfo* pInfo) {
    HeldBstr name;
    if (FAILED(pInfo->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr))) return "?";
    return Utf8(name.View());
}

// Builds the type's text from the inside out by recursion. pInfo must be the type info the
// description came from, because a user-defined type is held as a reference that only that type
// info can resolve.
std::string TypeText(ITypeInfo* pInfo, const TYPEDESC& desc) {
    switch (desc.vt) {
        case VT_PTR:
            // Each pointer level adds one star after the inner text: VT_PTR to VT_PTR to VT_I4
            // gives "long**". VT_DISPATCH already carries a star in the table below, so a pointer
            // to it gives "IDispatch**".
            return desc.lptdesc != nullptr ? TypeText(pInfo, *desc.lptdesc) + "*" : "void*";
        case VT_SAFEARRAY:
            return "SAFEARRAY(" + (desc.lptdesc != nullptr ? TypeText(pInfo, *desc.lptdesc) : "?") + ")";
        case VT_USERDEFINED: {
            Held<ITypeInfo> pRef;
            if (FAILED(pInfo->GetRefTypeInfo(desc.hreftype, pRef.Out())) || !pRef) return "?";
            return NameOf(pRef.Get());
        }
        case VT_CARRAY:
            // Neither the element type nor the bounds are shown.
            return "CARRAY";
        default:
            break;
    }
    static constexpr struct {
        VARTYPE vt;
        const char* pszName;
    } kNames[] = {
        {VT_EMPTY, "void"},
        {VT_I2, "short"},
        {VT_I4, "long"},
        {VT_R4, "single"},
        {VT_R8, "double"},
        {VT_CY, "CURRENCY"},
        {VT_DATE, "DATE"},
        {VT_BSTR, "BSTR"},
        {VT_DISPATCH, "IDispatch*"},
        {VT_ERROR, "SCODE"},
        {VT_BOOL, "VARIANT_BOOL"},
        {VT_VARIANT, "VARIANT"},
        {VT_UNKNOWN, "IUnknown*"},
        {VT_DECIMAL, "DECIMAL"},
        {VT_I1, "char"},
        {VT_UI1, "unsigned char"},
        {VT_UI2, "unsigned short"},
        {VT_UI4, "unsigned long"},
        {VT_I8, "__int64"},
        {VT_UI8, "unsigned __int64"},
        {VT_INT, "int"},
        {VT_UINT, "unsigned int"},
        {VT_VOID, "void"},
        {VT_HRESULT, "HRESULT"},
        {VT_LPSTR, "LPSTR"},
        {VT_LPWSTR, "LPWSTR"},
    };
    // Matches the whole value, without masking off modifier bits, so VT_ARRAY with VT_I4 (0x2003)
    // finds no entry and prints as VARTYPE(8195).
    for (const auto& entry : kNames) {
        if (entry.vt == desc.vt) return entry.pszName;
    }
    return "VARTYPE(" + std::to_string(desc.vt) + ")";
}

// [id(..), prop.., helpstring(..), flags..] result Name(params);
std::string MethodText(ITypeInfo* pInfo, const FUNCDESC& desc) {
    // Small DISPIDs read best in decimal, the compiler-made ones (0x60020000) in hex.
    const bool bSmall = desc.memid > -0x10000 && desc.memid < 0x10000;
    // A DISPID of -4 prints as id(-4) and 0x60020000 as id(0x60020000). The cast shows a large
    // negative id as its 32-bit pattern: -0x10000 becomes 0xFFFF0000.
    std::vector<std::string> attrs{
        "id(" + (bSmall ? std::to_string(desc.memid) : HexText(static_cast<DWORD>(desc.memid), 8)) + ")"};
    // An ordinary method has no entry here, so the absence of a prop attribute marks it.
    AppendFlags(static_cast<unsigned>(desc.invkind),
                {{INVOKE_PROPERTYGET, "propget"},
                 {INVOKE_PROPERTYPUT, "propput"},
                 {INVOKE_PROPERTYPUTREF, "propputref"}},
                attrs);
    HeldBstr doc;
    DWORD dwContext = 0;
    if (SUCCEEDED(pInfo->GetDocumentation(desc.memid, nullptr, doc.Out(), &dwContext, nullptr))) {
        if (!doc.Empty()) attrs.push_back("helpstring(" + Quoted(doc.View()) + ")");
        if (dwContext != 0) attrs.push_back("helpcontext(" + HexText(dwContext, 8) + ")");
    }
    AppendFlags(desc.wFuncFlags,
                {{FUNCFLAG_FRESTRICTED, "restricted"},
                 {FUNCFLAG_FSOURCE, "source"},
                 {FUNCFLAG_FBINDABLE, "bindable"},
                 {FUNCFLAG_FREQUESTEDIT, "requestedit"},
                 {FUNCFLAG_FDISPLAYBIND, "displaybind"},
                 {FUNCFLAG_FDEFAULTBIND, "defaultbind"},
                 {FUNCFLAG_FHIDDEN, "hidden"},
                 {FUNCFLAG_FUSESGETLASTERROR, "usesgetlasterror"},
                 {FUNCFLAG_FDEFAULTCOLLELEM, "defaultcollelem"},
                 {FUNCFLAG_FUIDEFAULT, "uidefault"},
                 {FUNCFLAG_FNONBROWSABLE, "nonbrowsable"},
                 {FUNCFLAG_FREPLACEABLE, "replaceable"},
                 {FUNCFLAG_FIMMEDIATEBIND, "immediatebind"}},
                attrs);

    // The method's name, then its parameters' names; a name the type info does not give is made up.
    const UINT cParams = desc.cParams > 0 ? static_cast<UINT>(desc.cParams) : 0;
    // One slot more than the parameters, because GetNames puts the method's own name first.
    std::vector<BSTR> names(cParams + 1, nullptr);
    UINT cNames = 0;
    // On failure the count is forced to zero, so nothing in names is taken over and every name is
    // made up.
    if (FAILED(pInfo->GetNames(desc.memid, names.data(), cParams + 1, &cNames))) cNames = 0;
    std::vector<HeldBstr> held(cParams + 1);
    // Hands each string to an owner that frees it. The slots of held are still null, so writing
    // through Out loses nothing.
    for (UINT i = 0; i < cNames; ++i) *held[i].Out() = names[i];
    auto nameAt = [&](UINT i) {
        // Index 0 is the method and parameter i sits at i + 1, so invented names count from one:
        // an unnamed second parameter is "p2".
        return i < cNames ? Utf8(held[i].View()) : (i == 0 ? "Method" : "p" + std::to_string(i));
    };

    std::vector<std::string> params;
    for (UINT i = 0; i < cParams; ++i) {
        const ELEMDESC& elem = desc.lprgelemdescParam[i];
        std::vector<std::string> paramAttrs;
        AppendFlags(elem.paramdesc.wParamFlags,
                    {{PARAMFLAG_FIN, "in"},
                     {PARAMFLAG_FOUT, "out"},
                     {PARAMFLAG_FLCID, "lcid"},
                     {PARAMFLAG_FRETVAL, "retval"},
                     {PARAMFLAG_FOPT, "optional"}},
                    paramAttrs);
        std::string param = paramAttrs.empty() ? "" : "[" + Joined(paramAttrs) + "] ";
        // An unnamed second parameter that is a VT_PTR to VT_I4 with the in and out flags reads
        // "[in, out] long* p2". Without flags the brackets are left out too.
        params.push_back(param + TypeText(pInfo, elem.tdesc) + " " + nameAt(i + 1));
    }
    // A property getter with id 1 and no parameters reads, for example, "[id(1), propget] long
    // Count();".
    return "[" + Joined(attrs) + "] " + TypeText(pInfo, desc.elemdescFunc.tdesc) + " " + nameAt(0) + "(" +
           Joined(params) + ");";
}

const char* KindKeyword(TYPEKIND kind) {
    switch (kind) {
        case TKIND_ENUM:
            return "enum";
        case TKIND_RECORD:
            return "struct";
        case TKIND_MODULE:
            return "module";
        case TKIND_INTERFACE:
            return "interface";
        case TKIND_DISPATCH:
            return "dispinterface";
        case TKIND_COCLASS:
            return "coclass";
        case TKIND_ALIAS:
            return "typedef";
        case TKIND_UNION:
            return "union";
        default:
            return "type";
    }
}

std::string TypeAttributes(ITypeInfo* pInfo, const TYPEATTR& attr) {
    std::vector<std::string> attrs{"uuid(" + UuidText(attr.guid) + ")"};
    // Version 0.0 is treated as no version and left out.
    if (attr.wMajorVerNum != 0 || attr.wMinorVerNum != 0) {
        attrs.push_back(VersionText(attr.wMajorVerNum, attr.wMinorVerNum));
    }
    HeldBstr doc;
    DWORD dwContext = 0;
    if (SUCCEEDED(pInfo->GetDocumentation(MEMBERID_NIL, nullptr, doc.Out(), &dwContext, nullptr))) {
        if (!doc.Empty()) attrs.push_back("helpstring(" + Quoted(doc.View()) + ")");
        if (dwContext != 0) attrs.push_back("helpcontext(" + HexText(dwContext, 8) + ")");
    }
    // Tested apart from the table below because it reports a missing bit, and only a coclass can
    // be created at all.
    if (attr.typekind == TKIND_COCLASS && (attr.wTypeFlags & TYPEFLAG_FCANCREATE) == 0) {
        attrs.emplace_back("noncreatable");
    }
    // FCANCREATE shows as the absence of noncreatable; FDISPATCHABLE follows from the kind.
    AppendFlags(attr.wTypeFlags,
                {{TYPEFLAG_FAPPOBJECT, "appobject"},
                 {TYPEFLAG_FLICENSED, "licensed"},
                 {TYPEFLAG_FPREDECLID, "predeclid"},
                 {TYPEFLAG_FHIDDEN, "hidden"},
                 {TYPEFLAG_FCONTROL, "control"},
                 {TYPEFLAG_FDUAL, "dual"},
                 {TYPEFLAG_FNONEXTENSIBLE, "nonextensible"},
                 {TYPEFLAG_FOLEAUTOMATION, "oleautomation"},
                 {TYPEFLAG_FRESTRICTED, "restricted"},
                 {TYPEFLAG_FAGGREGATABLE, "aggregatable"},
                 {TYPEFLAG_FREPLACEABLE, "replaceable"},
                 {TYPEFLAG_FREVERSEBIND, "reversebind"},
                 {TYPEFLAG_FPROXY, "proxy"}},
                attrs);
    return "[" + Joined(attrs) + "]";
}

void AppendMethods(ITypeInfo* pInfo, const TYPEATTR& attr, const char* pszIndent, std::string& out) {
    for (UINT i = 0; i < attr.cFuncs; ++i) {
        // The description goes back to the type info at the end of each turn. One that cannot be
        // fetched is skipped, and the functions after it are still listed.
        HeldFuncDesc desc(pInfo, i);
        if (desc) out += pszIndent + MethodText(pInfo, *desc) + "\n";
    }
}

// Lists a coclass's interfaces. Each index gives a reference handle, which the coclass's own type
// info then resolves to the interface's type info; an entry that fails at either step is skipped.
void AppendImplTypes(ITypeInfo* pInfo, const TYPEATTR& attr, std::string& out) {
    for (UINT i = 0; i < attr.cImplTypes; ++i) {
        HREFTYPE href = 0;
        Held<ITypeInfo> pRef;
        if (FAILED(pInfo->GetRefTypeOfImplType(i, &href)) ||
            FAILED(pInfo->GetRefTypeInfo(href, pRef.Out())) || !pRef) {
            continue;
        }
        INT nFlags = 0;
        // An entry whose flags cannot be read is still listed, only without brackets.
        if (FAILED(pInfo->GetImplTypeFlags(i, &nFlags))) nFlags = 0;
        std::vector<std::string> flags;
        AppendFlags(static_cast<unsigned>(nFlags),
                    {{IMPLTYPEFLAG_FDEFAULT, "default"},
                     {IMPLTYPEFLAG_FSOURCE, "source"},
                     {IMPLTYPEFLAG_FRESTRICTED, "restricted"},
                     {IMPLTYPEFLAG_FDEFAULTVTABLE, "defaultvtable"}},
                    flags);
        // Declared after pRef, so it is destroyed first and returns its attributes while the
        // interface's type info is still referenced.
        HeldTypeAttr refAttr(pRef.Get());
        const char* pszKind = refAttr ? KindKeyword(refAttr->typekind) : "interface";
        out += "        ";
        if (!flags.empty()) out += "[" + Joined(flags) + "] ";
        // A default event interface reads "[default, source] dispinterface Name;".
        out += std::string(pszKind) + " " + NameOf(pRef.Get()) + ";\n";
    }
}

void AppendType(ITypeInfo* pInfo, std::string& out) {
    HeldTypeAttr attr(pInfo);
    // Checked before anything is written, so a type without attributes leaves no half-finished
    // block in the text.
    if (!attr) return;
    out += "    " + TypeAttributes(pInfo, *attr) + "\n";
    out += std::string("    ") + KindKeyword(attr->typekind) + " " + NameOf(pInfo) + "\n    {\n";
    if (attr->typekind == TKIND_DISPATCH) {
        // The properties heading stays empty: the type's variables are not read, and property
        // accessors appear under methods with their propget or propput attribute.
        out += "        properties:\n        methods:\n";
        AppendMethods(pInfo, *attr, "            ", out);
    } else if (attr->typekind == TKIND_COCLASS) {
        AppendImplTypes(pInfo, *attr, out);
    } else {
        // Every remaining kind lists its functions only, so one that has none prints an empty
        // body.
        AppendMethods(pInfo, *attr, "        ", out);
    }
    out += "    };\n";
}

}  // namespace

std::string TypeLibAsIdl(ITypeLib* pTypeLib) {
    if (pTypeLib == nullptr) return {};
    std::vector<std::string> attrs;
    TLIBATTR* pLibAttr = nullptr;
    if (SUCCEEDED(pTypeLib->GetLibAttr(&pLibAttr)) && pLibAttr != nullptr) {
        attrs.push_back("uuid(" + UuidText(pLibAttr->guid) + ")");
        attrs.push_back(VersionText(pLibAttr->wMajorVerNum, pLibAttr->wMinorVerNum));
        // The neutral locale 0 is left out; US English, 0x409, prints as lcid(0x0409).
        if (pLibAttr->lcid != 0) attrs.push_back("lcid(" + HexText(pLibAttr->lcid, 4) + ")");
    }
    HeldBstr name;
    HeldBstr doc;
    HeldBstr helpFile;
    DWORD dwContext = 0;
    // Index -1 asks for the documentation of the library itself, not of one of its types.
    if (FAILED(pTypeLib->GetDocumentation(-1, name.Out(), doc.Out(), &dwContext, helpFile.Out())))
        dwContext = 0;
    if (!doc.Empty()) attrs.push_back("helpstring(" + Quoted(doc.View()) + ")");
    if (!helpFile.Empty()) attrs.push_back("helpfile(" + Quoted(helpFile.View()) + ")");
    if (dwContext != 0) attrs.push_back("helpcontext(" + HexText(dwContext, 8) + ")");
    // The flags are added last so that they follow the help attributes, which is why the block is
    // held until here. Any return added between GetLibAttr and this release must give the block
    // back first.
    if (pLibAttr != nullptr) {
        AppendFlags(
            pLibAttr->wLibFlags,
            {{LIBFLAG_FRESTRICTED, "restricted"}, {LIBFLAG_FCONTROL, "control"}, {LIBFLAG_FHIDDEN, "hidden"}},
            attrs);
        pTypeLib->ReleaseTLibAttr(pLibAttr);
    }

    std::string out = "[" + Joined(attrs) + "]\nlibrary " + Utf8(name.View()) + "\n{\n";
    const UINT cTypes = pTypeLib->GetTypeInfoCount();
    for (UINT i = 0; i < cTypes; ++i) {
        Held<ITypeInfo> pInfo;
        // A type the library does not deliver is passed over, and the walk goes on with the next
        // index.
        if (FAILED(pTypeLib->GetTypeInfo(i, pInfo.Out())) || !pInfo) continue;
        if (i != 0) out += "\n";
        AppendType(pInfo.Get(), out);
    }
    return out + "};\n";
}

}  // namespace zplat
