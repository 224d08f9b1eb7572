#include "platform/com/detail/RegistryStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "platform/com/RegistryPath.h"
#include "platform/files/FileSizeSignalScope.h"

namespace zplat {
namespace {

// The schema. Keys are rows of their own, so a key without values exists; a key's path is
// stored in the case of each of its names as first written, and NOCASE makes every comparison
// (and the unique indexes) blind to ASCII case. registry_info marks the file as ours.
constexpr char kFormat[] = "zarn class registry";
// Has to agree with the 'schema_version' text in kCreateSchema, because CheckSchema tests a file
// it has just created in the same way as an old one.
constexpr int kSchemaVersion = 1;
constexpr char kCreateSchema[] =
    "CREATE TABLE registry_info(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "INSERT INTO registry_info(name, value) VALUES('format', 'zarn class registry'), ('schema_version', '1');"
    "CREATE TABLE keys(path TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, parent TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE);"
    "CREATE INDEX keys_by_parent ON keys(parent, name);"
    "CREATE TABLE key_values(key TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE,"
    " data TEXT NOT NULL, PRIMARY KEY(key, name));";

// Every savepoint has this one name: ROLLBACK TO and RELEASE act on the innermost of that name,
// and levels end in the reverse order of their beginning.
constexpr char kSavepoint[] = "SAVEPOINT zarn_level";
constexpr char kReleaseSavepoint[] = "RELEASE zarn_level";
constexpr char kRollbackToSavepoint[] = "ROLLBACK TO zarn_level";

constexpr int kDefaultBusyTimeoutMs = 2000;
constexpr int kLongestBusyTimeoutMs = 5000;
std::atomic<int> g_busyTimeoutMs{kDefaultBusyTimeoutMs};

// One record per thread, so a failure on one thread does not overwrite what another is about to
// read.
thread_local RegistryError t_lastError;

void ClearError() {
    t_lastError.failure = RegistryFailure::None;
    t_lastError.text.clear();
}

// A prepared statement of fixed text; input reaches it only through bound parameters.
class Statement {
public:
    // When preparing fails, m_pStmt stays null and m_rc keeps the code. Bind and Step then pass
    // that code on, so a caller can chain the calls and look at the result of Step alone.
    // Finalizing a null statement does nothing.
    Statement(sqlite3* db, const char* pszSql) {
        m_rc = sqlite3_prepare_v2(db, pszSql, -1, &m_pStmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_pStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_OK, or why preparing or an earlier binding failed.
    int Result() const { return m_rc; }
    Statement& Bind(int nIndex, std::string_view text) {
        if (m_rc != SQLITE_OK) return *this;
        // The length goes to SQLite as an int, so a longer text is turned away before the cast.
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view need not outlive this
        // call.
        if (text.size() > static_cast<std::size_t>(INT_MAX)) {
            m_rc = SQLITE_TOOBIG;
            return *this;
        }
        // A null pointer would bind SQL NULL; the empty text is a value like any other.
        m_rc = sqlite3_bind_text(m_pStmt, nIndex, text.empty() ? "" : text.data(),
                                 static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int Step() { return m_rc != SQLITE_OK ? m_rc : sqlite3_step(m_pStmt); }
    // For use after Step returned SQLITE_ROW. The text is copied because SQLite's pointer ends
    // with the next Step, and it is fetched before its byte count so that the count is that of the
    // UTF-8 form. SQL NULL comes back as an empty string; IsNull tells the two apart.
    std::string Text(int nColumn) {
        const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, nColumn));
        return pText == nullptr ? std::string() : std::string(pText, sqlite3_column_bytes(m_pStmt, nColumn));
    }
    int Int(int nColumn) { return sqlite3_column_int(m_pStmt, nColumn); }
    bool IsNull(int nColumn) { return sqlite3_column_type(m_pStmt, nColumn) == SQLITE_NULL; }

private:
    sqlite3_stmt* m_pStmt = nullptr;
    int m_rc = SQLITE_OK;
};

int Execute(sqlite3* db, const char* pszSql) {
    return sqlite3_exec(db, pszSql, nullptr, nullptr, nullptr);
}

// A key path's names must be non-empty and free of zero characters; "" is the root.
bool IsValidKey(std::string_view key, bool bRootAllowed) {
    if (key.empty()) return bRootAllowed;
    if (key.find('\0') != std::string_view::npos) return false;
    // A separator at either end, or two in a row, would mean an empty name: "\A", "A\" and "A\\B"
    // are refused, "A\B" passes. EnsureKey splits at each separator and relies on this.
    if (key.front() == '\\' || key.back() == '\\') return false;
    return key.find("\\\\") == std::string_view::npos;
}

// Unlike a key, a value's name may be empty or hold backslashes, since it is not part of a path.
bool IsValidName(std::string_view name) {
    return name.find('\0') == std::string_view::npos;
}

// A write of this call went past the file-size limit: the SIGXFSZ it raised is still pending,
// blocked by the call's FileSizeSignalScope, which takes it away when the call returns.
bool FileSizeSignalRaised() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

// nErrno: the system's error the database reports for its latest failed file operation.
RegistryFailure FailureOf(int rc, int nErrno) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return RegistryFailure::Busy;
        case SQLITE_NOMEM:
            return RegistryFailure::OutOfMemory;
        case SQLITE_CORRUPT:
            return RegistryFailure::Corrupt;
        case SQLITE_NOTADB:
            return RegistryFailure::NotRegistry;
        case SQLITE_CONSTRAINT:
            return RegistryFailure::Rejected;
        case SQLITE_CANTOPEN:
            return RegistryFailure::CannotOpen;
        case SQLITE_READONLY:
            return RegistryFailure::ReadOnly;
        case SQLITE_FULL:
            return RegistryFailure::NoSpace;
        case SQLITE_IOERR:
            return FileSizeSignalRaised() || nErrno == EFBIG || nErrno == ENOSPC || nErrno == EDQUOT
                       ? RegistryFailure::NoSpace
                       : RegistryFailure::Other;
        default:
            return RegistryFailure::Other;
    }
}

// Why a file of the registry could not grow. The database calls a full disk SQLITE_FULL and a
// write past the file-size limit an I/O error; the SIGXFSZ that write raised tells the limit
// apart. A process under a limit may be at it without a signal (a write cut short there), so
// the limit is named whenever there is one.
std::string NoSpaceText() {
    rlimit limit{};
    const bool bLimited = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const std::string strLimit =
        bLimited ? "the process's file-size limit (" + std::to_string(limit.rlim_cur) + " bytes)" : "";
    if (bLimited && FileSizeSignalRaised()) return "a file of the registry would grow past " + strLimit;
    if (bLimited) return "a file of the registry cannot grow: the disk is full or it reached " + strLimit;
    return "a file of the registry cannot grow: the disk is full";
}

// Runs a call that may run out of memory in its own bookkeeping (texts, lists): that is reported,
// never thrown at the caller; a write level it opened has been rolled back on the way out. SQLite
// writes on the calling thread, inside the call: a write past the file-size limit fails (and is
// reported) instead of ending the process with SIGXFSZ.
template <typename Body>
HRESULT Guard(Body body) {
    const FileSizeSignalScope fileSizeSignal;
    try {
        return body();
    } catch (const std::bad_alloc&) {
        t_lastError.failure = RegistryFailure::OutOfMemory;
        t_lastError.text.clear();
        return E_OUTOFMEMORY;
    }
}

// The thread's open transactions, innermost first through m_pOuter.
thread_local RegistryTransaction* t_pInnermost = nullptr;

}  // namespace

// The reference is to the calling thread's record, which its next registry call overwrites; copy
// what has to be kept.
const RegistryError& LastRegistryError() {
    return t_lastError;
}

void ClearLastRegistryError() {
    ClearError();
}

// Values are clamped to 0 through 5000: -1 becomes 0, which means no waiting, and 9000 becomes
// 5000. Open reads the setting, so a connection that is already open keeps the timeout it began
// with.
void SetRegistryBusyTimeout(int milliseconds) {
    g_busyTimeoutMs.store(std::clamp(milliseconds, 0, kLongestBusyTimeoutMs));
}

// One write call's own level: BEGIN IMMEDIATE outside a transaction (so the call takes the write
// lock at once, with the busy timeout), a savepoint inside one. Rolled back unless committed.
class RegistryStore::WriteScope {
public:
    explicit WriteScope(RegistryStore& store) : m_store(store), m_hr(store.BeginLevel()) {}
    ~WriteScope() {
        if (m_bOpen) m_store.RollbackLevel();
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    HRESULT Result() const { return m_hr; }
    HRESULT Commit(HRESULT hrSuccess) {
        // Cleared first because CommitLevel ends the level whether it succeeds or fails. A
        // rollback from the destructor afterwards would take off a level that belongs to an outer
        // transaction.
        m_bOpen = false;
        const HRESULT hr = m_store.CommitLevel();
        return FAILED(hr) ? hr : hrSuccess;
    }

private:
    RegistryStore& m_store;
    HRESULT m_hr;
    // Depends on m_hr being declared above it: members are initialised in the order of
    // declaration, so BeginLevel's result is already there.
    bool m_bOpen = SUCCEEDED(m_hr);
};

RegistryStore::~RegistryStore() {
    Close();
}

void RegistryStore::Close() {
    // Closing undoes a transaction still open on the connection, which writes.
    const FileSizeSignalScope fileSizeSignal;
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_nDepth = 0;
    m_bBroken = false;
}

// Records the failure for LastRegistryError and picks the HRESULT. Three kinds have a code of
// their own; the rest follow the access, so Busy gives REGDB_E_WRITEREGDB for a write and
// REGDB_E_READREGDB for a read.
HRESULT RegistryStore::Refuse(RegistryFailure failure, Access access, const std::string& text) {
    t_lastError.failure = failure;
    t_lastError.text = text;
    if (!m_path.empty()) t_lastError.text += " (" + m_path + ")";
    if (failure == RegistryFailure::OutOfMemory) return E_OUTOFMEMORY;
    if (failure == RegistryFailure::BadName) return E_INVALIDARG;
    if (failure == RegistryFailure::NotOpen) return E_UNEXPECTED;
    return access == Access::Write ? REGDB_E_WRITEREGDB : REGDB_E_READREGDB;
}

HRESULT RegistryStore::Failed(int rc, Access access, const char* pszWhat) {
    const int nErrno = m_db != nullptr ? sqlite3_system_errno(m_db) : 0;
    const RegistryFailure failure = FailureOf(rc, nErrno);
    std::string text = pszWhat;
    text += ": ";
    if (failure == RegistryFailure::Busy) {
        text += "the registry database is locked by another connection";
    } else if (failure == RegistryFailure::NotRegistry) {
        text += "the file is not a registry database";
    } else if (failure == RegistryFailure::NoSpace) {
        text += NoSpaceText();
    } else {
        text += m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        // The system's own word on a file that could not be opened, read or written.
        const int nPrimary = rc & 0xFF;
        if ((nPrimary == SQLITE_CANTOPEN || nPrimary == SQLITE_IOERR) && nErrno != 0) {
            text += " (";
            text += std::strerror(nErrno);
            text += ")";
        }
    }
    // Some failures (a full disk, running out of memory) make the database undo the whole
    // transaction; every level of it then fails until the outermost one ends.
    if (m_db != nullptr && m_nDepth > 0 && sqlite3_get_autocommit(m_db) != 0) m_bBroken = true;
    return Refuse(failure, access, text);
}

// A broken store has to refuse further work: SQLite is back in autocommit mode, so a write would
// take effect at once and outlast the rollback of the levels still counted as open.
HRESULT RegistryStore::Usable(Access access) {
    if (m_db == nullptr) return Refuse(RegistryFailure::NotOpen, access, "the registry store is not open");
    if (m_bBroken)
        return Refuse(RegistryFailure::Broken, access, "an earlier failure undid the registry transaction");
    return S_OK;
}

HRESULT RegistryStore::Open() {
    return Guard([&]() -> HRESULT {
        ClearError();
        const std::optional<std::string> path = RegistryPath();
        if (!path) {
            // A missing path must not close the store under an open transaction either.
            if (m_nDepth > 0) return E_UNEXPECTED;
            Close();
            m_path.clear();
            return Refuse(RegistryFailure::NoPath, Access::Read,
                          "no registry file: neither ZARN_REGISTRY, XDG_DATA_HOME nor HOME names one");
        }
        return Open(*path);
    });
}

HRESULT RegistryStore::Open(const std::string& path) {
    return Guard([&]() -> HRESULT {
        ClearError();
        // Closing would undo the open transaction behind its owner's back.
        if (m_nDepth > 0) return E_UNEXPECTED;
        Close();
        m_path = path;
        if (path.empty()) return Refuse(RegistryFailure::NoPath, Access::Read, "no registry file named");
        if (!MakeRegistryFolders(path)) {
            return Refuse(RegistryFailure::CannotOpen, Access::Read,
                          std::string("making the registry's folders: ") + std::strerror(errno));
        }
        // Only a file can be a registry: the database would write its journal beside a device
        // (/dev/null-journal) and its pages into it.
        if (struct stat info{}; stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return Refuse(RegistryFailure::CannotOpen, Access::Read,
                          S_ISDIR(info.st_mode)
                              ? "opening the registry: a folder is at the file's place"
                              : "opening the registry: not a file but a device, pipe or socket");
        }
        const int rc =
            sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const HRESULT hr = Failed(rc, Access::Read, "opening the registry");
            Close();
            return hr;
        }
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, g_busyTimeoutMs.load());
        // The file comes from outside: its schema may call no function with side effects, and
        // nothing run on this connection may damage the file's structure.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        const HRESULT hr = CheckSchema();
        if (FAILED(hr)) Close();
        return hr;
    });
}

