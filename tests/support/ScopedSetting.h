// ScopedSetting: sets or clears an environment variable for as long as the object lives, and
// puts the value it had (or its absence) back at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace zarn_test {

class ScopedSetting {
public:
    // A null value clears the variable.
    ScopedSetting(const char* pszName, const char* pszValue) : m_strName(pszName) {
        if (const char* pszOld = std::getenv(pszName)) m_old = pszOld;
        Set(pszValue);
    }
    ScopedSetting(const char* pszName, const std::string& strValue)
        : ScopedSetting(pszName, strValue.c_str()) {}
    ~ScopedSetting() { Set(m_old ? m_old->c_str() : nullptr); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

    void Set(const char* pszValue) {
        if (pszValue != nullptr) {
            setenv(m_strName.c_str(), pszValue, 1);
        } else {
            unsetenv(m_strName.c_str());
        }
    }

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

}  // namespace zarn_test
