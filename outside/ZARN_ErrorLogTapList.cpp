#include "outside/detail/ZARN_ErrorLogTapList.h"

#include <new>

namespace zarn {

ErrorLogTapList& ErrorLogTapList::Instance() {
    alignas(ErrorLogTapList) static unsigned char storage[sizeof(ErrorLogTapList)];
    static ErrorLogTapList* const pList = new (storage) ErrorLogTapList;
    return *pList;
}

void ErrorLogTapList::Add(Receiver* pReceiver) {
    std::lock_guard lock(m_mutex);
    m_receivers.push_back(pReceiver);
    m_bAny.store(true);
}

void ErrorLogTapList::Remove(Receiver* pReceiver) {
    std::lock_guard lock(m_mutex);
    std::erase(m_receivers, pReceiver);
    m_bAny.store(!m_receivers.empty());
    // The last tap gone, the list holds no heap, so a process ends with nothing left behind.
    if (m_receivers.empty()) std::vector<Receiver*>().swap(m_receivers);
}

void ErrorLogTapList::Deliver(char cLevel, std::string_view text) {
    // A tap made on another thread at this very moment may miss the entry, as one made a
    // moment later would.
    if (!m_bAny.load()) return;
    std::lock_guard lock(m_mutex);
    for (Receiver* pReceiver : m_receivers) pReceiver->Receive(cLevel, text);
}

}  // namespace zarn
