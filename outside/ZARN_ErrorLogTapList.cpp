#include "outside/detail/ZARN_ErrorLogTapList.h"

#include <new>

#include "outside/ZARN_ErrorLogTap.h"

namespace zarn {

ErrorLogTapList& ErrorLogTapList::Instance() {
    alignas(ErrorLogTapList) static unsigned char storage[sizeof(ErrorLogTapList)];
    static ErrorLogTapList* const pList = new (storage) ErrorLogTapList;
    return *pList;
}

void ErrorLogTapList::Add(ErrorLogTap* pTap) {
    std::lock_guard lock(m_mutex);
    m_taps.push_back(pTap);
    m_bAny.store(true);
}

void ErrorLogTapList::Remove(ErrorLogTap* pTap) {
    std::lock_guard lock(m_mutex);
    std::erase(m_taps, pTap);
    m_bAny.store(!m_taps.empty());
    // The last tap gone, the list holds no heap, so a process ends with nothing left behind.
    if (m_taps.empty()) std::vector<ErrorLogTap*>().swap(m_taps);
}

void ErrorLogTapList::Deliver(char cLevel, std::string_view text) {
    // A tap made on another thread at this very moment may miss the entry, as one made a
    // moment later would.
    if (!m_bAny.load()) return;
    std::lock_guard lock(m_mutex);
    for (ErrorLogTap* pTap : m_taps) pTap->Receive(cLevel, text);
}

}  // namespace zarn
