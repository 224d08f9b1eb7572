#include "platform/com/OleRegistration.h"

#include <climits>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/com/ClassKeys.h"
#include "platform/com/GuidText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/Resources.h"
#include "platform/com/detail/RegistryStore.h"

namespace {

using zplat::RegistryStore;

// The module's file as an absolute path, which every host of the machine can load.
bool ModulePath(HINSTANCE hInstance, std::string& strPath) {
    // A null handle names the program, which is no in-process server.
    if (hInstance == nullptr) return false;
    char szPath[PATH_MAX];
    const DWORD cch = GetModuleFileNameA(hInstance, szPath, sizeof(szPath));
    if (cch == 0 || cch >= sizeof(szPath)) return false;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(szPath, error);
    strPath = error ? std::string(szPath) : absolute.string();
    return true;
}

// The module's string, however long; false when it has none.
bool ModuleString(HINSTANCE hInstance, UINT nId, std::string& strText) {
    std::vector<char> buffer(256);
    for (;;) {
        const int cch = LoadStringA(hInstance, nId, buffer.data(), static_cast<int>(buffer.size()));
        if (cch <= 0) return false;
        // A string that filled the buffer may have been cut: read it again with more room.
        if (static_cast<std::size_t>(cch) + 1 < buffer.size() || buffer.size() >= 65536) {
            strText.assign(buffer.data(), static_cast<std::size_t>(cch));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A ProgID as COM defines one: at most 39 characters, letters, digits and periods (and
// underscores, which real ProgIDs carry), not starting with a digit, with at least one period.
// The period also keeps a ProgID from naming a top-level key of the registry (CLSID, TypeLib,
// Interface), which an unregistration would otherwise remove whole.
bool IsValidProgID(std::string_view progID) {
    if (progID.empty() || progID.size() > 39 || (progID.front() >= '0' && progID.front() <= '9'))
        return false;
    bool bPeriod = false;
    for (const char c : progID) {
        const bool bLetterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '.') {
            bPeriod = true;
        } else if (!bLetterOrDigit && c != '_') {
            return false;
        }
    }
    return bPeriod;
}

// Writes one key after another into one transaction and stops at the first failure, so that a
// registration reads as the list of its keys.
class KeyWriter {
public:
    explicit KeyWriter(RegistryStore& store) : m_store(store) {}

    void Set(const std::string& strKey, std::string_view name, std::string_view text) {
        if (m_bOk) m_bOk = SUCCEEDED(m_store.SetValue(strKey, name, text));
    }
    void Create(const std::string& strKey) {
        if (m_bOk) m_bOk = SUCCEEDED(m_store.CreateKey(strKey));
    }
    void Remove(const std::string& strKey) {
        if (m_bOk) m_bOk = SUCCEEDED(m_store.DeleteTree(strKey));
    }
    // The class's keys and its ProgIDs' keys: the one asked for and the one the class names,
    // when that one still names the class.
    void RemoveClass(REFCLSID clsid, LPCSTR lpszProgID) {
        const std::string strClass = zplat::ClassKey(clsid);
        std::optional<std::string> registeredProgID;
        if (m_bOk) m_bOk = SUCCEEDED(m_store.GetValue(strClass + "\\ProgID", "", registeredProgID));
        if (registeredProgID && IsValidProgID(*registeredProgID)) {
            std::optional<std::string> namedClass;
            GUID named{};
            if (m_bOk) m_bOk = SUCCEEDED(m_store.GetValue(*registeredProgID + "\\CLSID", "", namedClass));
            if (namedClass && zplat::GuidFromString(*namedClass, named) && named == clsid) {
                Remove(*registeredProgID);
            }
        }
        if (lpszProgID != nullptr) Remove(lpszProgID);
        Remove(strClass);
    }
    bool Ok() const { return m_bOk; }

private:
    RegistryStore& m_store;
    bool m_bOk = true;
};

// Runs the writes of one registration in a transaction of its own (a savepoint inside the
// caller's): all of them, or none.
template <class Writes>
BOOL InTransaction(Writes writes) {
    try {
        zplat::RegistryTransaction transaction;
        if (FAILED(transaction.Begin())) return FALSE;
        KeyWriter writer(transaction.Store());
        writes(writer);
        if (!writer.Ok()) return FALSE;
        return SUCCEEDED(transaction.Commit()) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

void WriteServer(KeyWriter& writer, REFCLSID clsid, const std::string& strModulePath, int nRegFlags) {
    const std::string strServer = zplat::InprocServerKey(clsid);
    writer.Set(strServer, "", strModulePath);
    if ((nRegFlags & afxRegApartmentThreading) != 0) writer.Set(strServer, "ThreadingModel", "Apartment");
}

void WriteProgID(KeyWriter& writer, REFCLSID clsid, const std::string& strClass, LPCSTR lpszProgID,
                 const std::string& strTypeName) {
    if (lpszProgID == nullptr) return;
    writer.Set(strClass + "\\ProgID", "", lpszProgID);
    writer.Set(lpszProgID, "", strTypeName);
    writer.Set(std::string(lpszProgID) + "\\CLSID", "", zplat::GuidToString(clsid));
}

// A server class from this module: what the class had before goes, then its type name, its
// server, what writeMore adds (given the class key and the module's path) and its ProgID, when
// there is one; all in one transaction.
template <class More>
BOOL WriteServerClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR lpszProgID, const std::string& strTypeName,
                      int nRegFlags, More writeMore) {
    std::string strPath;
    if (!ModulePath(hInstance, strPath)) return FALSE;
    const std::string strClass = zplat::ClassKey(clsid);
    return InTransaction([&](KeyWriter& writer) {
        writer.RemoveClass(clsid, lpszProgID);
        writer.Set(strClass, "", strTypeName);
        WriteServer(writer, clsid, strPath, nRegFlags);
        writeMore(writer, strClass, strPath);
        WriteProgID(writer, clsid, strClass, lpszProgID, strTypeName);
    });
}

}  // namespace

BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR lpszProgID, UINT idTypeName,
                                UINT idBitmap, int nRegFlags, DWORD dwMiscStatus, REFGUID tlid,
                                WORD wVerMajor, WORD wVerMinor) {
    if (lpszProgID != nullptr && !IsValidProgID(lpszProgID)) return FALSE;
    try {
        std::string strTypeName;
        if (!ModuleString(hInstance, idTypeName, strTypeName)) return FALSE;
        return WriteServerClass(
            hInstance, clsid, lpszProgID, strTypeName, nRegFlags,
            [&](KeyWriter& writer, const std::string& strClass, const std::string& strPath) {
                writer.Create(strClass + "\\Control");
                writer.Set(strClass + "\\MiscStatus", "", "0");
                writer.Set(strClass + "\\MiscStatus\\1", "", std::to_string(dwMiscStatus));
                writer.Set(strClass + "\\ToolboxBitmap32", "", strPath + ", " + std::to_string(idBitmap));
                writer.Set(strClass + "\\TypeLib", "", zplat::GuidToString(tlid));
                writer.Set(strClass + "\\Version", "",
                           std::to_string(wVerMajor) + "." + std::to_string(wVerMinor));
            });
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName, int nRegFlags) {
    try {
        std::string strTypeName;
        if (!ModuleString(hInstance, idTypeName, strTypeName)) return FALSE;
        return WriteServerClass(hInstance, clsid, nullptr, strTypeName, nRegFlags,
                                [](KeyWriter&, const std::string&, const std::string&) {});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCSTR lpszProgID) {
    if (lpszProgID != nullptr && !IsValidProgID(lpszProgID)) return FALSE;
    return InTransaction([&](KeyWriter& writer) { writer.RemoveClass(clsid, lpszProgID); });
}

namespace zplat {

BOOL RegisterServerClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR lpszProgID, LPCSTR lpszTypeName,
                         int nRegFlags) {
    if (lpszProgID != nullptr && !IsValidProgID(lpszProgID)) return FALSE;
    try {
        return WriteServerClass(hInstance, clsid, lpszProgID, lpszTypeName != nullptr ? lpszTypeName : "",
                                nRegFlags, [](KeyWriter&, const std::string&, const std::string&) {});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

}  // namespace zplat
