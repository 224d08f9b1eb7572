// Makes chosen system calls of the calling process fail with a given errno from then on, by a
// seccomp filter: for a child process (RunInChild) that shows how the file layer takes a failure
// the file system seldom gives on demand (a flush or a rename that fails). The filter stays for
// the rest of the process's life and passes to its children, so only a child may install it.
#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#include <vector>

namespace files_test {

#if defined(__x86_64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr unsigned kAuditArch = 0;  // no filter: FailSyscalls gives false
#endif

// The calls that rename a folder entry, whichever of them the C library uses.
inline std::vector<long> RenameSyscalls() {
    return {
#ifdef SYS_rename
        SYS_rename,
#endif
        SYS_renameat,
#ifdef SYS_renameat2
        SYS_renameat2,
#endif
    };
}

// True when the filter is in place: each call of the list now fails with nErrno and does
// nothing; every other call, and every call of another architecture's numbering, runs.
inline bool FailSyscalls(const std::vector<long>& calls, int nErrno) {
    if (kAuditArch == 0 || calls.empty()) return false;
    // 0: load the architecture; 1: another one jumps to "allow"; 2: load the call's number;
    // 3 .. 2+n: a listed call jumps to "fail"; 3+n: allow; 4+n: fail.
    const std::size_t n = calls.size();
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 0, static_cast<unsigned char>(n + 1)));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (std::size_t i = 0; i < n; ++i)
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(calls[i]),
                                   static_cast<unsigned char>(n - i), 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(nErrno) & SECCOMP_RET_DATA)));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace files_test
