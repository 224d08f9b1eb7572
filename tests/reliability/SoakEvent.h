// What the soak sees the control do, in the order it happens: timers firing and passed on, the
// processor's reads and writes, what linked controls are shown, and the processor questions;
// each with the simulated time and how deep the registry lock was held at that moment. The
// simulated host records them as the control acts; the model of the timer rules predicts them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace zarn::test {

enum class ESoakEvent {
    TimerFired,   // nA: the timer's id
    PassedOn,     // a WM_TIMER handed on to the default handling; nA: the id
    Read,         // "GetData": nA location, nB address, nC size
    Write,        // "SetData": nA location, nB address, nC count, values the bytes
    Shown,        // ShowValues: strControl, strVariable, values
    Initialised,  // InitFromVariable: strControl, strVariable, nA the index, values
    Asked,        // the processor question: nA style, nB default button, nC host-styled
};

struct SoakEvent {
    ESoakEvent eKind = ESoakEvent::TimerFired;
    long long llAtMs = 0;
    int nLockDepth = 0;
    int nA = 0;
    int nB = 0;
    int nC = 0;
    std::string strControl;
    std::string strVariable;
    std::vector<LONG> values;

    bool operator==(const SoakEvent&) const = default;
};

using SoakEventLog = std::vector<SoakEvent>;

// The clock's time in whole milliseconds, as events record it; the soak moves the clock only by
// whole milliseconds.
long long SoakNowMs();

inline SoakEvent MakeSoakEvent(ESoakEvent eKind, long long llAtMs, int nLockDepth, int nA = 0, int nB = 0,
                               int nC = 0) {
    SoakEvent event;
    event.eKind = eKind;
    event.llAtMs = llAtMs;
    event.nLockDepth = nLockDepth;
    event.nA = nA;
    event.nB = nB;
    event.nC = nC;
    return event;
}

std::string DescribeSoakEvent(const SoakEvent& event);
// The index of the first event where the two logs differ (the shorter log's length when one
// is the start of the other), or npos when they are equal.
std::size_t FirstDifference(const SoakEventLog& expected, const SoakEventLog& actual);
// A few events of both logs around a difference, for the failure message.
std::string DescribeDifference(const SoakEventLog& expected, const SoakEventLog& actual, std::size_t nAt);

}  // namespace zarn::test
