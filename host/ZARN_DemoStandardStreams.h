// The demo host's standard streams: kept open from the start, and standard output written at the
// end with its failure said.
#pragma once

#include <iosfwd>
#include <string_view>

class CZARN_DemoSignals;

// Opens /dev/null on each of standard input, output and error that the process was started
// without (`>&-`), so that no file the host opens later takes its number and receives what is
// meant for it. Standard output is opened for reading only: writing the report to it still
// fails, and is said.
void ZARN_DemoKeepStandardStreams();

// Writes text to standard output (after what stdio holds for it) and gives the exit status:
// nStatus once all of it is written; when the write fails (a file past the file-size limit
// included: no SIGXFSZ ends the process), the reason on err ("zarn-demo: cannot
// write to standard output: ...") and 1, unless nStatus is not 0 already. While the write waits
// (a pipe nobody reads from now), a signal that ends the process stops it, with a line on err,
// and the status is 128 + the signal's number; a signal that came before the write began does
// not. pSignals may be null.
int ZARN_DemoWriteStandardOutput(std::string_view text, int nStatus, CZARN_DemoSignals* pSignals,
                                 std::ostream& err);
