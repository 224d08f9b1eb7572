// DialogTest: a fixture that runs each test on its own manual clock with a scripted user for
// message boxes and for dialogs, an owner window for the dialogs, and the test templates.
#pragma once

#include <gtest/gtest.h>

#include "tests/platform/dialogs/FormDialog.h"
#include "tests/platform/loop/ManualClockTest.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/ScriptedPresenter.h"

namespace zplat::test {

class DialogTest : public ManualClockTest {
protected:
    DialogTest() {
        RegisterTestTemplates();
        EXPECT_TRUE(owner.CreateTargetWindow());
    }

    ScriptedPresenter boxes;
    ScriptedDialogPresenter dialogs;
    CWnd owner;
};

}  // namespace zplat::test
