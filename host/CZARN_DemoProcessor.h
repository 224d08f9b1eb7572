// CZARN_DemoProcessor: the signal processor the demo host talks to, simulated in the process.
// Its memory keeps what is written (presets, settings); its level meters move with the loop's
// clock; and a fault switched on at run time makes it answer as a failing link does.
#pragma once

#include <optional>
#include <vector>

#include "host/CZARN_DemoLevelMeter.h"
#include "host/CZARN_DemoMemory.h"
#include "host/ZARN_DemoFault.h"
#include "platform/loop/Clock.h"

class CZARN_DemoProcessor {
public:
    // What a read brings back: a block (or none) and the link's error, 0 or 54.
    struct Answer {
        std::optional<std::vector<BYTE>> block;
        int nError = 0;
    };

    static constexpr zplat::Duration kDefaultSlowAnswer{200};

    // A meter whose first value (the level) lies at nAddress and second (the peak) after it;
    // further values keep what is written to them. Meters are numbered as they are added: each
    // plays a channel of its own.
    void AddMeter(int nLocation, int nAddress, int nValues);

    void SetFault(EZARN_DemoFault eFault) { m_eFault = eFault; }
    EZARN_DemoFault Fault() const { return m_eFault; }
    // How long a call blocks under the "slow" fault.
    void SetSlowAnswer(zplat::Duration d) { m_slowAnswer = d; }
    zplat::Duration SlowAnswer() const { return m_slowAnswer; }

    // "GetData": the meters are brought to the clock's present, then nSize bytes from nAddress
    // are read, as the fault allows: none and error 54 (not responding), none (no block), half of
    // them rounded down (a short block), all of them after blocking for the slow-answer time.
    Answer Read(int nLocation, int nAddress, int nSize);
    // "SetData": the bytes are stored, after blocking under the "slow" fault. A processor that is
    // not responding takes nothing: false.
    bool Write(int nLocation, int nAddress, const BYTE* pBytes, int nCount);

    // The memory as it stands, as a front panel or a test sees it.
    CZARN_DemoMemory& Memory() { return m_memory; }
    const CZARN_DemoMemory& Memory() const { return m_memory; }

private:
    struct Meter {
        int nLocation;
        int nAddress;
        int nValues;
        CZARN_DemoLevelMeter meter;
    };
    void UpdateMeters(zplat::TimePoint now);

    CZARN_DemoMemory m_memory;
    std::vector<Meter> m_meters;
    EZARN_DemoFault m_eFault = EZARN_DemoFault::None;
    zplat::Duration m_slowAnswer = kDefaultSlowAnswer;
};
