// zarn-regsvr run as a script runs it, against registries it cannot use: the printed line names
// the registry's own reason and file beside the module's result, the exit status is the one
// docs/tools.md gives, and the file is left as it was. Each run is a child process, so that it can
// have a file-size limit or another user (rights bind no superuser).
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/com/RegistryPath.h"
#include "tests/registration/RegistrationFixture.h"

namespace registration_test {
namespace {

namespace fs = std::filesystem;

constexpr char kTool[] = ZARN_REGSVR_PATH;
constexpr char kModulePath[] = ZARN_MODULE_PATH;

enum class Registry {
    RandomBytes,    // a file of random bytes
    Corrupt,        // a registry whose pages after the first are overwritten
    Folder,         // a folder at the file's place
    Locked,         // another process holds the write lock for the whole run
    ReadOnly,       // a registry the tool's user may read but not write
    FileSizeLimit,  // a registry, and the tool's files may not grow past 512 bytes
    EmptyPath,      // --registry ""
};

struct ToolCase {
    const char* pszName;
    Registry registry;
    bool bUnregister;
    int nStatus;
    const char* pszPrinted;  // a part of what the tool prints
};

void PrintTo(const ToolCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

constexpr uid_t kNobody = 65534;
// Every registry failure here fails the data manager's first step, the type library
// (SELFREG_E_TYPELIB, 0x80040200, whose low byte 0 becomes status 255).
constexpr char kTypeLibStep[] = "failed: 0x80040200 (SELFREG_E_TYPELIB";
constexpr rlim_t kFileSizeLimit = 512;

class RegSvrTool : public RegistrationTest, public ::testing::WithParamInterface<ToolCase> {
protected:
    // Runs the tool with these arguments in a child process whose SIGXFSZ is at its default
    // action, as a shell leaves it.
    registry_test::ChildRun RunTool(const std::vector<std::string>& arguments, rlim_t nFileSizeLimit,
                                    bool bUnprivileged) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(kTool));
        for (const std::string& strArgument : arguments)
            argv.push_back(const_cast<char*>(strArgument.c_str()));
        argv.push_back(nullptr);
        return registry_test::RunInChild([&](int nOutput) {
            signal(SIGXFSZ, SIG_DFL);
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGXFSZ);
            sigprocmask(SIG_UNBLOCK, &set, nullptr);
            if (nFileSizeLimit != RLIM_INFINITY && zarn_test::LimitFileSize(nFileSizeLimit) != 0) return 200;
            if (bUnprivileged && geteuid() == 0) {
                if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return 202;
            }
            if (dup2(nOutput, STDOUT_FILENO) < 0 || dup2(nOutput, STDERR_FILENO) < 0) return 203;
            execv(kTool, argv.data());
            return 204;
        });
    }

    // A registry holding one class's ProgID, as another module's registration left it.
    void MakeRegistryWithAValue() {
        Write("Zarn.Other.1\\CLSID", "", "{00000000-0000-0000-0000-000000000001}");
    }
};

