/*
 * Translates faults to names and back through one table, so both directions agree as long as each
 * fault has its row.
 */
#include "host/ZARN_DemoFault.h"

namespace {

struct FaultName {
    EZARN_DemoFault eFault;
    const char* pszName;
};

constexpr FaultName kFaultNames[] = {
    {EZARN_DemoFault::None, "none"},        {EZARN_DemoFault::NotResponding, "not-responding"},
    {EZARN_DemoFault::NoBlock, "no-block"}, {EZARN_DemoFault::ShortBlock, "short-block"},
    {EZARN_DemoFault::Slow, "slow"},
};

}  // namespace

const char* ZARN_DemoFaultName(EZARN_DemoFault eFault) {
    for (const FaultName& name : kFaultNames) {
        if (name.eFault == eFault) return name.pszName;
    }
    // Reached by a value that has no row in the table.
    return "none";
}

std::optional<EZARN_DemoFault> ZARN_DemoFaultFromName(std::string_view strName) {
    for (const FaultName& name : kFaultNames) {
        // Compares the characters, case included: "Slow" finds nothing.
        if (strName == name.pszName) return name.eFault;
    }
    return std::nullopt;
}
