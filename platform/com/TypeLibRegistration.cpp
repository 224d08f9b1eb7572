/*
 * Implements the automation calls that load, register, unregister and find type libraries on top
 * of the registry store. Registering first reads the library's facts, then writes them in one
 * transaction: the file path goes under TypeLib by LIBID, version, locale and system, and each
 * dispatch interface gets an Interface key that points back to the library. Finding a library
 * walks the same keys, choosing a version and then a locale. Loading opens the module and builds
 * the library over the model in its resources. The calls that change the registry reach Commit
 * only when the steps before it have succeeded.
 */
#include "platform/com/TypeLibRegistration.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/com/GuidText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/RegistryPath.h"
#include "platform/com/Resources.h"
#include "platform/com/TypeLibObject.h"
#include "platform/com/detail/RegistryStore.h"

namespace {

using zplat::RegistryStore;

// The automation marshaller, which every dispatch interface names as its proxy.
constexpr char kAutomationProxy[] = "{00020420-0000-0000-C000-000000000046}";
// The one resource LoadTypeLibFromFile looks for; a module without it cannot be loaded as a type
// library.
constexpr UINT kTypeLibResourceId = 1;

// File paths are UTF-8 on this system and UTF-16 at the automation calls.
std::string Utf8FromOle(LPCOLESTR psz) {
    std::string text;
    for (; *psz != 0; ++psz) {
        char32_t c = *psz;
        // A high surrogate counts only with a low one behind it. Reading psz[1] stays within the
        // string, as psz[0] is not its terminator. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600, and the extra step passes over the second half.
        if (c >= 0xD800 && c <= 0xDBFF && psz[1] >= 0xDC00 && psz[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (psz[1] - 0xDC00);
            ++psz;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate names no character
        }
        // The size of the code point decides the number of bytes: 0x20AC takes the third branch
        // and becomes E2 82 AC, 0x1F600 the fourth and becomes F0 9F 98 80.
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Bytes that are not UTF-8 become U+FFFD.
std::u16string OleFromUtf8(std::string_view text) {
    std::u16string ole;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence's length. Zero marks a byte that cannot
        // start one: a stray continuation byte, or 0xF8 and above.
        const std::size_t nLength = lead < 0x80           ? 1
                                    : (lead >> 5) == 0x6  ? 2
                                    : (lead >> 4) == 0xE  ? 3
                                    : (lead >> 3) == 0x1E ? 4
                                                          : 0;
        char32_t c = nLength == 1   ? lead
                     : nLength == 2 ? (lead & 0x1F)
                     : nLength == 3 ? (lead & 0x0F)
                                    : (lead & 0x07);
        // The length test keeps the loop below from reading past the end when the text breaks off
        // inside a sequence.
        bool bValid = nLength != 0 && i + nLength <= text.size();
        for (std::size_t k = 1; bValid && k < nLength; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            bValid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // Turns away overlong forms, surrogates and values past the end of Unicode. C0 80 decodes
        // to 0, which is below 0x80, the least value two bytes may carry.
        bValid = bValid && c >= kLeast[nLength] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        // Only one byte is skipped, so decoding resumes at the next possible lead byte and a good
        // character after a broken sequence is not lost. C0 80 yields two U+FFFD.
        if (!bValid) {
            ole += u'\uFFFD';
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            ole += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            ole += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            ole += static_cast<char16_t>(c);
        }
        i += nLength;
    }
    return ole;
}

// Writes no leading zeros: 0x409 gives "409". The loop body runs once even for 0, so the neutral
// locale becomes "0" and not an empty key name.
std::string Hex(DWORD dwValue) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[dwValue & 0xF]);
        dwValue >>= 4;
    } while (dwValue != 0);
    return text;
}

// 1 to 8 hexadecimal digits, of either case.
bool ParseHex(std::string_view text, DWORD& dwValue) {
    // Eight digits fill a DWORD exactly, so the length limit rules out overflow. After a bad digit
    // dwValue holds a partial number, and only the return value counts.
    if (text.empty() || text.size() > 8) return false;
    dwValue = 0;
    for (const char c : text) {
        const int nDigit = c >= '0' && c <= '9'   ? c - '0'
                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (nDigit < 0) return false;
        dwValue = (dwValue << 4) | static_cast<DWORD>(nDigit);
    }
    return true;
}

struct Version {
    WORD wMajor = 0;
    WORD wMinor = 0;
};

std::string VersionName(WORD wMajor, WORD wMinor) {
    return Hex(wMajor) + "." + Hex(wMinor);
}

// Both parts are hexadecimal: "1.a" is major 1, minor 10. A second dot would land in the minor
// part and fail there as a digit. version is written only on success.
bool ParseVersion(std::string_view text, Version& version) {
    const std::size_t nDot = text.find('.');
    DWORD dwMajor = 0;
    DWORD dwMinor = 0;
    if (nDot == std::string_view::npos || !ParseHex(text.substr(0, nDot), dwMajor) ||
        !ParseHex(text.substr(nDot + 1), dwMinor) || dwMajor > 0xFFFF || dwMinor > 0xFFFF) {
        return false;
    }
    version = {static_cast<WORD>(dwMajor), static_cast<WORD>(dwMinor)};
    return true;
}

// Gives the name of the subkey below a locale that holds the file path. Null stands for an unknown
// system, which the callers turn into E_INVALIDARG.
const char* SysKindName(SYSKIND syskind) {
    switch (syskind) {
        case SYS_WIN16:
            return "win16";
        case SYS_WIN32:
            return "win32";
        case SYS_MAC:
            return "mac";
        case SYS_WIN64:
            return "win64";
    }
    return nullptr;
}

std::string LibraryKey(REFGUID libid) {
    return "TypeLib\\" + zplat::GuidToString(libid);
}

// The locales of a version key: its subkeys named by a hexadecimal number (FLAGS and HELPDIR are
// not).
HRESULT Locales(RegistryStore& store, const std::string& strVersionKey, std::vector<DWORD>& locales) {
    std::vector<std::string> names;
    const HRESULT hr = store.EnumSubKeys(strVersionKey, names);
    if (FAILED(hr)) return hr;
    for (const std::string& strName : names) {
        DWORD dwLocale = 0;
        // FLAGS fails at its L and HELPDIR at its H, so a name that parses as a number is what
        // marks a locale.
        if (ParseHex(strName, dwLocale)) locales.push_back(dwLocale);
    }
    return S_OK;
}

// Removes every Interface\{iid} whose TypeLib names the library (and that version, unless
// pstrVersion is null).
HRESULT RemoveInterfaces(RegistryStore& store, REFGUID libid, const std::string* pstrVersion) {
    // All names are gathered before the loop, so deleting keys inside it does not disturb the
    // listing.
    std::vector<std::string> names;
    HRESULT hr = store.EnumSubKeys("Interface", names);
    if (FAILED(hr)) return hr;
    for (const std::string& strName : names) {
        const std::string strKey = "Interface\\" + strName;
        std::optional<std::string> library;
        std::optional<std::string> version;
        if (FAILED(hr = store.GetValue(strKey + "\\TypeLib", "", library))) return hr;
        if (FAILED(hr = store.GetValue(strKey + "\\TypeLib", "Version", version))) return hr;
        GUID named{};
        if (!library || !zplat::GuidFromString(*library, named) || !(named == libid)) continue;
        Version registered;
        Version wanted;
        // With a version given, an interface goes only if its own Version value parses to the same
        // numbers; one without a readable version stays. Comparing numbers and not text lets
        // "01.0" match "1.0".
        if (pstrVersion != nullptr &&
            !(version && ParseVersion(*version, registered) && ParseVersion(*pstrVersion, wanted) &&
              registered.wMajor == wanted.wMajor && registered.wMinor == wanted.wMinor)) {
            continue;
        }
        if (FAILED(hr = store.DeleteTree(strKey))) return hr;
    }
    return S_OK;
}

// A failure of the store, as the automation calls report it.
HRESULT RegistryResult(HRESULT hr) {
    return hr == E_OUTOFMEMORY ? E_OUTOFMEMORY : TYPE_E_REGISTRYACCESS;
}

HRESULT LoadTypeLibFromFile(const std::string& strPath, ITypeLib** pptlib) {
    HMODULE hModule = LoadLibraryA(strPath.c_str());
    if (hModule == nullptr) return TYPE_E_CANTLOADLIBRARY;
    // The library keeps the module loaded: its model is the module's static data. Giving the
    // module back is the platform's code, never the module's own.
    std::shared_ptr<const void> pHold(static_cast<const void*>(hModule), [](const void* p) {
        FreeLibrary(static_cast<HMODULE>(const_cast<void*>(p)));
    });
    const auto* pModel =
        static_cast<const zplat::TypeLibModel*>(zplat::TypeLibResource(hModule, kTypeLibResourceId));
    // pHold already owns the module here, so a module without the resource is given back on the
    // way out.
    if (pModel == nullptr) return TYPE_E_CANTLOADLIBRARY;
    return zplat::CreateTypeLibFromModel(*pModel, pptlib, std::move(pHold));
}

// The locale itself, else its primary language (neutral sublanguage), else the neutral locale,
// else the lowest one registered.
std::optional<DWORD> ChooseLocale(const std::vector<DWORD>& locales, LCID lcid) {
    // For 0x409 the candidates are 0x409, 0x9 and 0, as the mask keeps the ten bits of the primary
    // language. With only 0x407 and 0x40C registered none of them fits, and the lowest, 0x407, is
    // taken.
    for (const DWORD dwWanted : {static_cast<DWORD>(lcid), static_cast<DWORD>(lcid & 0x3FF), DWORD{0}}) {
        if (std::find(locales.begin(), locales.end(), dwWanted) != locales.end()) return dwWanted;
    }
    if (locales.empty()) return std::nullopt;
    return *std::min_element(locales.begin(), locales.end());
}

// The path QueryPathOfRegTypeLib describes, read without making a registry that is not there.
HRESULT FindRegisteredPath(REFGUID libid, WORD wVerMajor, WORD wVerMinor, LCID lcid, std::string& strPath) {
    const std::optional<std::string> registryFile = zplat::RegistryPath();
    // This form of exists reports through error and does not throw; a registry file that cannot be
    // examined counts as one that is not there.
    std::error_code error;
    if (!registryFile || !std::filesystem::exists(*registryFile, error)) return TYPE_E_LIBNOTREGISTERED;
    RegistryStore store;
    HRESULT hr = store.Open(*registryFile);
    if (FAILED(hr)) return RegistryResult(hr);

    const std::string strLibrary = LibraryKey(libid);
    std::vector<std::string> versionNames;
    if (FAILED(hr = store.EnumSubKeys(strLibrary, versionNames))) return RegistryResult(hr);
    std::optional<std::string> chosenVersion;
    WORD wChosenMinor = 0;
    // The major version must match, the minor must be at least the one asked for, and the highest
    // minor wins. Asked for 1.2 with 1.1, 1.3, 1.a and 2.0 registered, the loop settles on 1.a.
    for (const std::string& strName : versionNames) {
        Version version;
        if (!ParseVersion(strName, version) || version.wMajor != wVerMajor || version.wMinor < wVerMinor)
            continue;
        if (!chosenVersion || version.wMinor > wChosenMinor) {
            // The key's own spelling is kept for the lookups below, since a name rebuilt from the
            // numbers could differ from it, as "1.0" does from "01.0".
            chosenVersion = strName;
            wChosenMinor = version.wMinor;
        }
    }
    if (!chosenVersion) return TYPE_E_LIBNOTREGISTERED;

    const std::string strVersionKey = strLibrary + "\\" + *chosenVersion;
    std::vector<DWORD> locales;
    if (FAILED(hr = Locales(store, strVersionKey, locales))) return RegistryResult(hr);
    const std::optional<DWORD> chosenLocale = ChooseLocale(locales, lcid);
    if (!chosenLocale) return TYPE_E_LIBNOTREGISTERED;

    std::optional<std::string> path;
    // Only the win64 entry is read. It is the one RegisterTypeLib writes for a library made by
    // CreateTypeLibFromModel, whose attributes state SYS_WIN64.
    if (FAILED(hr = store.GetValue(strVersionKey + "\\" + Hex(*chosenLocale) + "\\win64", "", path))) {
        return RegistryResult(hr);
    }
    if (!path || path->empty()) return TYPE_E_LIBNOTREGISTERED;
    strPath = *path;
    return S_OK;
}

// Reads what registration writes of a library: its attributes, help string and dispatch
// interfaces.
struct LibraryFacts {
    // Everything is copied out of the library, so nothing here points into it or has to be
    // released.
    TLIBATTR attr{};
    std::string strHelpString;
    struct Interface {
        GUID iid;
        std::string strName;
    };
    std::vector<Interface> interfaces;
};

// The BSTR stays the caller's to free. Null, which stands for an absent help string, becomes empty
// text.
std::string TextOf(BSTR bstr) {
    return bstr != nullptr ? Utf8FromOle(bstr) : std::string();
}

HRESULT ReadLibrary(ITypeLib* ptlib, LibraryFacts& facts) {
    TLIBATTR* pAttr = nullptr;
    HRESULT hr = ptlib->GetLibAttr(&pAttr);
    // A success code with a null record is refused too, since ptlib may be anyone's implementation
    // of ITypeLib.
    if (FAILED(hr) || pAttr == nullptr) return FAILED(hr) ? hr : E_UNEXPECTED;
    facts.attr = *pAttr;
    ptlib->ReleaseTLibAttr(pAttr);

    BSTR bstrHelp = nullptr;
    // The help string is optional: if the call fails, the facts keep an empty one and reading goes
    // on.
    if (SUCCEEDED(ptlib->GetDocumentation(-1, nullptr, &bstrHelp, nullptr, nullptr))) {
        facts.strHelpString = TextOf(bstrHelp);
        SysFreeString(bstrHelp);
    }
    const UINT nTypes = ptlib->GetTypeInfoCount();
    for (UINT i = 0; i < nTypes; ++i) {
        TYPEKIND kind{};
        // A type whose kind cannot be read is passed over like a coclass. From here on a failure
        // ends the whole reading.
        if (FAILED(ptlib->GetTypeInfoType(i, &kind)) || kind != TKIND_DISPATCH) continue;
        ITypeInfo* pInfo = nullptr;
        if (FAILED(hr = ptlib->GetTypeInfo(i, &pInfo)) || pInfo == nullptr)
            return FAILED(hr) ? hr : E_UNEXPECTED;
        TYPEATTR* pTypeAttr = nullptr;
        BSTR bstrName = nullptr;
        hr = pInfo->GetTypeAttr(&pTypeAttr);
        if (SUCCEEDED(hr)) {
            // Copied first, because the record is gone once ReleaseTypeAttr has run.
            const GUID iid = pTypeAttr->guid;
            pInfo->ReleaseTypeAttr(pTypeAttr);
            hr = pInfo->GetDocumentation(MEMBERID_NIL, &bstrName, nullptr, nullptr, nullptr);
            if (SUCCEEDED(hr)) facts.interfaces.push_back({iid, TextOf(bstrName)});
            SysFreeString(bstrName);
        }
        // Released before hr is looked at, so success and failure both give the reference back.
        pInfo->Release();
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// The module's file, absolute; false for the program or a handle without a file.
bool ModuleFile(HINSTANCE hInstance, std::filesystem::path& path) {
    if (hInstance == nullptr) return false;
    char szPath[PATH_MAX];
    const DWORD cch = GetModuleFileNameA(hInstance, szPath, sizeof(szPath));
    // A result that fills the buffer means the path was cut short, so it is refused like an
    // outright failure.
    if (cch == 0 || cch >= sizeof(szPath)) return false;
    std::error_code error;
    path = std::filesystem::absolute(szPath, error);
    if (error) path = szPath;
    return true;
}

}  // namespace

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) {
    if (pptlib == nullptr) return E_INVALIDARG;
    *pptlib = nullptr;
    if (szFile == nullptr || *szFile == 0) return E_INVALIDARG;
    try {
        return LoadTypeLibFromFile(Utf8FromOle(szFile), pptlib);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The library is read in full before the transaction opens, so one that cannot describe itself
// leaves the registry alone. The path is stored as given, neither checked nor made absolute.
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    if (ptlib == nullptr || szFullPath == nullptr || *szFullPath == 0) return E_INVALIDARG;
    try {
        LibraryFacts facts;
        HRESULT hr = ReadLibrary(ptlib, facts);
        if (FAILED(hr)) return hr;
        const char* pszSysKind = SysKindName(facts.attr.syskind);
        if (pszSysKind == nullptr) return E_INVALIDARG;
        const std::string strLibId = zplat::GuidToString(facts.attr.guid);
        const std::string strVersion = VersionName(facts.attr.wMajorVerNum, facts.attr.wMinorVerNum);
        const std::string strVersionKey = LibraryKey(facts.attr.guid) + "\\" + strVersion;

        zplat::RegistryTransaction transaction;
        if (FAILED(hr = transaction.Begin())) return RegistryResult(hr);
        RegistryStore& store = transaction.Store();
        // Once a write has failed, hr stays failed and later calls do nothing, so the whole
        // sequence needs a single check before Commit. For version 1.0 and locale 0 the path lands
        // in the subkey 1.0\0\win64 of the library's key.
        const auto set = [&store, &hr](const std::string& strKey, std::string_view name,
                                       std::string_view text) {
            if (SUCCEEDED(hr)) hr = store.SetValue(strKey, name, text);
        };
        set(strVersionKey, "", facts.strHelpString);
        set(strVersionKey + "\\" + Hex(facts.attr.lcid) + "\\" + pszSysKind, "", Utf8FromOle(szFullPath));
        set(strVersionKey + "\\FLAGS", "", std::to_string(facts.attr.wLibFlags));
        set(strVersionKey + "\\HELPDIR", "", szHelpDir != nullptr ? Utf8FromOle(szHelpDir) : std::string());
        // These keys are named by IID alone, so a later version of the library with the same
        // interface takes the entry over. The Version value lets RemoveInterfaces tell which
        // version it belongs to.
        for (const LibraryFacts::Interface& entry : facts.interfaces) {
            const std::string strKey = "Interface\\" + zplat::GuidToString(entry.iid);
            set(strKey, "", entry.strName);
            set(strKey + "\\ProxyStubClsid32", "", kAutomationProxy);
            set(strKey + "\\TypeLib", "", strLibId);
            set(strKey + "\\TypeLib", "Version", strVersion);
        }
        if (SUCCEEDED(hr)) hr = transaction.Commit();
        return FAILED(hr) ? RegistryResult(hr) : S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Removes one system's entry and then works upwards, dropping a level only when it has nothing
// left to serve: the locale, the version with its interfaces, the library. Removing locale 409
// while 407 remains keeps the version key and the interfaces.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind) {
    const char* pszSysKind = SysKindName(syskind);
    if (pszSysKind == nullptr) return E_INVALIDARG;
    try {
        const std::string strLibrary = LibraryKey(libID);
        const std::string strVersion = VersionName(wVerMajor, wVerMinor);
        const std::string strVersionKey = strLibrary + "\\" + strVersion;
        const std::string strLocaleKey = strVersionKey + "\\" + Hex(lcid);

        zplat::RegistryTransaction transaction;
        HRESULT hr = transaction.Begin();
        if (FAILED(hr)) return RegistryResult(hr);
        RegistryStore& store = transaction.Store();
        bool bRegistered = false;
        // Asked first so that a library that is not registered gives TYPE_E_LIBNOTREGISTERED and
        // not a silent success.
        if (FAILED(hr = store.KeyExists(strLocaleKey + "\\" + pszSysKind, bRegistered)))
            return RegistryResult(hr);
        if (!bRegistered) return TYPE_E_LIBNOTREGISTERED;

        std::vector<std::string> left;
        std::vector<DWORD> locales;
        if (FAILED(hr = store.DeleteTree(strLocaleKey + "\\" + pszSysKind)) ||
            FAILED(hr = store.EnumSubKeys(strLocaleKey, left))) {
            return RegistryResult(hr);
        }
        if (left.empty() && FAILED(hr = store.DeleteTree(strLocaleKey))) return RegistryResult(hr);
        if (FAILED(hr = Locales(store, strVersionKey, locales))) return RegistryResult(hr);
        // Locales are counted here and not subkeys, because FLAGS and HELPDIR are subkeys too and
        // would keep the version alive for good.
        if (locales.empty()) {
            if (FAILED(hr = RemoveInterfaces(store, libID, &strVersion)) ||
                FAILED(hr = store.DeleteTree(strVersionKey))) {
                return RegistryResult(hr);
            }
        }
        // Emptied so that names listed from the locale key cannot be taken for remaining versions.
        left.clear();
        if (FAILED(hr = store.EnumSubKeys(strLibrary, left))) return RegistryResult(hr);
        if (left.empty() && FAILED(hr = store.DeleteTree(strLibrary))) return RegistryResult(hr);
        hr = transaction.Commit();
        return FAILED(hr) ? RegistryResult(hr) : S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Only the registry is consulted; the file itself is not opened. On success the caller owns the
// BSTR.
HRESULT QueryPathOfRegTypeLib(REFGUID guid, USHORT wMaj, USHORT wMin, LCID lcid, BSTR* lpbstrPathName) {
    if (lpbstrPathName == nullptr) return E_INVALIDARG;
    *lpbstrPathName = nullptr;
    try {
        std::string strPath;
        const HRESULT hr = FindRegisteredPath(guid, wMaj, wMin, lcid, strPath);
        if (FAILED(hr)) return hr;
        const std::u16string path = OleFromUtf8(strPath);
        *lpbstrPathName = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
        return *lpbstrPathName != nullptr ? S_OK : E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib) {
    if (pptlib == nullptr) return E_INVALIDARG;
    *pptlib = nullptr;
    try {
        std::string strPath;
        const HRESULT hr = FindRegisteredPath(rguid, wVerMajor, wVerMinor, lcid, strPath);
        if (FAILED(hr)) return hr;
        // The stored path is already UTF-8, so it goes to the loader directly, without the
        // conversion LoadTypeLib makes.
        return LoadTypeLibFromFile(strPath, pptlib);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCSTR pszFileName, LPCSTR pszHelpDir) {
    try {
        std::filesystem::path modulePath;
        if (!ModuleFile(hInstance, modulePath)) return FALSE;
        // A file name is taken relative to the module's directory, and an absolute one replaces
        // that directory, as the path operator defines. Without a name the module itself is
        // expected to carry the library.
        const std::filesystem::path libraryPath =
            pszFileName != nullptr ? modulePath.parent_path() / pszFileName : modulePath;
        const std::u16string library = OleFromUtf8(libraryPath.string());
        const std::u16string helpDir =
            OleFromUtf8(pszHelpDir != nullptr ? std::string(pszHelpDir) : modulePath.parent_path().string());
        ITypeLib* ptlib = nullptr;
        if (FAILED(LoadTypeLib(library.c_str(), &ptlib)) || ptlib == nullptr) return FALSE;
        // A library other than the one named would register under a LIBID nobody asked for.
        TLIBATTR* pAttr = nullptr;
        bool bNamed = false;
        if (SUCCEEDED(ptlib->GetLibAttr(&pAttr)) && pAttr != nullptr) {
            // bNamed stays false when the attributes cannot be read, so in that case nothing is
            // registered.
            bNamed = pAttr->guid == tlid;
            ptlib->ReleaseTLibAttr(pAttr);
        }
        const HRESULT hr = bNamed ? RegisterTypeLib(ptlib, library.c_str(), helpDir.c_str()) : E_INVALIDARG;
        ptlib->Release();
        return SUCCEEDED(hr) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

// Unlike UnRegisterTypeLib, this ignores version and locale and does not ask whether the library
// was registered. Commit is reached only when both removals have succeeded.
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD /*wVerMajor*/, WORD /*wVerMinor*/, LCID /*lcid*/) {
    try {
        zplat::RegistryTransaction transaction;
        if (FAILED(transaction.Begin())) return FALSE;
        RegistryStore& store = transaction.Store();
        // Every version, every locale, and the interfaces that name the library.
        if (FAILED(RemoveInterfaces(store, tlid, nullptr)) || FAILED(store.DeleteTree(LibraryKey(tlid)))) {
            return FALSE;
        }
        return SUCCEEDED(transaction.Commit()) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
