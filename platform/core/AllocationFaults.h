// Allocation faults a test can arm, so that paths taken only when memory runs out are tested
// for real. Production code never arms them; an armed fault fires once and is gone.
#pragma once

namespace zplat {

enum class AllocSite {
    Object,  // CObject::operator new: creating a variable, group or dialog
    // growing a collection: CMapStringToOb::SetAt, CObArray::SetAtGrow / SetSize / Add, a
    // variable's value storage
    Collection,
    // Every block of the heap that the arming thread takes: the blocks taken straight from the C
    // heap (BSTRs, task memory, the fixed pool's chunks, type descriptions) and, in a program that
    // replaces the global operator new and asks this site from it, every operator new too.
    // Unlike the two sites above, it counts and fails only on the thread that armed it.
    Heap,
};

// The nth allocation at that site from now on (1 = the next one; below 1 counts as 1) fails
// once. Arming a site again replaces its earlier countdown.
void FailAllocation(AllocSite site, int nth = 1);
// Disarms every fault (the Heap fault of the calling thread only).
void ResetAllocationFaults();
// Called by the allocating code: true when this allocation must fail (and counts it).
bool ShouldFailAllocation(AllocSite site);
// Whether the fault armed last at that site has fired (for Heap: on the calling thread).
bool AllocationFaultFired(AllocSite site);
// How many allocations the calling thread has asked the Heap site about (paused ones aside),
// armed or not: a program that replaces operator new counts with it what an operation takes.
long long HeapAllocationCount();

// While one lives on a thread, that thread's allocations neither count nor fail at the Heap
// site: what a test plays of the host (its fakes, the log's tap) takes memory without moving the
// count of the control's allocations. Pauses nest.
class HeapFaultPause {
public:
    HeapFaultPause();
    ~HeapFaultPause();
    HeapFaultPause(const HeapFaultPause&) = delete;
    HeapFaultPause& operator=(const HeapFaultPause&) = delete;
};

}  // namespace zplat
