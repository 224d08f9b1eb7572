// Text placed against a page that may not be read: its zero byte on the last byte of a readable
// page with a closed page after it, or its first byte on the first byte of a readable page with a
// closed page before it. A read past either end of the text's own page stops the test program.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace zarn::test {

class PageEndText {
public:
    PageEndText() : m_nPage(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        // Closed, open, closed.
        void* pMap = mmap(nullptr, 3 * m_nPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pMap == MAP_FAILED) throw std::runtime_error("mmap failed");
        m_pMap = static_cast<char*>(pMap);
        if (mprotect(m_pMap + m_nPage, m_nPage, PROT_READ | PROT_WRITE) != 0) {
            munmap(m_pMap, 3 * m_nPage);
            throw std::runtime_error("mprotect failed");
        }
    }
    ~PageEndText() { munmap(m_pMap, 3 * m_nPage); }
    PageEndText(const PageEndText&) = delete;
    PageEndText& operator=(const PageEndText&) = delete;

    // The text and its zero byte, the zero byte on the open page's last byte.
    const char* AtEnd(std::string_view text) {
        char* pText = m_pMap + 2 * m_nPage - text.size() - 1;
        std::memcpy(pText, text.data(), text.size());
        pText[text.size()] = '\0';
        return pText;
    }
    // The text and its zero byte from the open page's first byte.
    const char* AtStart(std::string_view text) {
        char* pText = m_pMap + m_nPage;
        std::memcpy(pText, text.data(), text.size());
        pText[text.size()] = '\0';
        return pText;
    }

private:
    std::size_t m_nPage;
    char* m_pMap = nullptr;
};

}  // namespace zarn::test
