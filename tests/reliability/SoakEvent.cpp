/*
 * Stamps events with the simulated clock and turns event logs into text for failure messages. A
 * caller compares two logs with FirstDifference and, unless that returns npos, hands the index to
 * DescribeDifference, which prints the surroundings through DescribeSoakEvent. No state is kept
 * here; the logs stay with the caller.
 */
#include "tests/reliability/SoakEvent.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "platform/loop/Clock.h"

namespace zarn::test {

long long SoakNowMs() {
    return std::chrono::duration_cast<zplat::Duration>(zplat::CurrentClock().Now().time_since_epoch())
        .count();
}

std::string DescribeSoakEvent(const SoakEvent& e) {
    std::ostringstream text;
    text << "t=" << e.llAtMs << " lock=" << e.nLockDepth << " ";
    switch (e.eKind) {
        case ESoakEvent::TimerFired:
            text << "timer " << e.nA;
            break;
        case ESoakEvent::PassedOn:
            text << "passed on " << e.nA;
            break;
        case ESoakEvent::Read:
            text << "GetData(" << e.nA << ", " << e.nB << ", " << e.nC << ")";
            break;
        case ESoakEvent::Write:
            text << "SetData(" << e.nA << ", " << e.nB << ", " << e.nC << ")";
            break;
        case ESoakEvent::Shown:
            text << e.strControl << " shown " << e.strVariable;
            break;
        case ESoakEvent::Initialised:
            text << e.strControl << " initialised from " << e.strVariable << " index " << e.nA;
            break;
        case ESoakEvent::Asked:
            text << "question style " << e.nA << " default " << e.nB << (e.nC != 0 ? " host-styled" : "");
            break;
    }
    if (!e.values.empty()) {
        text << " [";
        for (std::size_t i = 0; i < e.values.size(); ++i) text << (i > 0 ? " " : "") << e.values[i];
        text << "]";
    }
    return text.str();
}

std::size_t FirstDifference(const SoakEventLog& expected, const SoakEventLog& actual) {
    const auto [itExpected, itActual] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    // Events compare on every field, so a different time or lock depth alone is a difference. If
    // the actual log stops after 5 equal events and the expected one has 8, only itActual is at
    // its end and the result is 5.
    if (itExpected == expected.end() && itActual == actual.end()) return std::string::npos;
    return static_cast<std::size_t>(itExpected - expected.begin());
}

std::string DescribeDifference(const SoakEventLog& expected, const SoakEventLog& actual, std::size_t nAt) {
    std::ostringstream text;
    // Up to three events either side: index 10 shows 7 to 13, index 2 starts at 0. The test comes
    // first because the unsigned nAt - 3 would wrap.
    const std::size_t nFrom = nAt > 3 ? nAt - 3 : 0;
    const auto describe = [&](const char* pszWhat, const SoakEventLog& log) {
        text << pszWhat << ":\n";
        for (std::size_t i = nFrom; i < std::min(log.size(), nAt + 4); ++i)
            text << (i == nAt ? " >> " : "    ") << DescribeSoakEvent(log[i]) << "\n";
        // A log that ended before nAt has no event to mark, so the gap is marked instead.
        if (nAt >= log.size()) text << " >> (nothing)\n";
    };
    describe("the timer rules predict", expected);
    describe("the control did", actual);
    return text.str();
}

}  // namespace zarn::test
