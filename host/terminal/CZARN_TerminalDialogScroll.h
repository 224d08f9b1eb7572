// CZARN_TerminalDialogScroll: where the view of one dialog's drawing stands, from frame to frame.
// It follows what must show (the focused control, the viewer's row cursor): each frame it moves
// as little as brings that into view, from where it stood. The scroll keys move it by hand, a
// page at a time (PgUp and PgDn up and down, Home and End left and right, a page being the
// place less one line or column); it stays there until what must show moves or a key goes to
// the dialog (Follow). Another dialog, and a new size of the screen, start from the top left.
#pragma once

#include "host/terminal/ZARN_TerminalDialogGeometry.h"
#include "host/terminal/ZARN_TerminalKey.h"
#include "host/terminal/ZARN_TerminalViewport.h"
#include "platform/core/WinTypes.h"

class CZARN_TerminalDialogScroll {
public:
    // The view of the dialog's drawing of nLines by nColumns in a place of nShownLines by
    // nShownColumns, keeping the cells "keep" in view unless scrolled by hand.
    ZARN_TerminalViewport Fit(HWND hDialog, int nLines, int nColumns, int nShownLines, int nShownColumns,
                              const ZARN_TerminalCells& keep);
    // A scroll key moves the view (true); any other key does nothing here (false).
    bool OnKey(const ZARN_TerminalKey& key);
    // The next frame brings what must show into view again, from where the view stands; Refit:
    // from the drawing's top left, as a dialog that has just opened (after a new screen size).
    void Follow() { m_bFollow = true; }
    void Refit();
    // The view of the last frame.
    const ZARN_TerminalViewport& View() const { return m_view; }

private:
    HWND m_hDialog = nullptr;
    ZARN_TerminalViewport m_view;
    ZARN_TerminalCells m_kept;
    bool m_bFollow = true;
};
