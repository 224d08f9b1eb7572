// FactoryObject: the part of an object that a class factory (COleObjectFactory.h) makes and hands
// out: its controlling IUnknown, and the module whose lock the object holds until its end.
#pragma once

#include "platform/com/ModuleState.h"
#include "platform/com/Unknown.h"

class COleObjectFactory;

namespace zplat {

class FactoryObject;
void DeleteFactoryObject(FactoryObject* pObject);

// A class made by a factory derives from this (besides CObject, through which the factory
// creates it by its runtime class) and ends through DeleteFactoryObject at its final release.
class FactoryObject {
public:
    FactoryObject(const FactoryObject&) = delete;
    FactoryObject& operator=(const FactoryObject&) = delete;

    // The IUnknown the factory asks for the host's interface; it carries the object's count,
    // which is 0 until the factory's first AddRef.
    virtual IUnknown* GetControllingUnknown() = 0;

    // The module whose factory made the object: its resources, its lock. Null for an object
    // made directly (new, or on the stack), which holds no lock.
    AFX_MODULE_STATE* GetFactoryModuleState() const { return m_pFactoryModuleState; }
    // The ProgID of the factory that made the object (the module's static text), or null for an
    // object made directly.
    LPCSTR GetFactoryProgID() const { return m_lpszFactoryProgID; }

protected:
    FactoryObject() = default;
    virtual ~FactoryObject();

private:
    friend class ::COleObjectFactory;
    friend void DeleteFactoryObject(FactoryObject* pObject);
    AFX_MODULE_STATE* m_pFactoryModuleState = nullptr;
    LPCSTR m_lpszFactoryProgID = nullptr;
};

// Ends an object at its final release: deletes it, then gives back the lock it held on its
// module. The lock goes last and from the platform's code, so that no code of the module runs
// once the module may be unloaded. Null does nothing.
void DeleteFactoryObject(FactoryObject* pObject);

}  // namespace zplat
