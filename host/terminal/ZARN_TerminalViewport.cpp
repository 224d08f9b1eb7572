#include "host/terminal/ZARN_TerminalViewport.h"

#include <algorithm>

namespace {

int Held(int nTotal, int nShown, int nStart) {
    if (nShown <= 0) return 0;  // nothing shows
    return std::clamp(nStart, 0, std::max(nTotal - nShown, 0));
}

// One axis of Following: the first of nTotal cells that a place of nShown shows, starting from
// nStart, so that the nCount cells from nFrom show.
int Following(int nTotal, int nShown, int nStart, int nFrom, int nCount) {
    nStart = Held(nTotal, nShown, nStart);
    if (nShown <= 0 || nCount <= 0) return nStart;
    // With the cells next to them where the drawing has them.
    int nLow = std::max(nFrom - 1, 0);
    int nHigh = std::min(nFrom + nCount + 1, nTotal);
    if (nHigh - nLow > nShown && nCount <= nShown) {  // room for them, not for their neighbours
        nLow = nFrom;
        nHigh = nFrom + nCount;
    }
    if (nHigh - nLow > nShown) return Held(nTotal, nShown, nLow);  // larger than the place: its start
    if (nLow < nStart) {
        nStart = nLow;
    } else if (nHigh > nStart + nShown) {
        nStart = nHigh - nShown;
    }
    return Held(nTotal, nShown, nStart);
}

}  // namespace

ZARN_TerminalViewport ZARN_TerminalViewport::Held() const {
    ZARN_TerminalViewport view = *this;
    view.nTop = ::Held(nLines, nShownLines, nTop);
    view.nLeft = ::Held(nColumns, nShownColumns, nLeft);
    return view;
}

ZARN_TerminalViewport ZARN_TerminalViewport::Following(const ZARN_TerminalCells& keep) const {
    ZARN_TerminalViewport view = *this;
    view.nTop = ::Following(nLines, nShownLines, nTop, keep.nLine, keep.nLines);
    view.nLeft = ::Following(nColumns, nShownColumns, nLeft, keep.nColumn, keep.nColumns);
    return view;
}

ZARN_TerminalViewport ZARN_TerminalViewport::ScrolledBy(int nLineStep, int nColumnStep) const {
    ZARN_TerminalViewport view = Held();
    view.nTop += nLineStep;
    view.nLeft += nColumnStep;
    return view.Held();
}

int ZARN_TerminalViewport::LinesShown() const {
    return std::clamp(nLines - nTop, 0, std::max(nShownLines, 0));
}

int ZARN_TerminalViewport::ColumnsShown() const {
    return std::clamp(nColumns - nLeft, 0, std::max(nShownColumns, 0));
}

bool ZARN_TerminalViewport::Shows(const ZARN_TerminalCells& cells) const {
    if (cells.nLines <= 0 || cells.nColumns <= 0) return false;
    return cells.nLine >= nTop && cells.nLine + cells.nLines <= nTop + LinesShown() &&
           cells.nColumn >= nLeft && cells.nColumn + cells.nColumns <= nLeft + ColumnsShown();
}
