// What the allocation-failure loops run on: a control as a host holds it (its window on a manual
// clock, common tools, a processor whose blocks are a known pattern), a snapshot of its registry
// to compare runs with, and the loop that fails the nth allocation for n = 1, 2, ...
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/CZARN_DataManagerCtrl.h"
#include "platform/loop/Clock.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"
#include "tests/support/FakeLinkedControl.h"

namespace zarn::test {

// The registry as the host would find it: every variable with what its record set and the
// values it holds, every group slot with its members by position.
struct RegistrySnapshot {
    struct Variable {
        DWORD dwAddress = 0;
        SHORT sLocation = 0;
        SHORT sValueCount = 0;
        std::vector<LONG> values;
        bool operator==(const Variable&) const = default;
    };
    struct Group {
        std::string strName;
        SHORT sLocation = 0;
        DWORD dwAddress = 0;
        DWORD dwSize = 0;
        std::map<int, std::string> members;  // position -> variable name
        bool operator==(const Group&) const = default;
    };
    std::map<std::string, Variable> variables;
    std::map<INT_PTR, Group> groups;  // non-empty slots only
    bool operator==(const RegistrySnapshot&) const = default;
};

class AllocationFailureHost {
public:
    explicit AllocationFailureHost(zplat::ManualClock& clock);
    ~AllocationFailureHost();
    AllocationFailureHost(const AllocationFailureHost&) = delete;
    AllocationFailureHost& operator=(const AllocationFailureHost&) = delete;

    // The block the processor gives for a group of that size on the nth read (n from 0): each
    // byte differs from read to read.
    static std::vector<BYTE> Pattern(DWORD dwSize, int nRead);
    // Loads the description through the control's own method, the first read included.
    void Load(const char* pszText);
    // Lets the start timer expire, so that the next 50 ms give one polling pass.
    void StartPolling();

    // Reads the registry. Every problem that makes the registry inconsistent (a member of a group
    // that is not the variable the map holds under its name, a slot that is no group) is added
    // to rProblems.
    RegistrySnapshot Snapshot(std::vector<std::string>& rProblems) const;
    // The registry's lock is free: every path left it as often as it entered it.
    bool LockReleased() const;

    zplat::ManualClock& clock;
    FakeCommonTools tools;
    FakeCommunicationLayer processor;
    FakeLinkedControl meter;
    std::unique_ptr<CZARN_DataManagerCtrl> ctrl;
    int nReads = 0;  // the processor's reads so far
};

// Runs what the host's loop, a sender or the user runs (a tick, a sent message, a click) and
// tells whether std::bad_alloc came out of it: the control must keep that to itself.
bool EscapesOutOfMemory(const std::function<void()>& run);

// Runs setup, then operation with the nth allocation of the calling thread failing, then check,
// for n = 1, 2, ... until an operation ends without the fault having fired. setup and check run
// with no fault armed; each n gets a fresh state from setup. check gets n and whether the fault
// fired. Returns the last n (the one that completed), or 0 when no run completed within nLimit.
int ForEveryFailingAllocation(const std::function<void()>& setup, const std::function<void()>& operation,
                              const std::function<void(int nFailing, bool bFired)>& check, int nLimit);

}  // namespace zarn::test
