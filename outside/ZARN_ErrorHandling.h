// The error log: trace lines and errors of the whole process, one line per entry, appended to a
// file that is rotated before it passes its size cap. An entry is in the file within a second,
// and is there even when the process then dies of a fatal signal (docs/outside.md).
#pragma once

#include <string>

// Opens the log for appending: pszPath, else the environment's ZARN_ERROR_LOG, else
// $XDG_STATE_HOME/zarn/ZARN_ErrorHandling.log, else $HOME/.local/state/zarn/ZARN_ErrorHandling.log;
// every missing folder on the way is created. Called while open, it flushes and reopens. False
// when the file cannot be opened; entries still reach the tests' taps then.
// The size cap is 1 MiB, or ZARN_ERROR_LOG_MAX_BYTES (at least 4 KiB), read here. While open,
// the log has a thread of its own and handlers for SIGSEGV, SIGBUS, SIGABRT, SIGFPE and SIGILL
// that write the file and then pass the signal on to the handler found at opening; with
// ZARN_ERROR_LOG_SIGNALS=0, read here too, it installs no handler and leaves those it finds.
bool _AfxZARNErrorHandlingInitialise(const char* pszPath);
// Flushes and closes the file, ends the thread, puts the signal handlers back. False when it
// was not open.
bool _AfxZARNErrorHandlingUnInitialise();
// Formats with printf rules and stores one line "YYYY-MM-DD HH:MM:SS.mmm <level> <text>" (local
// time; a printable level as its character, any other as its number, so 0 writes "0"). The
// text's bytes are kept exactly; a newline ends the line unless the text ends with one. A format
// without '%' is the text itself: it needs no format pass and is stored without allocating.
// True when the entry goes to the file, false when no file is open or the format is null.
// Thread-safe.
bool _AfxZARNErrorHandlingAddErrorMsg(char cLevel, const char* pszFormat, ...)
    __attribute__((format(printf, 2, 3)));

namespace zarn {

// Writes every entry stored so far; they are otherwise written by the log's thread half a second
// after they came (at once when 64 KiB wait), on UnInitialise, at exit and on a fatal signal.
void FlushErrorLog();
// The file the log writes to; empty when it is not open.
std::string ErrorLogPath();

}  // namespace zarn
