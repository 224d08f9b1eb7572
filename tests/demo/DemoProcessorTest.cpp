// The simulated processor on its own: its memory, its level meters and the answers each fault
// gives, on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

#include "host/CZARN_DemoLevelMeter.h"
#include "host/CZARN_DemoProcessor.h"
#include "outside/ZARN_CallForm.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Exercises the simulated processor in layers: the memory directly, the meters with time points
// passed in, and then the whole processor through Read and Write. For the last, a ScopedClock puts
// a ManualClock in place, so a slow answer shows as an exact step of that clock and the meters
// move only when a test advances it. A processor's Read brings the meters' bytes in memory up to
// date before it answers, which is why the bytes around them are checked as well.
TEST(DemoMemory, KeepsWhatIsWrittenAndWrapsWithinALocation) {
    CZARN_DemoMemory memory;
    EXPECT_EQ(memory.Read(7, 100, 3), (std::vector<BYTE>{0, 0, 0}));  // never written
    const BYTE abBytes[] = {1, 2, 3};
    // Three bytes from the last address: 1 lands at 65535, then 2 and 3 go on at addresses 0 and 1
    // of the same location, not in location 8.
    memory.Write(7, 65535, abBytes, 3);
    EXPECT_EQ(memory.At(7, 65535), 1);
    EXPECT_EQ(memory.Read(7, 0, 2), (std::vector<BYTE>{2, 3}));
    EXPECT_EQ(memory.At(8, 0), 0) << "locations are apart";
    // A negative count gives an empty block, and a write of no bytes leaves the memory as it was.
    EXPECT_TRUE(memory.Read(7, 0, -1).empty());
    memory.Write(255, 10, abBytes, 0);
    EXPECT_EQ(memory.At(255, 10), 0);
}

// Twenty seconds of a meter read every 50 ms, as the control polls it.
std::vector<std::pair<int, int>> MeterReadings(int nChannel) {
    // A new meter for each call, fed times from the clock's epoch, so the readings depend on the
    // channel alone and two calls can be compared.
    CZARN_DemoLevelMeter meter(nChannel);
    std::vector<std::pair<int, int>> readings;
    // The end is left out: 20 s in steps of 50 ms are 400 readings.
    for (zplat::TimePoint t{}; t < zplat::TimePoint{} + seconds(20); t += milliseconds(50)) {
        meter.Update(t);
        readings.emplace_back(meter.Level(), meter.Peak());
    }
    return readings;
}

TEST(DemoLevelMeter, MovesAsAMeterDoesNotAsNoise) {
    // The most a level may fall in 50 ms: the release's time constant allows no faster.
    const double dMaxFall = 255.0 * (1.0 - std::exp(-0.050 / CZARN_DemoLevelMeter::kReleaseSeconds)) + 1.0;
    // The peak falls in a straight line, unlike the level's exponential release, so its limit is
    // the rate times 0.050 s on the scale of 255. The added 1 leaves room for rounding to whole
    // steps.
    const double dMaxPeakFall = 255.0 * CZARN_DemoLevelMeter::kPeakFallPerSecond * 0.050 + 1.0;
    for (int nChannel = 0; nChannel < 8; ++nChannel) {
        const std::vector<std::pair<int, int>> readings = MeterReadings(nChannel);
        std::set<int> levels;
        int nLowest = 255, nHighest = 0;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const auto [nLevel, nPeak] = readings[i];
            levels.insert(nLevel);
            nLowest = std::min(nLowest, nLevel);
            nHighest = std::max(nHighest, nLevel);
            EXPECT_LE(nLevel, nPeak) << "channel " << nChannel << " at read " << i;
            // The first reading has none before it. A rise makes the differences negative and
            // passes, so only the speed of falling is limited.
            if (i > 0) {
                EXPECT_LE(readings[i - 1].first - nLevel, dMaxFall)
                    << "channel " << nChannel << " at read " << i;
                EXPECT_LE(readings[i - 1].second - nPeak, dMaxPeakFall)
                    << "channel " << nChannel << " at read " << i;
            }
        }
        // It rises and falls over most of the scale, through many values.
        EXPECT_GT(levels.size(), 40u) << "channel " << nChannel;
        EXPECT_LT(nLowest, 40) << "channel " << nChannel;
        EXPECT_GT(nHighest, 120) << "channel " << nChannel;
        // The same times give the same readings: a signal, not noise.
        EXPECT_EQ(MeterReadings(nChannel), readings);
    }
    EXPECT_NE(MeterReadings(0), MeterReadings(1)) << "channels play apart";
}

TEST(DemoLevelMeter, ALongGapOrTimeGoingBackIsNoBurst) {
    CZARN_DemoLevelMeter meter(0);
    const zplat::TimePoint start{};
    meter.Update(start);
    EXPECT_EQ(meter.Level(), 0);  // at rest when it starts
    // The level after the gap is free; it is kept so that the step back to 1 s can be shown to
    // leave it alone.
    meter.Update(start + std::chrono::hours(1000));
    const BYTE bLevel = meter.Level();
    meter.Update(start + seconds(1));  // before the last time: nothing changes
    EXPECT_EQ(meter.Level(), bLevel);
}

