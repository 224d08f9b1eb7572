// The soak's fault schedule: stretches of simulated time in which the processor answers well or
// fails in one way (or in every way by turns), what each "GetData" call gets, and how the user
// answers each processor question. Every draw is a pure function of the seed and the call's or
// question's number, so the processor and the model of the timer rules draw alike.
#pragma once

#include <cstdint>
#include <vector>

namespace zarn::test {

enum class ESoakSegment { Good, Question, SilentNoBox, NoBlock, ShortBlock, Slow, Mixed };
const char* SoakSegmentName(ESoakSegment eKind);

enum class ESoakAnswer {
    Good,     // the whole block, error 0
    Silent,   // error 54: not responding (sometimes with a block, which must not be spread)
    NoBlock,  // error 0 and no block
    Short,    // error 0 and fewer bytes than asked for (possibly none)
};

struct SoakAnswer {
    ESoakAnswer eKind = ESoakAnswer::Good;
    int nDelayMs = 0;  // how long the call takes: the processor moves the clock by this
    int nLength = 0;   // bytes of a short block
    bool bSilentWithBlock = false;
};

struct SoakSegment {
    long long llStartMs = 0;
    long long llEndMs = 0;
    ESoakSegment eKind = ESoakSegment::Good;
    int nFaultPercent = 100;  // how many of its calls fail as its kind says
};

// What the user (and the host, from inside the question's loop) does with one question.
enum class ESoakQuestionAction { None, WriteValue, LoadDescription };
struct SoakQuestionScript {
    int nAnswerAfterMs = 0;  // simulated time the box stays open
    int nButton = 0;         // IDRETRY mostly, sometimes IDCANCEL
    ESoakQuestionAction eAction = ESoakQuestionAction::None;
    std::uint64_t nActionDraw = 0;  // picks the variable and value, or the description
};

class SoakSchedule {
public:
    SoakSchedule(std::uint64_t nSeed, long long llLengthMs);

    const std::vector<SoakSegment>& Segments() const { return m_segments; }
    // The segment holding the time (the last one for times past the end).
    std::size_t SegmentIndexAt(long long llAtMs) const;
    const SoakSegment& SegmentAt(long long llAtMs) const { return m_segments[SegmentIndexAt(llAtMs)]; }

    // The answer to the nCall-th "GetData" call of the run, made at llAtMs for nSize bytes.
    SoakAnswer AnswerFor(long long nCall, long long llAtMs, int nSize) const;
    // The nQuestion-th processor question of the run.
    SoakQuestionScript Question(long long nQuestion) const;

    std::uint64_t Seed() const { return m_nSeed; }

private:
    std::uint64_t m_nSeed;
    std::vector<SoakSegment> m_segments;
};

}  // namespace zarn::test
