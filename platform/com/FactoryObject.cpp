#include "platform/com/FactoryObject.h"

#include "platform/com/ModuleLocks.h"

namespace zplat {

// Out of line, so that the class's type information lives once, in the platform: a factory finds
// the part in an object of any module by dynamic_cast.
FactoryObject::~FactoryObject() = default;

void DeleteFactoryObject(FactoryObject* pObject) {
    if (pObject == nullptr) return;
    AFX_MODULE_STATE* pModuleState = pObject->GetFactoryModuleState();
    delete pObject;
    UnlockModule(pModuleState);
}

}  // namespace zplat
