// A host of one in-process control for the fuzz targets: the manual clock, a presenter that
// closes every box, common tools with a scripted processor and a display manager, and the
// control's window. One is built per input, so no input sees what an earlier one left.
#pragma once

#include <cstdlib>
#include <memory>

#include "control/CZARN_DataManagerCtrl.h"
#include "platform/loop/Clock.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"
#include "tests/support/FakeDisplayManager.h"
#include "tests/support/ScriptedPresenter.h"

namespace zarn::fuzz {

// The error log and the class registry go to the current directory (the run's own folder, which
// ./dm fuzz makes in the build tree) unless the environment names them.
inline void KeepFilesInWorkingFolder() {
    setenv("ZARN_ERROR_LOG", "zarn-fuzz-error.log", 0);
    setenv("ZARN_ERROR_LOG_MAX_BYTES", "1000000", 0);
    setenv("ZARN_REGISTRY", "zarn-fuzz-registry.db", 0);
}

class FuzzHost {
public:
    FuzzHost() : m_clockScope(clock) {
        tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
        tools.tools["DISPLAYMANAGER"] = static_cast<CZARN_OleWndEx*>(&display);
        ctrl = std::make_unique<CZARN_DataManagerCtrl>();
        ctrl->CreateControlWindow();
    }
    ~FuzzHost() { ctrl.reset(); }
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

    void ConnectTools() {
        ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    }

    zplat::ManualClock clock;
    zplat::ScriptedPresenter presenter;  // no script: every box closes as Escape would
    test::FakeCommunicationLayer processor;
    test::FakeDisplayManager display;
    test::FakeCommonTools tools;
    std::unique_ptr<CZARN_DataManagerCtrl> ctrl;

private:
    zplat::ScopedClock m_clockScope;
};

}  // namespace zarn::fuzz
