/*
 * Checks the Windows-style module calls on top of the system loader: loading, export lookup, file
 * names, finding the module that holds an address, and unloading. Handles are counted references,
 * so each test frees what it loads, and the fixture refuses to start a test while the module is
 * still mapped. Failed loads and lookups are also judged by the text of LastLoadError, read right
 * after the call it describes.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/com/ModuleLoading.h"
#include "platform/com/TaskMemory.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

constexpr char kModule[] = ZARN_REGISTRY_TEST_MODULE;

// Whether the loader holds the module now; asks without loading it or keeping a reference.
bool IsLoaded(const std::string& path) {
    void* pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // A hit adds a reference, which would hold the module if it were not given back here.
    if (pHandle != nullptr) dlclose(pHandle);
    return pHandle != nullptr;
}

std::string FileName(HMODULE hModule) {
    char buffer[4096];
    const DWORD n = GetModuleFileNameA(hModule, buffer, sizeof buffer);
    // Built from the returned length, so a failed call, which returns 0, gives an empty string.
    return std::string(buffer, n);
}

// Exists for its address, which lies in the test program itself.
void LocalFunction() {}

class ModuleLoadingTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        ASSERT_FALSE(IsLoaded(kModule)) << "an earlier test left the module loaded";
    }
};

TEST_F(ModuleLoadingTest, AModuleLoadsGivesItsExportsAndUnloadsWithItsLastReference) {
    HMODULE hModule = LoadLibraryA(kModule);
    ASSERT_NE(nullptr, hModule) << zplat::LastLoadError();
    EXPECT_NE(nullptr, GetProcAddress(hModule, "DllGetClassObject"));
    EXPECT_NE(nullptr, GetProcAddress(hModule, "DllCanUnloadNow"));
    EXPECT_EQ(nullptr, GetProcAddress(hModule, "DllRegisterServer"));
    EXPECT_NE(std::string::npos, zplat::LastLoadError().find("DllRegisterServer")) << zplat::LastLoadError();
    // Compares the files and not the spelling of the paths, which may differ for the same module.
    EXPECT_TRUE(fs::equivalent(kModule, FileName(hModule)));

    // Loading again counts a reference on the same module.
    HMODULE hAgain = LoadLibraryA(kModule);
    EXPECT_EQ(hModule, hAgain);
    // Two loads make two references: this call leaves one and the module stays, the next takes the
    // last.
    EXPECT_TRUE(FreeLibrary(hAgain));
    EXPECT_TRUE(IsLoaded(kModule));
    EXPECT_TRUE(FreeLibrary(hModule));
    EXPECT_FALSE(IsLoaded(kModule));
}

TEST_F(ModuleLoadingTest, WhatCannotBeLoadedGivesNullAndAReason) {
    WriteBytes(folder / "text.so", "not a shared library\n");
    // A FIFO without a writer would keep the loader waiting for ever, a device would be read
    // without end: both are refused before the loader sees them.
    ASSERT_EQ(0, mkfifo((folder / "fifo.so").c_str(), 0600));
    // The check has to follow links: looked at by itself, the link would not show that it leads to
    // a FIFO.
    fs::create_symlink(folder / "fifo.so", folder / "link.so");
    const std::string kUnloadable[] = {
        (folder / "missing.so").string(), (folder / "text.so").string(), folder.string(),
        (folder / "fifo.so").string(),    (folder / "link.so").string(), "/dev/zero"};
    for (const std::string& path : kUnloadable) {
        SCOPED_TRACE(path);
        EXPECT_EQ(nullptr, LoadLibraryA(path.c_str()));
        // The text must hold the path as the caller gave it, so for link.so the link's own name
        // and not its target's.
        EXPECT_NE(std::string::npos, zplat::LastLoadError().find(path)) << zplat::LastLoadError();
    }
    EXPECT_EQ(nullptr, LoadLibraryA(nullptr));
    EXPECT_EQ(nullptr, LoadLibraryA(""));
    EXPECT_FALSE(zplat::LastLoadError().empty());
    EXPECT_EQ(nullptr, GetProcAddress(nullptr, "DllGetClassObject"));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(ModuleLoadingTest, ARelativePathNamesTheModuleByItsFullPath) {
    const fs::path saved = fs::current_path();
    fs::current_path(fs::path(kModule).parent_path());
    // The slash matters: dlopen looks for a name without one in the library search path, not in
    // the current directory.
    const std::string strRelative = "./" + fs::path(kModule).filename().string();
    HMODULE hModule = LoadLibraryA(strRelative.c_str());
    // Leaving the directory before asking for the name shows that the full path was settled at
    // load time; a relative one would no longer lead to the file.
    fs::current_path(folder);
    ASSERT_NE(nullptr, hModule) << zplat::LastLoadError();
    const std::string strName = FileName(hModule);
    EXPECT_EQ('/', strName.front()) << strName;
    EXPECT_TRUE(fs::equivalent(kModule, strName));
    EXPECT_TRUE(FreeLibrary(hModule));
    fs::current_path(saved);
}

TEST_F(ModuleLoadingTest, GetModuleFileNameNamesTheProgramAndCutsToTheBuffer) {
    const std::string strProgram = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(strProgram, FileName(nullptr));

    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    // A cut name returns the full buffer size and still ends in a zero: with size 5, a path
    // starting "/usr/bin" leaves "/usr" and the terminator.
    EXPECT_EQ(5u, GetModuleFileNameA(nullptr, buffer, 5));
    EXPECT_EQ(strProgram.substr(0, 4), std::string(buffer));
    EXPECT_EQ('x', buffer[5]);  // nothing beyond the size given
    EXPECT_EQ(0u, GetModuleFileNameA(nullptr, buffer, 0));
    EXPECT_EQ(0u, GetModuleFileNameA(nullptr, nullptr, 100));
}

TEST_F(ModuleLoadingTest, ModuleOfAddressFindsTheHolderWithoutKeepingAReference) {
    HMODULE hModule = LoadLibraryA(kModule);
    ASSERT_NE(nullptr, hModule) << zplat::LastLoadError();
    const auto pfn = GetProcAddress(hModule, "DllCanUnloadNow");
    ASSERT_NE(nullptr, pfn);
    EXPECT_EQ(hModule, zplat::ModuleOfAddress(reinterpret_cast<const void*>(pfn)));
    // Asked twice on purpose: a reference kept by either call would leave the module mapped after
    // the FreeLibrary below.
    EXPECT_EQ(hModule, zplat::ModuleOfAddress(reinterpret_cast<const void*>(pfn)));
    // Our one reference is the last: the module goes with it.
    EXPECT_TRUE(FreeLibrary(hModule));
    EXPECT_FALSE(IsLoaded(kModule));

    const std::string strProgram = fs::read_symlink("/proc/self/exe").string();
    HMODULE hProgram = zplat::ModuleOfAddress(reinterpret_cast<const void*>(&LocalFunction));
    ASSERT_NE(nullptr, hProgram);
    EXPECT_EQ(strProgram, FileName(hProgram));
    // CoTaskMemAlloc belongs to the platform library, so its address must lead there and not to
    // the program that calls it.
    HMODULE hPlatform = zplat::ModuleOfAddress(reinterpret_cast<const void*>(&CoTaskMemAlloc));
    ASSERT_NE(nullptr, hPlatform);
    EXPECT_EQ(ZARN_PLATFORM_SONAME, fs::path(FileName(hPlatform)).filename());

    int onTheStack = 0;
    // Stack memory is a valid address that no module holds, so it gives null just as a null
    // address does.
    EXPECT_EQ(nullptr, zplat::ModuleOfAddress(&onTheStack));
    EXPECT_EQ(nullptr, zplat::ModuleOfAddress(nullptr));
}

}  // namespace
}  // namespace registry_test
