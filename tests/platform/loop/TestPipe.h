// TestPipe: a non-blocking pipe for tests of watched file descriptors; either end may be closed
// early, and what is left open closes with the object.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace zplat::test {

class TestPipe {
public:
    TestPipe() {
        int fds[2] = {-1, -1};
        EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
        m_read = fds[0];
        m_write = fds[1];
    }
    ~TestPipe() {
        CloseReadEnd();
        CloseWriteEnd();
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;

    int ReadEnd() const { return m_read; }
    int WriteEnd() const { return m_write; }

    void Write(const std::string& bytes) const {
        EXPECT_EQ(write(m_write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Up to max bytes of what is there now; empty when nothing is.
    std::string Read(std::size_t max = 64) const {
        std::string bytes(max, '\0');
        const ssize_t got = read(m_read, bytes.data(), max);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }
    void CloseReadEnd() { Close(m_read); }
    void CloseWriteEnd() { Close(m_write); }

private:
    static void Close(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }

    int m_read = -1;
    int m_write = -1;
};

}  // namespace zplat::test