HRESULT RegistryStore::CheckSchema() {
    // This is the first read of the file, since SQLite opens it lazily; a file in another format
    // fails here with SQLITE_NOTADB. A count of 0 means an empty database, such as the file SQLite
    // has just created.
    auto countObjects = [this](int& nCount) {
        Statement count(m_db, "SELECT count(*) FROM sqlite_master");
        const int rc = count.Step();
        if (rc != SQLITE_ROW) return rc;
        nCount = count.Int(0);
        return SQLITE_OK;
    };
    int nObjects = 0;
    if (int rc = countObjects(nObjects); rc != SQLITE_OK)
        return Failed(rc, Access::Read, "reading the registry");
    if (nObjects == 0) {
        // A new (empty) file becomes a registry. Another process may be doing the same, so the
        // file is looked at again under the write lock.
        if (int rc = Execute(m_db, "BEGIN IMMEDIATE"); rc != SQLITE_OK)
            return Failed(rc, Access::Write, "creating the registry");
        // The count under the lock decides. If another process has made the schema in the
        // meantime, nObjects is no longer 0, creation is skipped, and COMMIT ends a transaction
        // that changed nothing.
        int rc = countObjects(nObjects);
        if (rc == SQLITE_OK && nObjects == 0) rc = Execute(m_db, kCreateSchema);
        if (rc == SQLITE_OK) rc = Execute(m_db, "COMMIT");
        if (rc != SQLITE_OK) {
            const HRESULT hr = Failed(rc, Access::Write, "creating the registry");
            // SQLite may have ended the transaction itself, and ROLLBACK would then be an error; 0
            // means that it is still open. This transaction is not counted in m_nDepth, so
            // RollbackLevel could not undo it.
            if (sqlite3_get_autocommit(m_db) == 0) Execute(m_db, "ROLLBACK");
            return hr;
        }
    }
    // Both settings come in one row, where a missing one is NULL rather than a missing row. CAST
    // turns a version that is not a number into 0, which the test for less than 1 refuses.
    Statement info(m_db,
                   "SELECT (SELECT value FROM registry_info WHERE name = 'format'),"
                   " (SELECT CAST(value AS INTEGER) FROM registry_info WHERE name = 'schema_version')");
    // A database of someone else's has no such table, and preparing fails.
    if (info.Result() == SQLITE_ERROR)
        return Refuse(RegistryFailure::NotRegistry, Access::Read, "the database is not a registry");
    const int rc = info.Step();
    if (rc != SQLITE_ROW) return Failed(rc, Access::Read, "reading the registry");
    if (info.IsNull(0) || info.Text(0) != kFormat || info.IsNull(1) || info.Int(1) < 1)
        return Refuse(RegistryFailure::NotRegistry, Access::Read, "the database is not a registry");
    if (info.Int(1) > kSchemaVersion) {
        return Refuse(RegistryFailure::NewerSchema, Access::Read,
                      "the registry has schema version " + std::to_string(info.Int(1)) + ", newer than " +
                          std::to_string(kSchemaVersion));
    }
    return S_OK;
}

