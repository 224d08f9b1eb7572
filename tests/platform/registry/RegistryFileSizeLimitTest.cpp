// A registry write past the process's file-size limit, in a child whose SIGXFSZ is at its default
// action (which would end the process): the call fails with a clear reason, the process goes on,
// the transaction is rolled back and the registry is as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "platform/com/detail/RegistryStore.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

using zplat::LastRegistryError;
using zplat::RegistryFailure;

using zarn_test::SignalBlocked;
using zarn_test::SignalPending;

// Where the limit stops the transaction's writes. SQLite first copies the pages it changes into
// the rollback journal (a 512-byte header, then 4 + 4096 + 4 bytes per page), then writes the
// database, which grows by whole pages. A write that would start at the limit fails with EFBIG
// and raises SIGXFSZ; one across it goes in up to the limit, and its rest then starts there.
struct LimitCase {
    const char* pszWhere;
    std::function<rlim_t(std::uintmax_t nRegistrySize)> limit;
};

const LimitCase kLimits[] = {
    {"at the journal's first page", [](std::uintmax_t) { return rlim_t{512}; }},
    {"inside the journal's first page", [](std::uintmax_t) { return rlim_t{2000}; }},
    // The journal fits; the database cannot take its first new page.
    {"at the database's end", [](std::uintmax_t nSize) { return static_cast<rlim_t>(nSize); }},
};

class RegistryFileSizeLimitTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        // Several pages of values the transaction's keys sort after, so that it changes only
        // the last pages of each table (a journal much smaller than the file).
        zplat::RegistryStore store;
        ASSERT_EQ(S_OK, store.Open());
        zplat::RegistryTransaction transaction;
        ASSERT_EQ(S_OK, transaction.Begin(store));
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(S_OK, store.SetValue("Key" + std::to_string(i), "", std::string(200, 'v')));
        ASSERT_EQ(S_OK, transaction.Commit());
    }

    std::string Rows() {
        RawConnection raw(registryFile);
        return raw.QueryText("SELECT group_concat(path, '|') FROM keys").value_or("") + "/" +
               raw.QueryText("SELECT group_concat(key || '=' || data, '|') FROM key_values").value_or("");
    }
};

// The child writes three lines: the failing call's result, its RegistryFailure and its text.
int WriteUnderLimit(int nOutput, rlim_t nLimit) {
    if (zarn_test::LimitFileSize(nLimit) != 0) return 10;
    HRESULT hr = S_OK;
    {
        zplat::RegistryTransaction transaction;
        hr = transaction.Begin();
        for (int i = 0; i < 100 && SUCCEEDED(hr); ++i)
            hr = transaction.Store().SetValue("Zarn.Limit\\" + std::to_string(i), "", std::string(2000, 'n'));
        if (SUCCEEDED(hr)) hr = transaction.Commit();
    }
    const std::string strReport = std::to_string(static_cast<unsigned>(hr)) + "\n" +
                                  std::to_string(static_cast<int>(LastRegistryError().failure)) + "\n" +
                                  LastRegistryError().text + "\n";
    if (write(nOutput, strReport.data(), strReport.size()) != static_cast<ssize_t>(strReport.size()))
        return 12;
    // The signal the write raised is gone, and the thread's mask is the host's again.
    if (SignalPending(SIGXFSZ)) return 13;
    if (SignalBlocked(SIGXFSZ)) return 14;
    return 0;
}

TEST_F(RegistryFileSizeLimitTest, AWritePastTheLimitFailsTheTransactionAndTheProcessGoesOn) {
    for (const LimitCase& c : kLimits) {
        SCOPED_TRACE(c.pszWhere);
        const std::string strBefore = Rows();
        const rlim_t nLimit = c.limit(fs::file_size(registryFile));
        const ChildRun run = RunInChild([&](int nOutput) { return WriteUnderLimit(nOutput, nLimit); });
        EXPECT_EQ(0, run.nSignal) << "a signal ended the process";
        ASSERT_EQ(0, run.nExit) << run.strOutput;

        std::istringstream report(run.strOutput);
        std::string strResult, strFailure, strText;
        std::getline(report, strResult);
        std::getline(report, strFailure);
        std::getline(report, strText);
        EXPECT_EQ(std::to_string(static_cast<unsigned>(REGDB_E_WRITEREGDB)), strResult);
        EXPECT_EQ(std::to_string(static_cast<int>(RegistryFailure::NoSpace)), strFailure);
        EXPECT_NE(std::string::npos, strText.find("would grow past the process's file-size limit (" +
                                                  std::to_string(nLimit) + " bytes)"))
            << strText;
        EXPECT_NE(std::string::npos, strText.find(registryFile.string())) << strText;

        // Nothing of the transaction, an intact file, and the next writer (without the limit)
        // writes as before.
        EXPECT_EQ(strBefore, Rows());
        EXPECT_EQ("ok", RawConnection(registryFile).QueryText("PRAGMA integrity_check"));
        Write("After", "", "written");
        EXPECT_EQ("written", Read("After", ""));
        zplat::RegistryStore store;
        ASSERT_EQ(S_OK, store.Open());
        ASSERT_EQ(S_OK, store.DeleteTree("After"));
    }
}

}  // namespace
}  // namespace registry_test
