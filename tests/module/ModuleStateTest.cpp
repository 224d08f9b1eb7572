// Module states: each module answers for itself, AFX_MANAGE_STATE makes a state current on its
// thread and nests, and a module's lifetime runs its module object's start and end under its
// state, ending a module whose start failed at once.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/COleControlModule.h"
#include "platform/com/ModuleLifetime.h"
#include "platform/com/ModuleState.h"
#include "platform/com/detail/ModuleIdentity.h"

namespace {

// dlopen with a null name gives the main program's handle, and gives the same value each time, so
// the tests can compare it by pointer. The reference is not given back: the main program stays
// loaded until the process ends.
HMODULE Program() {
    return static_cast<HMODULE>(dlopen(nullptr, RTLD_LAZY));
}

TEST(ModuleState, WithoutAnyManagedStateTheProgramsStateIsCurrent) {
    ASSERT_NE(AfxGetModuleState(), nullptr);
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentInstanceHandle, Program());
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, Program());
    EXPECT_EQ(AfxGetInstanceHandle(), Program());
}

TEST(ModuleState, ManagedStatesNestAndEachScopePutsBackTheOneBefore) {
    // Taken before any scope opens, so the last check compares with the state that really was
    // current. Both local states are declared outside the scopes that manage them and so outlive
    // their time as the current state.
    AFX_MODULE_STATE* pProgram = AfxGetModuleState();
    AFX_MODULE_STATE outer;
    AFX_MODULE_STATE inner;
    {
        AFX_MANAGE_STATE(&outer);
        EXPECT_EQ(AfxGetModuleState(), &outer);
        {
            AFX_MANAGE_STATE(&inner);
            EXPECT_EQ(AfxGetModuleState(), &inner);
        }
        EXPECT_EQ(AfxGetModuleState(), &outer);
    }
    EXPECT_EQ(AfxGetModuleState(), pProgram);
}

TEST(ModuleState, AManagedStateIsCurrentOnlyOnItsThread) {
    AFX_MODULE_STATE mine;
    AFX_MANAGE_STATE(&mine);
    // The thread writes this through the reference capture, and join() returns before it is read,
    // so the two threads never touch it at once.
    AFX_MODULE_STATE* pOnOtherThread = nullptr;
    std::thread([&] { pOnOtherThread = AfxGetModuleState(); }).join();
    EXPECT_NE(pOnOtherThread, &mine);
    EXPECT_EQ(pOnOtherThread->m_hCurrentInstanceHandle, Program());
    EXPECT_EQ(AfxGetModuleState(), &mine);
}

// The probe is a module of its own: its code reads its own state whatever state is current,
// while the platform sees the state of the module being served.
class ProbeModule : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol here, so a probe that lacks one fails in SetUp and not in
        // the middle of a test. RTLD_LOCAL keeps its names out of the global scope; the tests
        // reach them through the handle.
        m_pHandle = dlopen(ZARN_STATE_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_pHandle, nullptr) << dlerror();
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp failed, and then there is no handle to
        // close.
        if (m_pHandle != nullptr) dlclose(m_pHandle);
    }
    // Function is a plain function type, such as HINSTANCE(). The cast is unchecked, so the type
    // must match the probe's function exactly; a name the probe doesn't export gives null.
    template <class Function>
    Function* Find(const char* pszName) {
        return reinterpret_cast<Function*>(dlsym(m_pHandle, pszName));
    }
    HMODULE Module() const { return static_cast<HMODULE>(m_pHandle); }

private:
    void* m_pHandle = nullptr;
};

TEST_F(ProbeModule, AModulesCodeGetsItsOwnHandleWhateverStateIsCurrent) {
    auto* pfnInstance = Find<HINSTANCE()>("ProbeInstanceHandle");
    auto* pfnState = Find<AFX_MODULE_STATE*()>("ProbeStaticState");
    ASSERT_NE(pfnInstance, nullptr);
    ASSERT_NE(pfnState, nullptr);
    EXPECT_EQ(pfnInstance(), Module());
    // The call on the right is compiled into the test program and so gives the program's state,
    // while the probe's function gives the probe's.
    EXPECT_NE(pfnState(), AfxGetStaticModuleState());
    EXPECT_EQ(pfnState()->m_hCurrentResourceHandle, Module());

    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    EXPECT_EQ(pfnInstance(), Module());
    EXPECT_EQ(AfxGetInstanceHandle(), Program());
}

TEST_F(ProbeModule, WhileAModuleServesACallUnderItsStateThePlatformSeesThatState) {
    auto* pfnServing = Find<AFX_MODULE_STATE*()>("ProbeCurrentStateWhileServing");
    auto* pfnState = Find<AFX_MODULE_STATE*()>("ProbeStaticState");
    ASSERT_NE(pfnServing, nullptr);
    // The probe makes its own state current only within the call: the state it returns is its own,
    // and the one noted here must be current again afterwards.
    AFX_MODULE_STATE* pBefore = AfxGetModuleState();
    EXPECT_EQ(pfnServing(), pfnState());
    EXPECT_EQ(AfxGetModuleState(), pBefore);
}

// A module object that notes its start and end and the state current during each.
class RecordingModule final : public COleControlModule {
public:
    enum class Start { Succeeds, Fails, Throws };

    RecordingModule(AFX_MODULE_STATE* pState, Start start)
        : COleControlModule(nullptr, pState), m_start(start) {}

    // The call and the state are noted before the outcome is chosen, so a start that fails or
    // throws leaves its record too. For Fails, the base class's InitInstance is not run.
    BOOL InitInstance() override {
        calls.push_back("InitInstance");
        pStateInInit = AfxGetModuleState();
        if (m_start == Start::Throws) throw std::runtime_error("start");
        return m_start == Start::Succeeds ? COleControlModule::InitInstance() : FALSE;
    }
    int ExitInstance() override {
        calls.push_back("ExitInstance");
        pStateInExit = AfxGetModuleState();
        return COleControlModule::ExitInstance();
    }

