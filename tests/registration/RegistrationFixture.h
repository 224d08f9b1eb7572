// The built module registered into a fresh registry: ZARN_REGISTRY names a file of a new
// temporary folder (busy timeout 0, so a lock fails a call at once), the module's error log goes
// to the same folder, and the module is loaded by its path as a registration tool loads it. A raw
// connection to the registry file stands for another process: it locks the file, or installs
// triggers that refuse writes under a chosen top-level key.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/com/ComBase.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ModuleLoading.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registration_test {

using SelfRegistration = HRESULT (*)();
using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);

// A module loaded by path for the lifetime of the object.
class LoadedModule {
public:
    explicit LoadedModule(const std::string& strPath) : m_hModule(LoadLibraryA(strPath.c_str())) {
        EXPECT_NE(m_hModule, nullptr) << zplat::LastLoadError();
    }
    ~LoadedModule() {
        if (m_hModule != nullptr) FreeLibrary(m_hModule);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    HMODULE Handle() const { return m_hModule; }
    template <class Function>
    Function Export(const char* pszName) const {
        FARPROC pfn = m_hModule != nullptr ? GetProcAddress(m_hModule, pszName) : nullptr;
        EXPECT_NE(pfn, nullptr) << pszName;
        return reinterpret_cast<Function>(pfn);
    }
    // The self-registration and unloading entry points: E_UNEXPECTED when the module lacks one.
    HRESULT Call(const char* pszName) const {
        const auto pfn = Export<SelfRegistration>(pszName);
        return pfn != nullptr ? pfn() : E_UNEXPECTED;
    }
    HRESULT Register() const { return Call("DllRegisterServer"); }
    HRESULT Unregister() const { return Call("DllUnregisterServer"); }
    HRESULT CanUnloadNow() const { return Call("DllCanUnloadNow"); }
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const {
        const auto pfn = Export<GetClassObjectFn>("DllGetClassObject");
        return pfn != nullptr ? pfn(clsid, riid, ppv) : E_UNEXPECTED;
    }

private:
    HMODULE m_hModule;
};

// Every key and value of a registry file as text rows, in order: what another process would find.
inline std::vector<std::string> RegistryRows(const registry_test::fs::path& file) {
    std::vector<std::string> rows;
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(file.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* pStmt = nullptr;
        const char* pszSql =
            "SELECT 'key ' || path FROM keys UNION ALL "
            "SELECT 'value ' || key || ' [' || name || '] = ' || data FROM key_values";
        if (sqlite3_prepare_v2(pDb, pszSql, -1, &pStmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(pStmt) == SQLITE_ROW) {
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0)));
            }
        }
        sqlite3_finalize(pStmt);
    }
    sqlite3_close_v2(pDb);
    std::sort(rows.begin(), rows.end());
    return rows;
}

inline std::vector<std::string> Sorted(std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// SQL that makes the registry refuse every write and delete under a top-level key ("TypeLib",
// "CLSID"), as a database of another process could.
inline std::string RefuseWritesUnder(const std::string& strTop) {
    std::string strSql;
    const std::string strPattern = "'" + strTop + "\\%'";
    for (const char* pszTable : {"keys", "key_values"}) {
        const std::string strColumn = std::string(pszTable) == "keys" ? "path" : "key";
        for (const char* pszEvent : {"INSERT", "DELETE"}) {
            const std::string strRow = std::string(pszEvent) == "INSERT" ? "NEW." : "OLD.";
            strSql += "CREATE TRIGGER refuse_" + std::string(pszEvent) + "_" + pszTable + " BEFORE " +
                      pszEvent + " ON " + pszTable + " WHEN " + strRow + strColumn + " LIKE " + strPattern +
                      " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;";
        }
    }
    return strSql;
}

class RegistrationTest : public registry_test::RegistryTest {
protected:
    // Set before any module of the test loads: its start opens the log.
    RegistrationTest() { m_logSetting.Set((folder / "ZARN_ErrorHandling.log").c_str()); }
    void TearDown() override { CoFreeUnusedLibraries(); }

    // Makes the registry file (empty) so that a raw connection can add to its schema.
    void MakeRegistry() {
        zplat::RegistryStore store;
        ASSERT_EQ(S_OK, store.Open());
    }
    std::vector<std::string> Rows() { return RegistryRows(registryFile); }

private:
    registry_test::ScopedSetting m_logSetting{"ZARN_ERROR_LOG", nullptr};
};

}  // namespace registration_test