// The depth rises only after the statement worked, so a failed begin leaves nothing to undo. A
// SetValue inside one RegistryTransaction takes the depth from 1 to 2 by a savepoint; outside,
// from 0 to 1 by BEGIN IMMEDIATE.
HRESULT RegistryStore::BeginLevel() {
    if (HRESULT hr = Usable(Access::Write); FAILED(hr)) return hr;
    const int rc = Execute(m_db, m_nDepth == 0 ? "BEGIN IMMEDIATE" : kSavepoint);
    if (rc != SQLITE_OK) return Failed(rc, Access::Write, "beginning a registry transaction");
    ++m_nDepth;
    return S_OK;
}

// Takes exactly one level off, on failure too, so a caller must not roll back afterwards.
// Releasing a savepoint merely hands its changes to the level outside; they become permanent with
// the outermost COMMIT.
HRESULT RegistryStore::CommitLevel() {
    if (m_bBroken) {
        // Called for the Broken error it records and returns, and so before the mark is cleared.
        // The mark lasts until the outermost level ends, which makes each enclosing commit fail as
        // well.
        HRESULT hr = Usable(Access::Write);
        if (--m_nDepth == 0) m_bBroken = false;
        return hr;
    }
    const int rc = Execute(m_db, m_nDepth == 1 ? "COMMIT" : kReleaseSavepoint);
    if (rc != SQLITE_OK) {
        // Still open (COMMIT waits for readers elsewhere and may give up): undo it, so that a
        // failed commit leaves nothing behind.
        const HRESULT hr = Failed(rc, Access::Write, "committing a registry transaction");
        RollbackLevel();
        return hr;
    }
    --m_nDepth;
    return S_OK;
}

