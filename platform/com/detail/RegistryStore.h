// The per-user class registry's store: a tree of keys like HKEY_CLASSES_ROOT
// ("CLSID\{...}\InprocServer32"), each with named text values ("" is the key's default value),
// kept in an SQLite database. Internal to the run-time and registration; programs read the
// registry through RegistryAccess.h, which also holds LastRegistryError.
//   - Key paths separate their names with "\"; a name is never empty. Keys and value names are
//     found without regard to ASCII case and keep the case they were first written in.
//   - Every call returns an HRESULT: S_OK, S_FALSE where it says so, E_INVALIDARG for a malformed
//     key path or name, E_UNEXPECTED on a store that is not open, E_OUTOFMEMORY,
//     REGDB_E_READREGDB when reading (or opening) fails and REGDB_E_WRITEREGDB when writing fails.
//     LastRegistryError() tells why, e.g. that another connection holds the database locked.
//   - A write that cannot finish (a full disk, the process's file-size limit) is a failure of the
//     call like any other: SIGXFSZ is blocked on the calling thread while a call runs, and the
//     signal such a write raised is taken away before the call returns, so it ends no process.
//   - A call that writes several rows writes all or none of them. A caller groups several calls in
//     a RegistryTransaction so that a failure halfway leaves nothing behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ComBase.h"
#include "platform/com/RegistryAccess.h"

struct sqlite3;

namespace zplat {

// One connection to the registry database. Open creates the file, its folders (mode 0700) and
// the schema when they do not exist yet, and refuses a file that is not a registry; a file is
// never changed before it is known to be one. A store is used by one thread at a time.
class RegistryStore final {
public:
    RegistryStore() = default;
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The file of RegistryPath(), or the one given; opening again closes the earlier file first.
    HRESULT Open();
    HRESULT Open(const std::string& path);
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }

    // Creates key and its missing parents; S_FALSE when it existed.
    HRESULT CreateKey(std::string_view key);
    // Sets a value, creating key and its parents as needed.
    HRESULT SetValue(std::string_view key, std::string_view name, std::string_view text);
    // The value, or nothing when the key or the value does not exist.
    HRESULT GetValue(std::string_view key, std::string_view name, std::optional<std::string>& text);
    // "" is the root, which always exists.
    HRESULT KeyExists(std::string_view key, bool& exists);
    // The names of key's direct subkeys, ordered without regard to case; S_FALSE (and no names)
    // when key does not exist. "" lists the top-level keys.
    HRESULT EnumSubKeys(std::string_view key, std::vector<std::string>& names);
    // S_FALSE when there was nothing to delete.
    HRESULT DeleteValue(std::string_view key, std::string_view name);
    // Deletes key, its values and every key below it with their values.
    HRESULT DeleteTree(std::string_view key);

private:
    friend class RegistryTransaction;
    class WriteScope;
    enum class Access { Read, Write };

    void Close();
    HRESULT CheckSchema();
    HRESULT Failed(int rc, Access access, const char* pszWhat);
    HRESULT Refuse(RegistryFailure failure, Access access, const std::string& text);
    HRESULT Usable(Access access);
    HRESULT FindKey(std::string_view key, std::optional<std::string>& storedPath);
    HRESULT EnsureKey(std::string_view key, std::string& storedPath, bool& bCreated);
    // One level of transaction: BEGIN IMMEDIATE at the outermost level, a savepoint inside it.
    HRESULT BeginLevel();
    HRESULT CommitLevel();
    void RollbackLevel();

    sqlite3* m_db = nullptr;
    std::string m_path;
    int m_nDepth = 0;        // open transaction levels: the outermost BEGIN and its savepoints
    bool m_bBroken = false;  // the database undid the outermost transaction after a failure
};

// Groups registry calls: all of them take effect at Commit, none when the transaction ends
// without it (or Commit fails). Transactions nest: one begun while another is open on the same
// thread and file joins it as a savepoint, whose changes become part of the outer transaction.
class RegistryTransaction final {
public:
    RegistryTransaction() = default;
    ~RegistryTransaction();  // rolls back unless committed
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    // Joins this thread's innermost open transaction on the file of RegistryPath(), or opens that
    // file and begins there, taking the write lock at once (so it waits for, or fails against, a
    // writer elsewhere right here rather than at its first write).
    HRESULT Begin();
    // Begins on an open store: a savepoint when the store is already in a transaction.
    HRESULT Begin(RegistryStore& store);

    RegistryStore& Store() { return *m_pStore; }

    // Makes the changes part of the enclosing transaction, or durable for the outermost one. On
    // failure everything of this transaction is rolled back and the result is a failure.
    HRESULT Commit();
    // Undoes this transaction's changes now; nothing happens when it is not open.
    void Rollback();

private:
    friend HRESULT ReadRegistryValue(std::string_view key, std::string_view name,
                                     std::optional<std::string>& text);

    HRESULT Start(RegistryStore& store);
    void End();

    RegistryStore m_ownStore;  // used when no transaction of this thread was open on the file
    RegistryStore* m_pStore = &m_ownStore;
    RegistryTransaction* m_pOuter = nullptr;  // the thread's transaction open before this one
    bool m_bOpen = false;
};

}  // namespace zplat
