// ManualClockTest: a fixture that runs each test on its own manual clock, starting at 0, and
// restores the clock before it afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/loop/Clock.h"

namespace zplat::test {

class ManualClockTest : public ::testing::Test {
protected:
    ManualClock clock;

private:
    ScopedClock m_scope{clock};
};

}  // namespace zplat::test
