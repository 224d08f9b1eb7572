// A control as a host holds it: its window created on a manual clock, the error log tapped, and
// a check that no test leaves the registry lock taken.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/CriticalSection.h"
#include "platform/loop/Clock.h"
#include "tests/support/TimerLog.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn::test {

class ControlFixture : public ::testing::Test {
protected:
    ControlFixture() : m_clockScope(clock) {
        ctrl = std::make_unique<TimerLoggingCtrl>();
        ctrl->CreateControlWindow();
    }
    ~ControlFixture() override { zplat::ResetAllocationFaults(); }

    // The lock is free again: every path left it as often as it entered it.
    void ExpectLockReleased() const {
        EXPECT_EQ(zplat::CriticalSectionDepth(&ctrl->m_csAccess), 0);
        EXPECT_FALSE(zplat::CriticalSectionHeld(&ctrl->m_csAccess));
    }

    CZARN_Data* Variable(const char* pszUpperName) const {
        CObject* pFound = nullptr;
        return ctrl->m_mapVariables.Lookup(pszUpperName, pFound) ? static_cast<CZARN_Data*>(pFound) : nullptr;
    }

    zplat::ManualClock clock;
    zarn::ErrorLogTap log;
    std::unique_ptr<TimerLoggingCtrl> ctrl;

private:
    zplat::ScopedClock m_clockScope;
};

}  // namespace zarn::test
