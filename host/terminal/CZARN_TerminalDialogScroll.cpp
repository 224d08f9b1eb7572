/*
 * Keeps one dialog's scroll position between frames. Fit runs for each frame and either follows
 * the cells to keep or holds the place chosen by hand; OnKey moves that place using the sizes Fit
 * stored last.
 */
#include "host/terminal/CZARN_TerminalDialogScroll.h"

#include <algorithm>

ZARN_TerminalViewport CZARN_TerminalDialogScroll::Fit(HWND hDialog, int nLines, int nColumns, int nShownLines,
                                                      int nShownColumns, const ZARN_TerminalCells& keep) {
    if (hDialog != m_hDialog) {
        m_hDialog = hDialog;
        m_view = ZARN_TerminalViewport{};
        m_bFollow = true;
    }
    // Moved cells end a scroll by hand, so the cursor or focus cannot wander out of view unseen.
    if (!(keep == m_kept)) m_bFollow = true;
    m_kept = keep;
    m_view.nLines = nLines;
    m_view.nColumns = nColumns;
    m_view.nShownLines = nShownLines;
    m_view.nShownColumns = nShownColumns;
    m_view = m_bFollow ? m_view.Following(keep) : m_view.Held();
    return m_view;
}

void CZARN_TerminalDialogScroll::Refit() {
    m_view.nTop = 0;
    m_view.nLeft = 0;
    m_bFollow = true;
}

bool CZARN_TerminalDialogScroll::OnKey(const ZARN_TerminalKey& key) {
    // One line of the old page stays in view: 20 shown lines move by 19. The floor of 1 keeps the
    // key working in a place one line high.
    const int nPageLines = std::max(m_view.nShownLines - 1, 1);
    const int nPageColumns = std::max(m_view.nShownColumns - 1, 1);
    switch (key.eKey) {
        case EZARN_TerminalKey::PageUp:
            m_view = m_view.ScrolledBy(-nPageLines, 0);
            break;
        case EZARN_TerminalKey::PageDown:
            m_view = m_view.ScrolledBy(nPageLines, 0);
            break;
        case EZARN_TerminalKey::Home:
            m_view = m_view.ScrolledBy(0, -nPageColumns);
            break;
        case EZARN_TerminalKey::End:
            m_view = m_view.ScrolledBy(0, nPageColumns);
            break;
        default:
            return false;
    }
    m_bFollow = false;
    return true;
}