    std::vector<std::string> calls;
    AFX_MODULE_STATE* pStateInInit = nullptr;
    AFX_MODULE_STATE* pStateInExit = nullptr;

private:
    Start m_start;
};

TEST(ModuleLifetime, StartsAtConstructionAndEndsAtDestructionUnderTheModulesState) {
    AFX_MODULE_STATE state;
    // Declared before the lifetime and so destroyed after it: the lifetime's destructor still
    // calls ExitInstance on this object.
    RecordingModule app(&state, RecordingModule::Start::Succeeds);
    EXPECT_EQ(state.m_pCurrentWinApp, &app);
    {
        zplat::ModuleLifetime lifetime(&state);
        EXPECT_EQ(app.calls, std::vector<std::string>{"InitInstance"});
        EXPECT_EQ(app.pStateInInit, &state);
        EXPECT_TRUE(state.m_bStarted);
        // The state is current only while InitInstance and ExitInstance run, not for as long as
        // the lifetime exists.
        EXPECT_NE(AfxGetModuleState(), &state);
    }
    EXPECT_EQ(app.calls, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
    EXPECT_EQ(app.pStateInExit, &state);
    EXPECT_FALSE(state.m_bStarted);
}

// The loader can't be told that a start failed: the module ends at once, and only once.
TEST(ModuleLifetime, AFailedStartEndsTheModuleAtOnceAndNotAgain) {
    for (RecordingModule::Start start : {RecordingModule::Start::Fails, RecordingModule::Start::Throws}) {
        SCOPED_TRACE(start == RecordingModule::Start::Fails ? "FALSE" : "exception");
        AFX_MODULE_STATE state;
        RecordingModule app(&state, start);
        {
            // In both cases the constructor returns normally, so the exception from InitInstance
            // doesn't reach the test. ExitInstance has already run by then, under the module's
            // state.
            zplat::ModuleLifetime lifetime(&state);
            EXPECT_EQ(app.calls, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
            EXPECT_EQ(app.pStateInExit, &state);
            EXPECT_FALSE(state.m_bStarted);
        }
        // Still the two calls made during construction: the destructor adds no second
        // ExitInstance.
        EXPECT_EQ(app.calls.size(), 2U);
    }
}

TEST(ModuleLifetime, AModuleWithoutAModuleObjectHasNothingToRun) {
    AFX_MODULE_STATE state;
    { zplat::ModuleLifetime lifetime(&state); }
    EXPECT_FALSE(state.m_bStarted);
}

TEST(COleControlModule, TheFirstModuleObjectIsTheModulesAndLeavesWithItsDestruction) {
    AFX_MODULE_STATE state;
    // Set before the module object is built, because the object takes its m_hInstance from the
    // state during construction.
    state.m_hCurrentInstanceHandle = Program();
    {
        RecordingModule first(&state, RecordingModule::Start::Succeeds);
        EXPECT_EQ(first.m_pszAppName, nullptr);
        EXPECT_EQ(first.m_hInstance, Program());
        {
            // A later object on the same state neither displaces the first nor, when destroyed,
            // clears the pointer to it.
            RecordingModule second(&state, RecordingModule::Start::Succeeds);
            EXPECT_EQ(state.m_pCurrentWinApp, &first);
        }
        EXPECT_EQ(state.m_pCurrentWinApp, &first);
    }
    EXPECT_EQ(state.m_pCurrentWinApp, nullptr);
}

TEST(ModuleIdentity, NamesTheModuleThatHoldsAnAddress) {
    zplat::ModuleIdentity identity;
    // Code of the platform's library, and of the program.
    ASSERT_TRUE(zplat::IdentifyModule(reinterpret_cast<const void*>(&AfxGetModuleState), identity));
    EXPECT_EQ(std::filesystem::path(identity.strPath).filename(), ZARN_PLATFORM_SONAME);
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so a non-null result shows
    // that strPath names the loaded copy and doesn't bring in another.
    void* pPlatform = dlopen(identity.strPath.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(pPlatform, nullptr);
    // Gives back only the reference just taken. The program itself uses the library, which stays
    // loaded, so the handle's value can still be compared below.
    dlclose(pPlatform);
    EXPECT_EQ(identity.hModule, static_cast<HMODULE>(pPlatform));
    EXPECT_TRUE(
        zplat::ModuleHoldsAddress(identity.hModule, reinterpret_cast<const void*>(&AfxGetModuleState)));
    EXPECT_FALSE(zplat::ModuleHoldsAddress(Program(), reinterpret_cast<const void*>(&AfxGetModuleState)));

    // Static, so that its address lies in the program's own image; a local variable would be on
    // the stack, which belongs to no module.
    static const int kInProgram = 0;
    ASSERT_TRUE(zplat::IdentifyModule(&kInProgram, identity));
    EXPECT_EQ(identity.hModule, Program());
    EXPECT_EQ(identity.hModule, zplat::ProgramModuleHandle());
    EXPECT_EQ(std::filesystem::path(identity.strPath).filename(), "module_tests");

    // A fresh object, since identity still holds the program's handle: only here can the null
    // check show that a failed look-up filled nothing in.
    zplat::ModuleIdentity untouched;
    EXPECT_FALSE(zplat::IdentifyModule(nullptr, untouched));
    // Not null, but an address so low that no loaded module holds it.
    EXPECT_FALSE(zplat::IdentifyModule(reinterpret_cast<const void*>(std::uintptr_t{16}), untouched));
    EXPECT_EQ(untouched.hModule, nullptr);
}

}  // namespace
