// CRuntimeClass: what a class tells of itself at run time, its name, its base and, for a class
// made dynamically, how to create one. A class factory creates its objects through it.
#pragma once

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();  // null for a class that is not created dynamically
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class is not dynamic. Throws CMemoryException
    // when memory runs out.
    CObject* CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }
    // True for this class or one derived from pBaseClass.
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(theClass) (&theClass::classInfo##theClass)

// In the class: its runtime class, and the creation function a factory calls.
#define DECLARE_DYNCREATE(theClass)                 \
public:                                             \
    static const CRuntimeClass classInfo##theClass; \
    static CObject* CreateObject##theClass();       \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                                       \
    CObject* theClass::CreateObject##theClass() {                                                      \
        return new theClass;                                                                           \
    }                                                                                                  \
    const CRuntimeClass theClass::classInfo##theClass = {#theClass, &theClass::CreateObject##theClass, \
                                                         RUNTIME_CLASS(baseClass)};                    \
    const CRuntimeClass* theClass::GetRuntimeClass() const {                                           \
        return RUNTIME_CLASS(theClass);                                                                \
    }

// The same for a class that is not created dynamically.
#define DECLARE_DYNAMIC(theClass)                   \
public:                                             \
    static const CRuntimeClass classInfo##theClass; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                          \
    const CRuntimeClass theClass::classInfo##theClass = {#theClass, nullptr, RUNTIME_CLASS(baseClass)}; \
    const CRuntimeClass* theClass::GetRuntimeClass() const {                                            \
        return RUNTIME_CLASS(theClass);                                                                 \
    }
