// XvfbDisplay: a virtual X display for the tests of real windows. The first test that asks starts
// Xvfb, which picks a free display number itself and tells it once it accepts connections
// (-displayfd), so nothing guesses a number or waits a fixed time; DISPLAY then names it for the
// rest of the program, and the server is stopped when the program's tests are over, or when the
// program ends otherwise (a timeout, a signal). Without Xvfb installed, or when it cannot start,
// the tests that need it skip.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zarn_test {

class XvfbDisplay {
public:
    // The display's name (":5"), starting the server on the first call; empty when there is
    // none, with the reason in *pWhy.
    static std::string Start(std::string* pWhy);
    // Stops the server, if one runs; DISPLAY goes back to what it was.
    static void Stop();
};

}  // namespace zarn_test

// In a test or a fixture's SetUp: skips the test when no virtual display can be had.
#define ZARN_REQUIRE_XVFB()                                              \
    do {                                                                 \
        std::string strWhyNoDisplay;                                     \
        if (::zarn_test::XvfbDisplay::Start(&strWhyNoDisplay).empty())   \
            GTEST_SKIP() << "no virtual X display: " << strWhyNoDisplay; \
    } while (false)
