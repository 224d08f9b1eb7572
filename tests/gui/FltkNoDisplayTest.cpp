// Without a display the FLTK renderer is not chosen and the program goes on: FLTK, which ends the
// process when it cannot open one, is never asked. A program of its own, each case in a child
// that has never opened a display (the answer holds for the whole process).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/fltk/FltkDisplay.h"
#include "platform/render/fltk/FltkLoopBridge.h"
#include "tests/support/ChildProcess.h"

namespace zplat {
namespace {

TEST(FltkDisplay, WithoutADisplayTheBridgeIsNotMadeAndTheProgramGoesOn) {
    for (const char* pszDisplay :
         {static_cast<const char*>(nullptr), "", ":9999", "no-such-host.invalid:0"}) {
        const int nExit = zarn_test::RunInChild([&] {
            if (pszDisplay == nullptr)
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", pszDisplay, 1);
            if (FltkLoopBridge::Open() != nullptr || IsFltkDisplayOpen()) return 1;
            if (FltkDisplayDescriptor() != -1) return 2;
            return OpenFltkDisplay() ? 3 : 0;  // asked again: the same answer
        });
        EXPECT_EQ(nExit, 0) << (pszDisplay != nullptr ? pszDisplay : "no DISPLAY");
    }
}

}  // namespace
}  // namespace zplat