void RegistryStore::RollbackLevel() {
    // After Close the depth is 0 and m_db is null, so a late rollback stops here.
    if (m_nDepth == 0) return;
    // When SQLite has already undone the transaction there is nothing left to roll back, and only
    // the count comes down.
    if (!m_bBroken && sqlite3_get_autocommit(m_db) == 0) {
        if (m_nDepth == 1) {
            Execute(m_db, "ROLLBACK");
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place. RELEASE then
            // removes it, so that the next level out is again the innermost one of that name.
            Execute(m_db, kRollbackToSavepoint);
            Execute(m_db, kReleaseSavepoint);
        }
    }
    if (--m_nDepth == 0) m_bBroken = false;
}

// A key that does not exist is no error: the result is S_OK with storedPath empty. The column
// compares without case, so a search for "clsid" can return "CLSID" as stored.
HRESULT RegistryStore::FindKey(std::string_view key, std::optional<std::string>& storedPath) {
    storedPath.reset();
    Statement find(m_db, "SELECT path FROM keys WHERE path = ?1");
    const int rc = find.Bind(1, key).Step();
    if (rc == SQLITE_ROW) {
        storedPath = find.Text(0);
    } else if (rc != SQLITE_DONE) {
        return Failed(rc, Access::Read, "reading a registry key");
    }
    return S_OK;
}

