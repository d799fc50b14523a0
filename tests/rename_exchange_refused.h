#pragma once
// For tests of the ways taken where a file system lacks a feature: from the
// call on, this process's renameat2 with RENAME_EXCHANGE fails with EINVAL
// (a file system that cannot swap two names), or its openat with O_TMPFILE
// fails with EOPNOTSUPP (one that cannot make a file without a name). The
// filters cannot be taken off again, so these are for a child process only.
// False where the system cannot filter system calls (the test then has
// nothing to show).
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Makes every call of the system call whose argument (by its index) has
// any of the bits of flag set fail with the error.
inline bool RefuseCallsWithFlag(unsigned call, unsigned argument, unsigned flag, unsigned error)
{
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    constexpr unsigned kArch = 0;
    return false;
#endif
    // The flags are in the argument's low word.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
            static_cast<unsigned>(offsetof(seccomp_data, args) + argument * sizeof(seccomp_data::args[0]))),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flag, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// renameat2's flags are its fifth argument.
inline bool RefuseRenameExchange() { return RefuseCallsWithFlag(__NR_renameat2, 4, RENAME_EXCHANGE, EINVAL); }

// openat's flags are its third argument; O_TMPFILE holds O_DIRECTORY too,
// so only its own bit is looked at.
inline bool RefuseUnnamedFiles() { return RefuseCallsWithFlag(__NR_openat, 2, O_TMPFILE & ~O_DIRECTORY, EOPNOTSUPP); }