TEST_P(RegSvrTool, NamesTheRegistrysReasonAndLeavesItAsItWas) {
    const ToolCase& c = GetParam();
    std::unique_ptr<registry_test::RawConnection> pOther;
    rlim_t nFileSizeLimit = RLIM_INFINITY;
    bool bUnprivileged = false;
    registry_test::ScopedSetting registrySetting{zplat::kRegistrySetting,
                                                 std::getenv(zplat::kRegistrySetting)};
    registry_test::ScopedSetting home{"HOME", std::getenv("HOME")};
    registry_test::ScopedSetting dataHome{"XDG_DATA_HOME", std::getenv("XDG_DATA_HOME")};
    switch (c.registry) {
        case Registry::RandomBytes: {
            std::mt19937 random(20270101);
            std::string strBytes(8192, '\0');
            for (char& ch : strBytes) ch = static_cast<char>(random());
            registry_test::WriteBytes(registryFile, strBytes);
            break;
        }
        case Registry::Corrupt: {
            {
                zplat::RegistryStore store;
                ASSERT_EQ(S_OK, store.Open());
                for (int i = 0; i < 200; ++i)
                    ASSERT_EQ(S_OK, store.SetValue("Key" + std::to_string(i), "", std::string(100, 'v')));
            }
            std::string strBytes = registry_test::ReadBytes(registryFile);
            for (std::size_t i = 4096; i < strBytes.size(); ++i) strBytes[i] = static_cast<char>(0xA5);
            registry_test::WriteBytes(registryFile, strBytes);
            break;
        }
        case Registry::Folder:
            fs::create_directory(registryFile);
            break;
        case Registry::Locked:
            MakeRegistryWithAValue();
            break;
        case Registry::ReadOnly:
            MakeRegistryWithAValue();
            ASSERT_EQ(0, chmod(registryFile.c_str(), 0444));
            // The unprivileged user reaches the folder and writes the module's error log.
            ASSERT_EQ(0, chmod(folder.c_str(), 0755));
            registry_test::WriteBytes(folder / "ZARN_ErrorHandling.log", "");
            ASSERT_EQ(0, chmod((folder / "ZARN_ErrorHandling.log").c_str(), 0666));
            bUnprivileged = true;
            break;
        case Registry::FileSizeLimit:
            MakeRegistryWithAValue();
            nFileSizeLimit = kFileSizeLimit;
            break;
        case Registry::EmptyPath:
            // An empty ZARN_REGISTRY stands for the user's own registry, here one below this folder.
            registrySetting.Set(nullptr);
            dataHome.Set(nullptr);
            home.Set((folder / "home").c_str());
            break;
    }
    const bool bFile = fs::is_regular_file(registryFile);
    const std::string strBefore = bFile ? registry_test::ReadBytes(registryFile) : "";
    // Taken after the file was last read here: closing any descriptor of a file gives up every
    // lock the process holds on it.
    if (c.registry == Registry::Locked) {
        pOther = std::make_unique<registry_test::RawConnection>(registryFile);
        ASSERT_EQ(SQLITE_OK, pOther->Execute("BEGIN IMMEDIATE"));
    }

    std::vector<std::string> arguments = {"--registry",
                                          c.registry == Registry::EmptyPath ? "" : registryFile.string()};
    if (c.bUnregister) arguments.push_back("-u");
    arguments.push_back(kModulePath);
    const registry_test::ChildRun run = RunTool(arguments, nFileSizeLimit, bUnprivileged);
    if (pOther) {
        EXPECT_EQ(SQLITE_OK, pOther->Execute("ROLLBACK"));
    }

    EXPECT_EQ(0, run.nSignal) << "a signal ended the tool";
    EXPECT_EQ(c.nStatus, run.nExit) << run.strOutput;
    EXPECT_NE(std::string::npos, run.strOutput.find(c.pszPrinted)) << run.strOutput;
    if (c.registry == Registry::EmptyPath) {
        EXPECT_FALSE(fs::exists(folder / "home")) << "the user's registry was made";
    } else {
        const std::string strEntry = c.bUnregister ? "DllUnregisterServer" : "DllRegisterServer";
        EXPECT_NE(std::string::npos, run.strOutput.find(strEntry + " in ")) << run.strOutput;
        EXPECT_NE(std::string::npos, run.strOutput.find(kTypeLibStep)) << run.strOutput;
        EXPECT_NE(std::string::npos, run.strOutput.find("; registry: ")) << run.strOutput;
        EXPECT_NE(std::string::npos, run.strOutput.find("(" + registryFile.string() + ")")) << run.strOutput;
    }
    if (bFile) {
        EXPECT_EQ(strBefore, registry_test::ReadBytes(registryFile)) << "the registry changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registries, RegSvrTool,
    ::testing::Values(
        ToolCase{"RandomBytes", Registry::RandomBytes, false, 255,
                 "; registry: reading the registry: the file is not a registry database"},
        ToolCase{"Corrupt", Registry::Corrupt, false, 255,
                 "; registry: reading the registry: database disk image is malformed"},
        ToolCase{"AFolder", Registry::Folder, false, 255,
                 "; registry: opening the registry: a folder is at the file's place"},
        ToolCase{"LockedByAnotherProcess", Registry::Locked, false, 255,
                 "; registry: beginning a registry transaction: the registry database is locked by another "
                 "connection"},
        ToolCase{"LockedByAnotherProcessUnregistering", Registry::Locked, true, 255,
                 "; registry: beginning a registry transaction: the registry database is locked by another "
                 "connection"},
        ToolCase{"ReadOnly", Registry::ReadOnly, false, 255, "attempt to write a readonly database"},
        ToolCase{"FileSizeLimit", Registry::FileSizeLimit, false, 255,
                 "a file of the registry would grow past the process's file-size limit (512 bytes)"},
        ToolCase{"EmptyPath", Registry::EmptyPath, false, 87, "--registry: names no file"}),
    [](const ::testing::TestParamInfo<ToolCase>& testInfo) { return std::string(testInfo.param.pszName); });

}  // namespace
}  // namespace registration_test