// Needs an open write level around it: a path may take several inserts, and a failure halfway must
// undo the parents already made.
HRESULT RegistryStore::EnsureKey(std::string_view key, std::string& storedPath, bool& bCreated) {
    bCreated = false;
    std::optional<std::string> found;
    if (HRESULT hr = FindKey(key, found); FAILED(hr)) return hr;
    if (found) {
        storedPath = *found;
        return S_OK;
    }
    // From the top down: a name that exists keeps its case, a new one takes the caller's.
    storedPath.clear();
    std::size_t nStart = 0;
    // For "A\B", of size 3, the first round takes "A" and moves nStart to 2; the second takes "B"
    // and moves it to 4, past the size, which ends the loop. If "a" is stored already, the second
    // round looks for "a\B".
    while (nStart <= key.size()) {
        std::size_t nEnd = key.find('\\', nStart);
        if (nEnd == std::string_view::npos) nEnd = key.size();
        const std::string_view name = key.substr(nStart, nEnd - nStart);
        const std::string parent = storedPath;
        std::string path = parent.empty() ? std::string(name) : parent + "\\" + std::string(name);
        if (HRESULT hr = FindKey(path, found); FAILED(hr)) return hr;
        if (found) {
            storedPath = *found;
        } else {
            Statement insert(m_db, "INSERT INTO keys(path, parent, name) VALUES(?1, ?2, ?3)");
            const int rc = insert.Bind(1, path).Bind(2, parent).Bind(3, name).Step();
            if (rc != SQLITE_DONE) return Failed(rc, Access::Write, "writing a registry key");
            storedPath = std::move(path);
            bCreated = true;
        }
        nStart = nEnd + 1;
    }
    return S_OK;
}

