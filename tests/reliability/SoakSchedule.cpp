/*
 * Lays out the run as adjoining segments of simulated time, each with a kind of fault, and draws
 * what a given read or question gets. The segments are drawn once, in the constructor, and do not
 * change afterwards. An answer comes from the segment at the call's time plus a random stream
 * keyed by the call's number; a question's script comes from its number alone. Because no draw
 * leaves state behind, two callers that ask with the same arguments get the same result, in
 * whatever order they ask.
 */
#include "tests/reliability/SoakSchedule.h"

#include <algorithm>

#include "platform/dialogs/MessageBoxStyles.h"
#include "tests/reliability/SoakRandom.h"

namespace zarn::test {
namespace {

// Salts that keep the draws of different purposes apart.
constexpr std::uint64_t kSegmentDraws = 1;
constexpr std::uint64_t kAnswerDraws = 2;
// SoakProcessor::MoveMeters keys its draws with 7 under the same seed, so a new purpose needs a
// number other than these and 7.
constexpr std::uint64_t kQuestionDraws = 3;

// The first simulated minute runs clean, so the memory baseline is taken after every path
// (and every description) has run once but in no fault of its own.
constexpr long long kFirstSegmentMs = 20'000;

struct Weighted {
    ESoakSegment eKind;
    int nWeight;
};
// The weights add up to 100, so each reads as a percentage, but DrawSegmentKind sums them itself
// and other totals work too.
constexpr Weighted kSegmentWeights[] = {
    {ESoakSegment::Good, 30},    {ESoakSegment::Question, 12},   {ESoakSegment::SilentNoBox, 12},
    {ESoakSegment::NoBlock, 10}, {ESoakSegment::ShortBlock, 10}, {ESoakSegment::Slow, 12},
    {ESoakSegment::Mixed, 14},
};

ESoakSegment DrawSegmentKind(SoakRandom& random) {
    int nTotal = 0;
    for (const Weighted& w : kSegmentWeights) nTotal += w.nWeight;
    auto nDraw = static_cast<int>(random.Below(static_cast<std::uint64_t>(nTotal)));
    // Walks the table, taking off each weight passed. A draw of 45 becomes 15 after Good and 3
    // after Question, which is below 12, so it picks SilentNoBox.
    for (const Weighted& w : kSegmentWeights) {
        if (nDraw < w.nWeight) return w.eKind;
        nDraw -= w.nWeight;
    }
    return ESoakSegment::Good;
}

// The draws come from the caller's stream, already past the draws that chose the fault. Adding or
// reordering a draw here changes the runs that existing seeds give.
SoakAnswer Fault(ESoakAnswer eKind, SoakRandom& random, int nSize) {
    SoakAnswer answer;
    answer.eKind = eKind;
    switch (eKind) {
        case ESoakAnswer::Silent:
            // A processor that does not answer often makes the link wait for it first.
            answer.nDelayMs = random.Percent(40) ? 0 : static_cast<int>(random.Between(20, 300));
            answer.bSilentWithBlock = random.Percent(20);
            break;
        case ESoakAnswer::NoBlock:
            answer.nDelayMs = random.Percent(70) ? 0 : static_cast<int>(random.Between(20, 300));
            break;
        case ESoakAnswer::Short:
            // Gives 0 to nSize - 1, so the block is always shorter than a positive request. The
            // max keeps the bound at 1 or more; a size of 0 gives length 0.
            answer.nLength = static_cast<int>(random.Below(static_cast<std::uint64_t>(std::max(nSize, 1))));
            break;
        case ESoakAnswer::Good:
            break;
    }
    return answer;
}

}  // namespace

const char* SoakSegmentName(ESoakSegment eKind) {
    switch (eKind) {
        case ESoakSegment::Good:
            return "good";
        case ESoakSegment::Question:
            return "error 54, question";
        case ESoakSegment::SilentNoBox:
            return "error 54, no boxes";
        case ESoakSegment::NoBlock:
            return "no block";
        case ESoakSegment::ShortBlock:
            return "short blocks";
        case ESoakSegment::Slow:
            return "slow answers";
        case ESoakSegment::Mixed:
            return "mixed";
    }
    return "?";
}

SoakSchedule::SoakSchedule(std::uint64_t nSeed, long long llLengthMs) : m_nSeed(nSeed) {
    SoakRandom random(nSeed, kSegmentDraws);
    long long llStart = 0;
    // The second condition makes one segment even for a length of 0, which SegmentIndexAt relies
    // on. Each segment starts where the one before ended, and the last may run past llLengthMs.
    while (llStart < llLengthMs || m_segments.empty()) {
        SoakSegment segment;
        segment.llStartMs = llStart;
        if (m_segments.empty()) {
            segment.eKind = ESoakSegment::Good;
            segment.llEndMs = kFirstSegmentMs;
        } else {
            segment.eKind = DrawSegmentKind(random);
            segment.llEndMs = llStart + random.Between(3'000, 90'000);
            // About three segments in ten fail on every call; the others let some calls through,
            // so recovery between faults is exercised as well.
            segment.nFaultPercent = random.Percent(30) ? 100 : static_cast<int>(random.Between(20, 90));
        }
        llStart = segment.llEndMs;
        m_segments.push_back(segment);
    }
}

std::size_t SoakSchedule::SegmentIndexAt(long long llAtMs) const {
    // Finds the first segment whose end lies after the time, which works because the ends ascend.
    // A time equal to an end belongs to the next segment: 19'999 is in segment 0, 20'000 in
    // segment 1 if there is one.
    const auto it = std::upper_bound(m_segments.begin(), m_segments.end(), llAtMs,
                                     [](long long llAt, const SoakSegment& s) { return llAt < s.llEndMs; });
    return it == m_segments.end() ? m_segments.size() - 1 : static_cast<std::size_t>(it - m_segments.begin());
}

SoakAnswer SoakSchedule::AnswerFor(long long nCall, long long llAtMs, int nSize) const {
    const SoakSegment& segment = SegmentAt(llAtMs);
    // The time chooses only the segment; the numbers depend on the seed and nCall. Both callers
    // must therefore count reads alike and pass the time before the answer's delay.
    SoakRandom random(m_nSeed, kAnswerDraws, static_cast<std::uint64_t>(nCall));
    if (segment.eKind == ESoakSegment::Good || !random.Percent(segment.nFaultPercent)) return {};
    switch (segment.eKind) {
        case ESoakSegment::Question:
        case ESoakSegment::SilentNoBox:
            return Fault(ESoakAnswer::Silent, random, nSize);
        case ESoakSegment::NoBlock:
            return Fault(ESoakAnswer::NoBlock, random, nSize);
        case ESoakSegment::ShortBlock:
            return Fault(ESoakAnswer::Short, random, nSize);
        case ESoakSegment::Slow: {
            SoakAnswer answer;
            answer.nDelayMs = static_cast<int>(random.Between(20, 300));
            return answer;
        }
        case ESoakSegment::Mixed: {
            // 0 is a good answer, 4 a slow one, and 1 to 3 index the array below after taking off
            // 1, so each outcome has one chance in five.
            const auto nWhich = random.Below(5);
            if (nWhich == 0) return {};
            if (nWhich == 4) {
                SoakAnswer answer;
                answer.nDelayMs = static_cast<int>(random.Between(20, 300));
                return answer;
            }
            const ESoakAnswer aeKinds[] = {ESoakAnswer::Silent, ESoakAnswer::NoBlock, ESoakAnswer::Short};
            return Fault(aeKinds[nWhich - 1], random, nSize);
        }
        case ESoakSegment::Good:
            break;
    }
    return {};
}

SoakQuestionScript SoakSchedule::Question(long long nQuestion) const {
    SoakRandom random(m_nSeed, kQuestionDraws, static_cast<std::uint64_t>(nQuestion));
    SoakQuestionScript script;
    const auto nSpeed = random.Below(10);
    // Three in ten answers come in under 50 ms, before a 50 ms timer set when the box opened could
    // tick; five take up to a second and two up to four seconds.
    script.nAnswerAfterMs = static_cast<int>(nSpeed < 3   ? random.Between(0, 49)
                                             : nSpeed < 8 ? random.Between(50, 1000)
                                                          : random.Between(1000, 4000));
    script.nButton = random.Percent(94) ? IDRETRY : IDCANCEL;
    const auto nAction = random.Below(100);
    // Out of 100, draws 0 to 2 load a description, 3 to 22 write a value and the other 77 do
    // nothing.
    script.eAction = nAction < 3    ? ESoakQuestionAction::LoadDescription
                     : nAction < 23 ? ESoakQuestionAction::WriteValue
                                    : ESoakQuestionAction::None;
    script.nActionDraw = random.Next();
    return script;
}

}  // namespace zarn::test
