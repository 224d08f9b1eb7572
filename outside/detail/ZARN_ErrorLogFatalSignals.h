// The error log's fatal-signal flush: on SIGSEGV, SIGBUS, SIGABRT, SIGFPE or SIGILL a flush
// function runs first, then whatever was there before takes the signal: a handler is called as
// it was set up (with or without SA_SIGINFO, so a sanitizer's report still appears), an ignored
// signal stays ignored, and the default action is taken otherwise. A flush past the process's
// file-size limit fails there, without a SIGXFSZ left behind. Internal to the error log.
#pragma once

namespace zarn {

// Must be async-signal-safe.
using FatalSignalFlush = void (*)() noexcept;

// Installs the handlers, keeping the ones found; while installed, a later call only changes
// the flush.
void InstallFatalSignalFlush(FatalSignalFlush pfnFlush);
// Puts back the handlers found at installation. Where another handler has been set over ours
// since, it stays, and ours stays behind it for it to chain to.
void RemoveFatalSignalFlush();

}  // namespace zarn
