#include "tests/demo/DemoHostFixture.h"

#include <cstdlib>

namespace zarn::demo {

ScratchFolder::ScratchFolder() {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "zarn-demo-XXXXXX").string();
    const char* pszMade = mkdtemp(strTemplate.data());
    EXPECT_NE(pszMade, nullptr);
    if (pszMade != nullptr) m_path = pszMade;
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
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

DemoHostTest::DemoHostTest() : options(TestOptions(folder)) {}

DemoHostTest::~DemoHostTest() {
    host.reset();
}

void DemoHostTest::StartHost() {
    host = std::make_unique<CZARN_DemoHost>(options);
    std::string strError;
    ASSERT_TRUE(host->Start(strError)) << strError;
}

ZARN_DemoGroupStatistics DemoHostTest::Group(const char* pszName) const {
    const ZARN_DemoGroupStatistics* pGroup = host->Statistics().Find(pszName);
    EXPECT_NE(pGroup, nullptr) << pszName;
    return pGroup != nullptr ? *pGroup : ZARN_DemoGroupStatistics{};
}

}  // namespace zarn::demo
