/*
 * Sends heap creation of CObject classes through one allocator, where an armed fault or
 * std::bad_alloc ends in the same memory exception. Class questions are answered by walking static
 * descriptors linked from derived to base, a chain that ends at CObject's null base.
 */
#include "platform/core/CObject.h"

#include <new>

#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

void* CObject::operator new(std::size_t nSize) {
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Object)) AfxThrowMemoryException();
    try {
        return ::operator new(nSize);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

void CObject::operator delete(void* p) noexcept {
    ::operator delete(p);
}

// Sized deallocation is not on by default with every compiler; the size adds nothing here.
void CObject::operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}

const CRuntimeClass CObject::classInfoCObject = {"CObject", nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classInfoCObject;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // Descriptors are matched by address, not by name. The class itself counts; a null pBaseClass
    // gives false, as the loop ends before comparing null.
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass) return true;
    return false;
}
