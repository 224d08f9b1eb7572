// The demo host started on the manual clock against the built module, with a registry and a
// project folder of its own and a scripted user, as the headless mode runs it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/CZARN_DemoHost.h"
#include "platform/loop/Clock.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedPresenter.h"

namespace zarn::demo {

// A fresh folder of the system's temporary folder, removed with the object.
class ScratchFolder : public zarn_test::ScratchFolder {
public:
    ScratchFolder();
};

// The options of a test run: the built module, the examples' description and templates, and
// the registry and project folder in the scratch folder.
ZARN_DemoOptions TestOptions(const ScratchFolder& folder);
std::string ExamplesFile(const char* pszName);

class DemoHostTest : public ::testing::Test {
protected:
    DemoHostTest();
    ~DemoHostTest() override;

    // Starts the host with the options as the test left them; the clock stands at 0 then.
    void StartHost();
    // Runs the host's loop for d of simulated time (less when the host is closed first).
    EZARN_DemoEnd Run(zplat::Duration d) { return host->RunFor(d); }
    // Runs until polling has gone on for a while (it starts half a second after the load), and
    // stops between two ticks, so that later runs of whole seconds hold whole numbers of ticks.
    void RunUntilPolling() { ASSERT_EQ(Run(zplat::Duration(1025)), EZARN_DemoEnd::Time); }
    // The statistics of a group as they stand now.
    ZARN_DemoGroupStatistics Group(const char* pszName) const;
    zplat::TimePoint Now() const { return clock.Now(); }

    ScratchFolder folder;
    zplat::ManualClock clock;
    zplat::ScopedClock clockScope{clock};
    zplat::ScriptedPresenter user;
    ZARN_DemoOptions options;
    std::unique_ptr<CZARN_DemoHost> host;
};

}  // namespace zarn::demo
