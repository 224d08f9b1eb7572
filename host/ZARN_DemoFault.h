// The faults the simulated processor can be switched into at run time, and their names on the
// command line and in the report.
#pragma once

#include <optional>
#include <string_view>

enum class EZARN_DemoFault {
    None,
    NotResponding,  // "GetData" answers error 54 and no block; "SetData" is lost
    NoBlock,        // error 0 and no block
    ShortBlock,     // error 0 and fewer bytes than asked for
    Slow,           // a full answer, after the call has blocked for the slow-answer time
};

// "none", "not-responding", "no-block", "short-block", "slow".
const char* ZARN_DemoFaultName(EZARN_DemoFault eFault);
// The fault of that name (exactly as above); nothing for any other text.
std::optional<EZARN_DemoFault> ZARN_DemoFaultFromName(std::string_view strName);
