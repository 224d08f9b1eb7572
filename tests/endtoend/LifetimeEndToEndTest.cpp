// The host lets go of the control from inside its own calls: the processor question is open, or
// the about box; and the module's unload answer follows the objects and locks alive.
#include <gtest/gtest.h>

#include "platform/com/ComRuntime.h"
#include "platform/com/ModuleLoading.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/endtoend/HostFixture.h"

namespace zarn::endtoend {
namespace {

using zplat::AdvanceTime;
using zplat::Duration;

constexpr const char16_t* kMeters = u":GROUPS;\n0;VUMeters;1;0;2\n:VARS;\nL;2;1;0;0;0\n";

class LifetimeEndToEnd : public HostFixture {};

TEST_F(LifetimeEndToEnd, ReleasedInsideTheProcessorQuestion) {
    processor.fallback = {std::vector<BYTE>{0, 0}, 0, 1};
    LoadDescription(kMeters);
    AdvanceTime(Duration(500));
    processor.Script({std::nullopt, 54, 1});
    bool bAsked = false;
    user.Then([&](const zplat::MessageBoxRequest&) {
        bAsked = true;
        ReleaseControl();  // the host quits from the question's loop
        return IDCANCEL;
    });
    AdvanceTime(Duration(50));
    EXPECT_TRUE(bAsked);
    // The control is gone, and it did not close the host on its way out.
    EXPECT_TRUE(IsWindow(hostWindow.GetSafeHwnd()));
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
    const auto nReads = processor.requests.size();
    AdvanceTime(Duration(2000));
    EXPECT_EQ(processor.requests.size(), nReads);
}

TEST_F(LifetimeEndToEnd, TheWindowDestroyedInsideTheQuestion) {
    processor.fallback = {std::vector<BYTE>{0, 0}, 0, 1};
    LoadDescription(kMeters);
    AdvanceTime(Duration(500));
    processor.Script({std::nullopt, 54, 1});
    user.Then([&](const zplat::MessageBoxRequest&) {
        EXPECT_EQ(pOleObject->Close(OLECLOSE_NOSAVE), S_OK);
        return IDCANCEL;
    });
    AdvanceTime(Duration(50));
    // Still a control, without its window: calls go on.
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"L"), Arg(SHORT{0})}), 0);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
}

TEST_F(LifetimeEndToEnd, ReleasedInsideTheAboutBox) {
    dialogs.Then(1, [this](zplat::DialogDriver& driver) {
        ReleaseControl();
        driver.Click(IDOK);
    });
    // The call that opened the box is the host's last: its reference goes while the box is open.
    IDispatch* pLast = pDispatch;
    pLast->AddRef();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(pLast->Invoke(DISPID_ABOUTBOX, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    pLast->Release();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

TEST_F(LifetimeEndToEnd, UnloadingWaitsForObjectsAndServerLocks) {
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);  // the control is alive
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1", &clsid), S_OK);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&pFactory)),
              S_OK);
    EXPECT_EQ(pFactory->LockServer(TRUE), S_OK);
    ReleaseControl();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);  // a server lock is held
    EXPECT_EQ(pFactory->LockServer(FALSE), S_OK);
    pFactory->Release();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

}  // namespace
}  // namespace zarn::endtoend