// What one fault does to a read of six bytes and to the write after it. nBytes is compared only
// when a block comes back.
struct FaultAnswer {
    const char* pszName;
    EZARN_DemoFault eFault;
    bool bBlock;
    int nError;
    std::size_t nBytes;  // of the 6 asked for
    zplat::ClockDuration took;
    bool bWriteTaken;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const FaultAnswer& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class DemoProcessorFaultTest : public ::testing::TestWithParam<FaultAnswer> {
protected:
    // Declared before the scope that refers to it: members are destroyed in reverse order, so the
    // scope ends while the clock still exists.
    zplat::ManualClock clock;
    zplat::ScopedClock scope{clock};
};

TEST_P(DemoProcessorFaultTest, AnswersAsTheFaultSays) {
    const FaultAnswer& c = GetParam();
    CZARN_DemoProcessor processor;
    processor.SetSlowAnswer(milliseconds(250));
    const BYTE abBytes[] = {1, 2, 3, 4, 5, 6};
    processor.Memory().Write(3, 10, abBytes, 6);
    processor.SetFault(c.eFault);

    const zplat::TimePoint start = clock.Now();
    const CZARN_DemoProcessor::Answer answer = processor.Read(3, 10, 6);
    EXPECT_EQ(clock.Now() - start, c.took);
    EXPECT_EQ(answer.block.has_value(), c.bBlock);
    EXPECT_EQ(answer.nError, c.nError);
    if (answer.block) {
        // A short block is the front of what was asked for: with nBytes 3 it is {1, 2, 3}.
        EXPECT_EQ(*answer.block, std::vector<BYTE>(abBytes, abBytes + c.nBytes));
    }

    const BYTE bNew = 99;
    // The fault is still set. Under NoBlock the write is taken although the read gave nothing;
    // under NotResponding it is refused and the byte stays 1.
    EXPECT_EQ(processor.Write(3, 10, &bNew, 1), c.bWriteTaken);
    EXPECT_EQ(processor.Memory().At(3, 10), c.bWriteTaken ? 99 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DemoProcessorFaultTest,
    ::testing::Values(FaultAnswer{"None", EZARN_DemoFault::None, true, 0, 6, {}, true},
                      FaultAnswer{"NotResponding",
                                  EZARN_DemoFault::NotResponding,
                                  false,
                                  ZARN_ERROR_PROCESSOR_NOT_RESPONDING,
                                  0,
                                  {},
                                  false},
                      FaultAnswer{"NoBlock", EZARN_DemoFault::NoBlock, false, 0, 0, {}, true},
                      FaultAnswer{"ShortBlock", EZARN_DemoFault::ShortBlock, true, 0, 3, {}, true},
                      FaultAnswer{"Slow", EZARN_DemoFault::Slow, true, 0, 6, milliseconds(250), true}),
    [](const auto& test) { return std::string(test.param.pszName); });

TEST(DemoProcessor, MetersAreWrittenWhereTheyLieAndMoveWithTheClock) {
    zplat::ManualClock clock;
    zplat::ScopedClock scope(clock);
    CZARN_DemoProcessor processor;
    // Two bytes from 4096: the level there and its peak at 4097. The next meter's single byte
    // follows at 4098, so the neighbours lie at 4094, 4095, 4099 and 4100.
    processor.AddMeter(1, 4096, 2);
    processor.AddMeter(1, 4098, 1);  // a level without a peak
    const BYTE abNeighbours[] = {7, 7};
    processor.Memory().Write(1, 4094, abNeighbours, 2);
    processor.Memory().Write(1, 4099, abNeighbours, 2);

    // The answer is not needed: this read gives the meters their starting time, from which the
    // later ones move.
    processor.Read(1, 4096, 3);
    std::set<std::vector<BYTE>> seen;
    for (int i = 0; i < 40; ++i) {
        clock.Advance(milliseconds(50));
        // Index 0 is address 4094, so 2 and 3 are the first meter, 4 is the second, and the rest
        // are neighbours. The optional is taken without a check because no fault is set.
        const std::vector<BYTE> block = *processor.Read(1, 4094, 7).block;
        EXPECT_EQ(block[0], 7);
        EXPECT_EQ(block[1], 7);
        EXPECT_LE(block[2], block[3]) << "level, then peak";
        EXPECT_EQ(block[5], 7) << "the second meter takes one byte";
        EXPECT_EQ(block[6], 7);
        // The neighbours are constant, so blocks can differ only in the meters' three bytes; more
        // than 20 different ones in 40 reads means the meters move.
        seen.insert(block);
    }
    EXPECT_GT(seen.size(), 20u);
    // Without time passing the meters stand still.
    EXPECT_EQ(processor.Read(1, 4096, 3).block, processor.Read(1, 4096, 3).block);
}

}  // namespace