HRESULT RegistryStore::CreateKey(std::string_view key) {
    return Guard([&]() -> HRESULT {
        ClearError();
        if (HRESULT hr = Usable(Access::Write); FAILED(hr)) return hr;
        if (!IsValidKey(key, false))
            return Refuse(RegistryFailure::BadName, Access::Write, "malformed key path");
        WriteScope scope(*this);
        if (FAILED(scope.Result())) return scope.Result();
        std::string storedPath;
        bool bCreated = false;
        if (HRESULT hr = EnsureKey(key, storedPath, bCreated); FAILED(hr)) return hr;
        // S_FALSE tells the caller that the key was there before; a failed commit takes precedence
        // over either code.
        return scope.Commit(bCreated ? S_OK : S_FALSE);
    });
}

HRESULT RegistryStore::SetValue(std::string_view key, std::string_view name, std::string_view text) {
    return Guard([&]() -> HRESULT {
        ClearError();
        if (HRESULT hr = Usable(Access::Write); FAILED(hr)) return hr;
        if (!IsValidKey(key, false) || !IsValidName(name))
            return Refuse(RegistryFailure::BadName, Access::Write, "malformed key path or value name");
        // Declared before the statement, so that on an early return the statement is finalized
        // first and the rollback follows. That rollback also removes keys EnsureKey has just made.
        WriteScope scope(*this);
        if (FAILED(scope.Result())) return scope.Result();
        std::string storedPath;
        bool bCreated = false;
        if (HRESULT hr = EnsureKey(key, storedPath, bCreated); FAILED(hr)) return hr;
        // An existing value keeps the case of its name and takes the new text.
        Statement upsert(m_db,
                         "INSERT INTO key_values(key, name, data) VALUES(?1, ?2, ?3)"
                         " ON CONFLICT(key, name) DO UPDATE SET data = excluded.data");
        // Bound to the path as stored, not as the caller wrote it, so the value's row carries the
        // same spelling as its key's row.
        const int rc = upsert.Bind(1, storedPath).Bind(2, name).Bind(3, text).Step();
        if (rc != SQLITE_DONE) return Failed(rc, Access::Write, "writing a registry value");
        return scope.Commit(S_OK);
    });
}

HRESULT RegistryStore::GetValue(std::string_view key, std::string_view name,
                                std::optional<std::string>& text) {
    return Guard([&]() -> HRESULT {
        ClearError();
        // Emptied before the checks, so a failing call leaves no old text behind. After S_OK an
        // empty optional means that the key or the value is missing, while a stored empty text
        // comes back as an engaged "".
        text.reset();
        if (HRESULT hr = Usable(Access::Read); FAILED(hr)) return hr;
        if (!IsValidKey(key, false) || !IsValidName(name))
            return Refuse(RegistryFailure::BadName, Access::Read, "malformed key path or value name");
        Statement get(m_db, "SELECT data FROM key_values WHERE key = ?1 AND name = ?2");
        const int rc = get.Bind(1, key).Bind(2, name).Step();
        if (rc == SQLITE_ROW) {
            text = get.Text(0);
        } else if (rc != SQLITE_DONE) {
            return Failed(rc, Access::Read, "reading a registry value");
        }
        return S_OK;
    });
}

