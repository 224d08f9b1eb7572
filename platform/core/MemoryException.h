// CMemoryException: what the system throws when memory runs out. It is a std::bad_alloc, so code
// that catches either sees it; AfxThrowMemoryException is the one place that throws it.
#pragma once

#include <new>

class CMemoryException : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "CMemoryException: out of memory"; }
};

[[noreturn]] void AfxThrowMemoryException();
