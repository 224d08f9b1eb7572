// PassListsLease: lends a pass, or a wait, the lists of its nesting level. A handler that runs a
// nested loop gets the next level's, and each level keeps its lists' capacity.
#pragma once

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

class PassListsLease {
public:
    explicit PassListsLease(ThreadState& thread) : m_thread(thread) {
        if (m_thread.passDepth == m_thread.passLists.size()) m_thread.passLists.emplace_back();
        m_lists = &m_thread.passLists[m_thread.passDepth++];
    }
    ~PassListsLease() { --m_thread.passDepth; }
    PassListsLease(const PassListsLease&) = delete;
    PassListsLease& operator=(const PassListsLease&) = delete;
    PassLists& Get() { return *m_lists; }

private:
    ThreadState& m_thread;
    PassLists* m_lists;
};

}  // namespace zplat::detail
