/*
 * Builds the options and scratch paths the demo tests share, and starts a host from them as the
 * test has left them; StartHost must come before Group, which goes through the host pointer.
 */
#include "tests/demo/DemoHostFixture.h"

#include <cstdlib>

namespace zarn::demo {

ScratchFolder::ScratchFolder() : zarn_test::ScratchFolder("zarn-demo") {
    EXPECT_FALSE(Path().empty());
}

std::string ExamplesFile(const char* pszName) {
    return (std::filesystem::path(ZARN_DEMO_EXAMPLES) / pszName).string();
}

ZARN_DemoOptions TestOptions(const ScratchFolder& folder) {
    ZARN_DemoOptions options = ZARN_DemoOptions::Defaults();
    options.strModule = ZARN_MODULE_PATH;
    options.strRegistry = (folder.Path() / "registry.db").string();
    options.strDescription = ExamplesFile("description.csv");
    options.strAppPath = ZARN_DEMO_EXAMPLES;
    options.strProjectDir = (folder.Path() / "project").string();
    std::filesystem::create_directories(options.strProjectDir);
    return options;
}

// The folder is declared before the options, so its path exists by now.
DemoHostTest::DemoHostTest() : options(TestOptions(folder)) {}

DemoHostTest::~DemoHostTest() {
    host.reset();
}

void DemoHostTest::StartHost() {
    host = std::make_unique<CZARN_DemoHost>(options);
    std::string strError;
    ASSERT_TRUE(host->Start(strError)) << strError;
}

// Returns a copy, so a test can hold the counts from before a run against those after it. An
// unknown name fails the test and gives default statistics instead of dereferencing null.
ZARN_DemoGroupStatistics DemoHostTest::Group(const char* pszName) const {
    const ZARN_DemoGroupStatistics* pGroup = host->Statistics().Find(pszName);
    EXPECT_NE(pGroup, nullptr) << pszName;
    return pGroup != nullptr ? *pGroup : ZARN_DemoGroupStatistics{};
}

}  // namespace zarn::demo
