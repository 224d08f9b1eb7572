// FltkFixture: a test of real windows: the virtual display (XvfbDisplay.h), the FLTK bridge on the
// test's thread, and the system clock. Skips without Xvfb; fails when the display is there but
// cannot be opened.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/fltk/FltkLoopBridge.h"
#include "tests/support/XvfbDisplay.h"

namespace zplat::test {

class FltkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ZARN_REQUIRE_XVFB();
        bridge = FltkLoopBridge::Open();
        ASSERT_NE(bridge, nullptr) << "the virtual display could not be opened";
    }
    void TearDown() override { bridge.reset(); }

    std::unique_ptr<FltkLoopBridge> bridge;
};

}  // namespace zplat::test
