// The walk over a group's members as every reader of a group takes it: the first element,
// passed over when null, then each next one until the group gives null.
#pragma once

#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"

namespace zarn {

// visit(CZARN_Data&) returns false to stop the walk early.
template <class Visit>
void ForEachMember(CZARN_Group& group, Visit visit) {
    CObject* pElement = group.GetFirstElement();
    if (pElement == nullptr) pElement = group.GetNextElement();
    for (; pElement != nullptr; pElement = group.GetNextElement())
        if (!visit(*static_cast<CZARN_Data*>(pElement))) return;
}

}  // namespace zarn