HRESULT RegistryStore::KeyExists(std::string_view key, bool& exists) {
    return Guard([&]() -> HRESULT {
        ClearError();
        exists = false;
        if (HRESULT hr = Usable(Access::Read); FAILED(hr)) return hr;
        if (!IsValidKey(key, true))
            return Refuse(RegistryFailure::BadName, Access::Read, "malformed key path");
        // The root has no row in keys, so it is answered without a search.
        if (key.empty()) {
            exists = true;
            return S_OK;
        }
        std::optional<std::string> found;
        if (HRESULT hr = FindKey(key, found); FAILED(hr)) return hr;
        exists = found.has_value();
        return S_OK;
    });
}

// KeyExists clears the error and checks store and path. S_FALSE means there is no such key; S_OK
// with an empty list means a key without subkeys. Because names is cleared first, key must not be
// a view into one of its strings.
HRESULT RegistryStore::EnumSubKeys(std::string_view key, std::vector<std::string>& names) {
    return Guard([&]() -> HRESULT {
        names.clear();
        bool exists = false;
        if (HRESULT hr = KeyExists(key, exists); FAILED(hr)) return hr;
        if (!exists) return S_FALSE;
        // parent holds the full path of the level directly above, so only direct children match;
        // for the root it is the empty text.
        Statement list(m_db, "SELECT name FROM keys WHERE parent = ?1 ORDER BY name");
        list.Bind(1, key);
        std::vector<std::string> found;
        int rc = SQLITE_OK;
        while ((rc = list.Step()) == SQLITE_ROW) found.push_back(list.Text(0));
        if (rc != SQLITE_DONE) return Failed(rc, Access::Read, "listing registry keys");
        // Handed over after the last row, so a failure midway leaves names empty instead of cut
        // short.
        names.swap(found);
        return S_OK;
    });
}

HRESULT RegistryStore::DeleteValue(std::string_view key, std::string_view name) {
    return Guard([&]() -> HRESULT {
        ClearError();
        if (HRESULT hr = Usable(Access::Write); FAILED(hr)) return hr;
        if (!IsValidKey(key, false) || !IsValidName(name))
            return Refuse(RegistryFailure::BadName, Access::Write, "malformed key path or value name");
        WriteScope scope(*this);
        if (FAILED(scope.Result())) return scope.Result();
        Statement erase(m_db, "DELETE FROM key_values WHERE key = ?1 AND name = ?2");
        const int rc = erase.Bind(1, key).Bind(2, name).Step();
        if (rc != SQLITE_DONE) return Failed(rc, Access::Write, "deleting a registry value");
        // The count is taken as the argument is evaluated, before the commit runs. Key and name
        // are the primary key, so it is 0 or 1.
        return scope.Commit(sqlite3_changes(m_db) > 0 ? S_OK : S_FALSE);
    });
}

