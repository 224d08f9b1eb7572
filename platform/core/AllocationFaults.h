// Allocation faults a test can arm, so that paths taken only when memory runs out are tested
// for real. Production code never arms them; an armed fault fires once and is gone.
#pragma once

namespace zplat {

enum class AllocSite {
    Object,      // CObject::operator new: creating a variable, group or dialog
    Collection,  // growing a collection: CMapStringToOb::SetAt, CObArray::SetAtGrow / SetSize / Add
};

// The nth allocation at that site from now on (1 = the next one; below 1 counts as 1) fails
// once. Arming a site again replaces its earlier countdown.
void FailAllocation(AllocSite site, int nth = 1);
// Disarms every fault.
void ResetAllocationFaults();
// Called by the allocating code: true when this allocation must fail (and counts it).
bool ShouldFailAllocation(AllocSite site);

}  // namespace zplat
