// ErrorLogTap: a test aid that sees the error log's entries. While a tap exists it receives
// every entry (the text after formatting, byte for byte), whether or not a log file is open.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "outside/detail/ZARN_ErrorLogTapList.h"

namespace zarn {

struct ErrorLogEntry {
    char cLevel;
    std::string strText;
};

class ErrorLogTap final : public ErrorLogTapList::Receiver {
public:
    ErrorLogTap();
    ~ErrorLogTap() override;

    std::vector<ErrorLogEntry> Entries() const;
    std::vector<std::string> Texts() const;
    void Clear();

private:
    void Receive(char cLevel, std::string_view text) override;

    mutable std::mutex m_mutex;
    std::vector<ErrorLogEntry> m_entries;
};

}  // namespace zarn
