#include "host/terminal/CZARN_TerminalPresenter.h"

#include "platform/loop/MessageLoop.h"

CZARN_TerminalPresenter::CZARN_TerminalPresenter() : m_pPrevious(&zplat::CurrentPresenter()) {
    zplat::SetPresenter(this);
}

CZARN_TerminalPresenter::~CZARN_TerminalPresenter() {
    zplat::SetPresenter(m_pPrevious);
}

void CZARN_TerminalPresenter::Present(zplat::MessageBoxSession& session) {
    ++m_nAsked;
    // Any box presented at this depth or above has ended: a new loop is about to run there.
    const int nDepth = zplat::LoopDepth();
    while (!m_open.empty() && m_open.back().nDepth >= nDepth) m_open.pop_back();
    m_open.push_back({&session, nDepth, CZARN_TerminalBox(session.Request())});
    // The session goes with its loop, answered or not (its owner went): its entry goes with it,
    // so nothing later asks a session that is no more. The presenter may go first.
    session.SetClosedHandler([wpAlive = std::weak_ptr<int>(m_pAlive), this, pSession = &session] {
        if (wpAlive.expired()) return;
        std::erase_if(m_open, [pSession](const Entry& entry) { return entry.pSession == pSession; });
    });
    if (m_onOpen) m_onOpen();
}

void CZARN_TerminalPresenter::DropEnded() {
    const int nDepth = zplat::LoopDepth();
    while (!m_open.empty()) {
        const Entry& entry = m_open.back();
        // The depth is tested first: an entry presented at depth 1 has no loop left once the depth
        // is 1 again, and its session must then not be touched.
        if (entry.nDepth < nDepth && entry.pSession->IsOpen()) break;
        m_open.pop_back();
    }
}

CZARN_TerminalBox* CZARN_TerminalPresenter::Open() {
    DropEnded();
    return m_open.empty() ? nullptr : &m_open.back().box;
}

int CZARN_TerminalPresenter::OpenDepth() {
    DropEnded();
    return m_open.empty() ? -1 : m_open.back().nDepth;
}

bool CZARN_TerminalPresenter::OnKey(const ZARN_TerminalKey& key) {
    DropEnded();
    if (m_open.empty()) return false;
    Entry& entry = m_open.back();
    const std::optional<int> nAnswer = entry.box.OnKey(key);
    if (!nAnswer) return false;
    zplat::MessageBoxSession* pSession = entry.pSession;
    // Popping destroys what entry refers to, hence the session pointer copied out before it.
    m_open.pop_back();
    pSession->Answer(*nAnswer);
    return true;
}
