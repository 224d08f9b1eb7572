// CObject: the common base of the objects the system creates with new and deletes through a
// base pointer. Its operator new is the allocation seam that tests use to make creation fail.
#pragma once

#include <cstddef>

#include "platform/core/CRuntimeClass.h"

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    // The object's class at run time; CObject's own for a class that declares none.
    static const CRuntimeClass classInfoCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

    // Throws CMemoryException when memory runs out or an armed allocation fault says so.
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::size_t) noexcept;
};
