/*
 * Registers a tap with the shared list for exactly its own lifetime and stores what the list
 * delivers; one mutex guards the stored entries, and readers get copies, so a result stays valid
 * while further entries arrive or Clear runs.
 */
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn {

ErrorLogTap::ErrorLogTap() {
    ErrorLogTapList::Instance().Add(this);
}

ErrorLogTap::~ErrorLogTap() {
    ErrorLogTapList::Instance().Remove(this);
}

std::vector<ErrorLogEntry> ErrorLogTap::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::vector<std::string> ErrorLogTap::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    texts.reserve(m_entries.size());
    for (const ErrorLogEntry& entry : m_entries) texts.push_back(entry.strText);
    return texts;
}

void ErrorLogTap::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

void ErrorLogTap::Receive(char cLevel, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({cLevel, std::string(text)});
}

}  // namespace zarn
