// The CPU time the calling thread has used so far (user and system), in seconds, to the
// microsecond: for work that a benchmark times by hand outside its timed loop.
#pragma once

namespace zarn::bench {

double ThreadCpuSeconds();

}  // namespace zarn::bench