HRESULT RegistryStore::DeleteTree(std::string_view key) {
    return Guard([&]() -> HRESULT {
        ClearError();
        if (HRESULT hr = Usable(Access::Write); FAILED(hr)) return hr;
        if (!IsValidKey(key, false))
            return Refuse(RegistryFailure::BadName, Access::Write, "malformed key path");
        WriteScope scope(*this);
        if (FAILED(scope.Result())) return scope.Result();
        // Below key is every path from key + "\" up to, not including, key + "]" (the character after
        // "\"): under NOCASE, exactly the paths that start with key and a separator.
        const std::string strFirst = std::string(key) + "\\";
        // With key "A", the path "A\B" lies between "A\" and "A]", whereas "AB" sorts above that
        // range and "A1" below it, so these neighbours stay.
        const std::string strBeyond = std::string(key) + "]";
        // The schema ties no value to its key by a foreign key, so the values need a delete of
        // their own, in the same level as the keys.
        Statement values(m_db, "DELETE FROM key_values WHERE key = ?1 OR (key >= ?2 AND key < ?3)");
        int rc = values.Bind(1, key).Bind(2, strFirst).Bind(3, strBeyond).Step();
        if (rc != SQLITE_DONE) return Failed(rc, Access::Write, "deleting registry values");
        Statement keys(m_db, "DELETE FROM keys WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
        rc = keys.Bind(1, key).Bind(2, strFirst).Bind(3, strBeyond).Step();
        if (rc != SQLITE_DONE) return Failed(rc, Access::Write, "deleting registry keys");
        // sqlite3_changes counts the rows of the latest delete, that on keys, so S_FALSE means
        // that no such key existed, whatever happened to values.
        return scope.Commit(sqlite3_changes(m_db) > 0 ? S_OK : S_FALSE);
    });
}

RegistryTransaction::~RegistryTransaction() {
    // Undoes a transaction that was not committed and does nothing after Commit. m_ownStore is
    // destroyed after this body, so its connection is still there for the rollback.
    Rollback();
}

HRESULT RegistryTransaction::Begin() {
    return Guard([&]() -> HRESULT {
        ClearError();
        if (m_bOpen) return E_UNEXPECTED;
        const std::optional<std::string> path = RegistryPath();
        if (path) {
            // Joining makes this transaction a savepoint in the open one. A connection of its own
            // would wait for a lock held by the same thread and fail as Busy once the timeout ran
            // out. Paths are compared as plain text.
            for (RegistryTransaction* pOpen = t_pInnermost; pOpen != nullptr; pOpen = pOpen->m_pOuter) {
                if (pOpen->m_pStore->IsOpen() && pOpen->m_pStore->Path() == *path)
                    return Start(*pOpen->m_pStore);
            }
        }
        const HRESULT hr = m_ownStore.Open();
        if (FAILED(hr)) return hr;
        return Start(m_ownStore);
    });
}

HRESULT RegistryTransaction::Begin(RegistryStore& store) {
    const FileSizeSignalScope fileSizeSignal;
    ClearError();
    if (m_bOpen) return E_UNEXPECTED;
    return Start(store);
}

HRESULT RegistryTransaction::Start(RegistryStore& store) {
    const HRESULT hr = store.BeginLevel();
    // A failed start changes no field, so the object stays off the list and can be begun again.
    if (FAILED(hr)) return hr;
    m_pStore = &store;
    m_pOuter = t_pInnermost;
    t_pInnermost = this;
    m_bOpen = true;
    return S_OK;
}

void RegistryTransaction::End() {
    // Transactions on different stores may end in any order, so this one need not be the head.
    // ppLink is the address of the pointer that leads to the current entry, which lets the head
    // and later entries be unlinked alike. The list is the thread's own, so a transaction has to
    // end on the thread that began it.
    for (RegistryTransaction** ppLink = &t_pInnermost; *ppLink != nullptr; ppLink = &(*ppLink)->m_pOuter) {
        if (*ppLink == this) {
            *ppLink = m_pOuter;
            break;
        }
    }
    m_pOuter = nullptr;
    m_bOpen = false;
}

HRESULT RegistryTransaction::Commit() {
    const FileSizeSignalScope fileSizeSignal;
    ClearError();
    if (!m_bOpen) return E_UNEXPECTED;
    const HRESULT hr = m_pStore->CommitLevel();
    End();
    return hr;
}

void RegistryTransaction::Rollback() {
    if (!m_bOpen) return;
    const FileSizeSignalScope fileSizeSignal;
    m_pStore->RollbackLevel();
    End();
}

HRESULT ReadRegistryValue(std::string_view key, std::string_view name, std::optional<std::string>& text) {
    return Guard([&]() -> HRESULT {
        ClearError();
        text.reset();
        const std::optional<std::string> path = RegistryPath();
        if (path) {
            // An open transaction on the same file answers first, so the thread reads its own
            // uncommitted values.
            for (RegistryTransaction* pOpen = t_pInnermost; pOpen != nullptr; pOpen = pOpen->m_pOuter) {
                RegistryStore& store = *pOpen->m_pStore;
                if (store.IsOpen() && store.Path() == *path) return store.GetValue(key, name, text);
            }
            struct stat info {};
            // Without a file there is no value to find. Going on to Open would create the folders
            // and the database for a mere read; other stat errors do go on, and Open reports what
            // it meets.
            if (stat(path->c_str(), &info) != 0 && errno == ENOENT) return S_OK;
        }
        RegistryStore store;
        // Without a path, Open() is called so that the missing setting is recorded as the failure.
        const HRESULT hr = path ? store.Open(*path) : store.Open();
        if (FAILED(hr)) return hr;
        return store.GetValue(key, name, text);
    });
}

}  // namespace zplat
