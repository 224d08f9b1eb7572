// ScratchFolder: a fresh folder under the system's temporary folder, removed with everything in
// it when the object goes. Path() is empty when the folder could not be made.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zarn_test {

class ScratchFolder {
public:
    // pszPrefix names the folder ("zarn-demo" gives /tmp/zarn-demo-XXXXXX).
    explicit ScratchFolder(const char* pszPrefix) {
        std::string strTemplate = (std::filesystem::temp_directory_path() / pszPrefix).string() + "-XXXXXX";
        if (mkdtemp(strTemplate.data()) != nullptr) m_path = strTemplate;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace zarn_test
