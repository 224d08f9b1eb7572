// The table of class objects the process registered itself. One lock guards it; it is never held
// while a class object is called (AddRef excepted), so a class object may register, look up or
// revoke from inside its own methods, its destructor included.
#include "platform/com/detail/ClassObjectTable.h"

#include <mutex>
#include <vector>

#include "platform/com/ComRuntime.h"

namespace {

constexpr DWORD kKnownFlags =
    REGCLS_MULTIPLEUSE | REGCLS_MULTI_SEPARATE | REGCLS_SUSPENDED | REGCLS_SURROGATE;
constexpr DWORD kContexts =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

struct Registration {
    CLSID clsid;
    IUnknown* pUnk;
    DWORD dwContexts;  // those a lookup may name to find it
    bool bSingleUse;
    bool bHidden;  // a single-use registration that was handed out
    DWORD dwCookie;
};

struct Table {
    std::mutex lock;
    std::vector<Registration> entries;
    DWORD dwLastCookie = 0;
};

Table& TheTable() {
    static auto* pTable = new Table;  // outlives every static of the process, and its objects
    return *pTable;
}

// A multiple-use class of a local server serves the process itself as well.
DWORD ContextsOf(DWORD dwClsContext, DWORD flags) {
    DWORD dwContexts = dwClsContext & kContexts;
    if ((flags & REGCLS_MULTIPLEUSE) != 0 && (dwContexts & CLSCTX_LOCAL_SERVER) != 0)
        dwContexts |= CLSCTX_INPROC_SERVER;
    return dwContexts;
}

bool CookieInUse(const Table& table, DWORD dwCookie) {
    for (const Registration& entry : table.entries)
        if (entry.dwCookie == dwCookie) return true;
    return false;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              DWORD* lpdwRegister) {
    if (lpdwRegister != nullptr) *lpdwRegister = 0;
    if (pUnk == nullptr || lpdwRegister == nullptr || (flags & ~kKnownFlags) != 0) return E_INVALIDARG;
    const DWORD dwContexts = ContextsOf(dwClsContext, flags);
    if (dwContexts == 0) return E_INVALIDARG;
    Table& table = TheTable();
    try {
        std::lock_guard<std::mutex> guard(table.lock);
        for (const Registration& entry : table.entries)
            if (!entry.bHidden && entry.clsid == rclsid && (entry.dwContexts & dwContexts) != 0)
                return CO_E_OBJISREG;
        // Cookies are never 0, and one still in use is never handed out again.
        do {
            ++table.dwLastCookie;
        } while (table.dwLastCookie == 0 || CookieInUse(table, table.dwLastCookie));
        const bool bSingleUse = (flags & (REGCLS_MULTIPLEUSE | REGCLS_MULTI_SEPARATE)) == 0;
        table.entries.push_back({rclsid, pUnk, dwContexts, bSingleUse, false, table.dwLastCookie});
        pUnk->AddRef();
        *lpdwRegister = table.dwLastCookie;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD dwRegister) {
    Table& table = TheTable();
    IUnknown* pUnk = nullptr;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        for (auto it = table.entries.begin(); it != table.entries.end(); ++it) {
            if (it->dwCookie != dwRegister) continue;
            pUnk = it->pUnk;
            table.entries.erase(it);
            break;
        }
    }
    if (pUnk == nullptr) return CO_E_OBJNOTREG;
    pUnk->Release();
    return S_OK;
}

namespace zplat::detail {

IUnknown* TakeRegisteredClassObject(REFCLSID rclsid, DWORD dwClsContext) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    for (Registration& entry : table.entries) {
        if (entry.bHidden || entry.clsid != rclsid || (entry.dwContexts & dwClsContext) == 0) continue;
        if (entry.bSingleUse) entry.bHidden = true;
        entry.pUnk->AddRef();
        return entry.pUnk;
    }
    return nullptr;
}

}  // namespace zplat::detail
