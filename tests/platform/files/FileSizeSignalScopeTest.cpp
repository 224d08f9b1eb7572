// A write past the file-size limit inside the scope fails with EFBIG and leaves no SIGXFSZ
// behind; a SIGXFSZ that was pending before the scope, and the thread's mask, stay the host's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "FilesFixture.h"
#include "platform/files/FileSizeSignalScope.h"

namespace files_test {
namespace {

using FileSizeSignalScopeTest = FilesTest;

using zarn_test::LimitFileSize;
using zarn_test::SignalBlocked;
using zarn_test::SignalPending;

// In a child whose files may grow to 4 bytes, with SIGXFSZ at its default action (which ends
// the process): writes 8 bytes to a fresh file. Returns the child's own checks' code.
int WritePastLimit(const fs::path& path, bool bHostBlocks, bool bHostPending) {
    return RunInChild([&] {
        if (LimitFileSize(4) != 0) return 10;
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGXFSZ);
        if (bHostBlocks && pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return 11;
        if (bHostPending && raise(SIGXFSZ) != 0) return 12;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return 14;
        {
            const zplat::FileSizeSignalScope scope;
            if (write(fd, "12345678", 8) != 4) return 15;  // the part below the limit goes in
            errno = 0;
            if (write(fd, "5678", 4) != -1 || errno != EFBIG) return 16;
        }
        close(fd);
        if (SignalBlocked(SIGXFSZ) != bHostBlocks) return 17;
        if (bHostBlocks && SignalPending(SIGXFSZ) != bHostPending) return 18;
        return 0;
    });
}

TEST_F(FileSizeSignalScopeTest, AWritePastTheLimitFailsAndTheHostsSignalStateStays) {
    struct Case {
        const char* pszWhat;
        bool bHostBlocks;
        bool bHostPending;
    };
    const Case cases[] = {
        {"signal open to the host", false, false},
        {"signal blocked by the host", true, false},
        {"the host's own SIGXFSZ pending", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WritePastLimit(root / "big", c.bHostBlocks, c.bHostPending), 0) << c.pszWhat;
}

TEST_F(FileSizeSignalScopeTest, DiscardTakesAPendingSignalOfABlockingThread) {
    const int nResult = RunInChild([] {
        signal(SIGXFSZ, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGXFSZ);
        if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return 10;
        zplat::DiscardPendingFileSizeSignal();  // nothing pending: returns at once
        if (raise(SIGXFSZ) != 0 || !SignalPending(SIGXFSZ)) return 11;
        zplat::DiscardPendingFileSizeSignal();
        if (SignalPending(SIGXFSZ)) return 12;
        if (pthread_sigmask(SIG_UNBLOCK, &set, nullptr) != 0) return 13;
        return 0;
    });
    EXPECT_EQ(nResult, 0);
}

}  // namespace
}  // namespace files_test
