// Snapshot files: a text a test draws, compared byte for byte with a file kept under tests/.
// ZARN_UPDATE_SNAPSHOTS=1 in the environment writes the files anew instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zarn_test {

inline void ExpectSnapshot(const std::string& strFolder, const std::string& strName,
                           const std::string& strText) {
    const std::string strPath = strFolder + "/" + strName + ".txt";
    const char* pszUpdate = std::getenv("ZARN_UPDATE_SNAPSHOTS");
    if (pszUpdate != nullptr && std::string(pszUpdate) == "1") {
        std::ofstream(strPath, std::ios::binary) << strText;
        return;
    }
    std::ifstream file(strPath, std::ios::binary);
    ASSERT_TRUE(file) << "no snapshot " << strName << "; this run draws:\n" << strText;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(strText, expected.str()) << "snapshot " << strName;
}

}  // namespace zarn_test
