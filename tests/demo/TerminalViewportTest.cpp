// The part of a dialog's drawing a place on the screen shows: how it follows what must show, how
// the scroll keys move it, and how one dialog's view is kept from frame to frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/terminal/CZARN_TerminalDialogScroll.h"
#include "host/terminal/ZARN_TerminalViewport.h"

namespace {

// The configuration dialog's drawing is 41 lines of 163; an 80 by 24 screen leaves it 21 by 80.
constexpr int kLines = 41;
constexpr int kColumns = 163;

ZARN_TerminalViewport View(int nTop, int nLeft, int nShownLines = 21, int nShownColumns = 80) {
    return ZARN_TerminalViewport{kLines, kColumns, nShownLines, nShownColumns, nTop, nLeft};
}

TEST(TerminalViewport, FollowsTheCellsMovingAsLittleAsShowsThemWhole) {
    const struct {
        const char* pszCase;
        ZARN_TerminalViewport from;
        ZARN_TerminalCells keep;
        int nTop;
        int nLeft;
    } cases[] = {
        {"the drawing fits: its top left", ZARN_TerminalViewport{9, 89, 22, 89, 0, 0}, {2, 75, 1, 10}, 0, 0},
        {"the drawing fits: back to its top left",
         ZARN_TerminalViewport{9, 89, 22, 89, 3, 7},
         {2, 75, 1, 10},
         0,
         0},
        {"in view already: it stays", View(0, 0), {2, 3, 1, 36}, 0, 0},
        {"in view already, scrolled: it stays", View(10, 40), {20, 60, 1, 7}, 10, 40},
        {"beyond the right edge: and the cell after it", View(0, 0), {3, 120, 1, 7}, 0, 48},
        {"at the drawing's right end", View(0, 0), {3, 155, 1, 8}, 0, 83},
        {"beyond the left edge: and the cell before it", View(0, 83), {2, 3, 1, 36}, 0, 2},
        {"at the drawing's left end", View(0, 83), {2, 0, 1, 5}, 0, 0},
        {"below the bottom edge: and the line under it", View(0, 0), {38, 50, 1, 17}, 19, 0},
        {"on the drawing's last line", View(0, 0), {40, 50, 1, 17}, 20, 0},
        {"above the top edge: and the line over it", View(20, 0), {2, 3, 1, 36}, 1, 0},
        {"on the caption line", View(20, 0), {0, 150, 1, 3}, 0, 74},
        {"both ways at once", View(0, 0), {37, 140, 2, 17}, 19, 78},
        {"as high as the place: no room for the lines around it", View(0, 0), {10, 3, 21, 10}, 10, 0},
        {"larger than the place: its top left, and the cells before", View(0, 0), {9, 3, 27, 155}, 8, 2},
        {"larger than the place, the view inside it: still its top left",
         View(12, 40),
         {9, 3, 27, 155},
         8,
         2},
        {"larger across only: its left end, the lines it needs", View(0, 60), {30, 3, 1, 155}, 11, 2},
        {"nothing to keep: it stays", View(5, 5), {5, 5, 0, 0}, 5, 5},
        {"a place of nothing shows from the start", View(7, 9, 0, 0), {38, 50, 1, 17}, 0, 0},
    };
    for (const auto& c : cases) {
        const ZARN_TerminalViewport view = c.from.Following(c.keep);
        EXPECT_EQ(view.nTop, c.nTop) << c.pszCase;
        EXPECT_EQ(view.nLeft, c.nLeft) << c.pszCase;
        const bool bFits = c.keep.nLines <= c.from.nShownLines && c.keep.nColumns <= c.from.nShownColumns;
        if (bFits && c.keep.nLines > 0 && c.from.nShownLines > 0) {
            EXPECT_TRUE(view.Shows(c.keep)) << c.pszCase;
        }
        // Following again from there moves nothing.
        EXPECT_EQ(view.Following(c.keep), view) << c.pszCase;
    }
}

TEST(TerminalViewport, ScrollsByStepsWithinTheDrawingAndTellsWhatLiesBeyond) {
    const struct {
        const char* pszCase;
        ZARN_TerminalViewport from;
        int nLineStep;
        int nColumnStep;
        int nTop;
        int nLeft;
        bool bAbove, bBelow, bLeft, bRight;
    } cases[] = {
        {"a page down and right", View(0, 0), 20, 79, 20, 79, true, false, true, true},
        {"past the ends: held at them", View(0, 0), 100, 500, 20, 83, true, false, true, false},
        {"back past the start", View(20, 83), -100, -500, 0, 0, false, true, false, true},
        {"a view that stood outside is held first", View(60, -9), -1, 0, 19, 0, true, true, false, true},
        {"a drawing that fits does not move", ZARN_TerminalViewport{9, 89, 22, 89, 0, 0}, 5, 5, 0, 0, false,
         false, false, false},
    };
    for (const auto& c : cases) {
        const ZARN_TerminalViewport view = c.from.ScrolledBy(c.nLineStep, c.nColumnStep);
        EXPECT_EQ(view.nTop, c.nTop) << c.pszCase;
        EXPECT_EQ(view.nLeft, c.nLeft) << c.pszCase;
        EXPECT_EQ(view.MoreAbove(), c.bAbove) << c.pszCase;
        EXPECT_EQ(view.MoreBelow(), c.bBelow) << c.pszCase;
        EXPECT_EQ(view.MoreLeft(), c.bLeft) << c.pszCase;
        EXPECT_EQ(view.MoreRight(), c.bRight) << c.pszCase;
    }
    // At the drawing's end the place shows fewer lines and columns than it has.
    const ZARN_TerminalViewport wide{9, 89, 22, 100, 0, 0};
    EXPECT_EQ(wide.LinesShown(), 9);
    EXPECT_EQ(wide.ColumnsShown(), 89);
    EXPECT_TRUE(wide.Shows({8, 88, 1, 1}));
    EXPECT_FALSE(wide.Shows({8, 88, 1, 2}));
    EXPECT_FALSE(wide.Shows({0, 0, 0, 0}));
}

HWND Dialog(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

TEST(TerminalDialogScroll, FollowsTheFocusUntilScrolledByHandAndAgainAfter) {
    using K = EZARN_TerminalKey;
    CZARN_TerminalDialogScroll scroll;
    const ZARN_TerminalCells ok{38, 50, 1, 17};
    const ZARN_TerminalCells cancel{38, 142, 1, 17};
    const auto fit = [&scroll](HWND hDialog, const ZARN_TerminalCells& keep, int nShownLines = 21) {
        return scroll.Fit(hDialog, kLines, kColumns, nShownLines, 80, keep);
    };
    ZARN_TerminalViewport view = fit(Dialog(1), ok);
    EXPECT_EQ(view.nTop, 19);
    EXPECT_EQ(view.nLeft, 0);
    EXPECT_EQ(fit(Dialog(1), cancel).nLeft, 80);

    // By hand: a page is the place less one line or column; the view stays there frame after
    // frame while the focus stays.
    EXPECT_TRUE(scroll.OnKey({K::PageUp, 0}));
    EXPECT_TRUE(scroll.OnKey({K::Home, 0}));
    view = fit(Dialog(1), cancel);
    EXPECT_EQ(view.nTop, 0);
    EXPECT_EQ(view.nLeft, 1);
    EXPECT_EQ(fit(Dialog(1), cancel), view);
    EXPECT_TRUE(scroll.OnKey({K::PageDown, 0}));
    EXPECT_TRUE(scroll.OnKey({K::End, 0}));
    EXPECT_EQ(fit(Dialog(1), cancel).nTop, 20);
    EXPECT_EQ(scroll.View().nLeft, 80);
    EXPECT_FALSE(scroll.OnKey({K::Tab, 0}));
    EXPECT_FALSE(scroll.OnKey({K::Char, 'x'}));

    // The focus moves: followed again; so after Follow (a key to the dialog, a new size).
    EXPECT_TRUE(scroll.OnKey({K::PageUp, 0}));
    EXPECT_EQ(fit(Dialog(1), ok).nTop, 19);
    EXPECT_EQ(scroll.View().nLeft, 49);
    EXPECT_TRUE(scroll.OnKey({K::PageUp, 0}));
    EXPECT_EQ(fit(Dialog(1), ok).nTop, 0);
    scroll.Follow();
    EXPECT_EQ(fit(Dialog(1), ok, 12).nTop, 28);

    // Refit: from the top left again, as after a new size of the screen.
    EXPECT_TRUE(scroll.OnKey({K::End, 0}));
    EXPECT_EQ(fit(Dialog(1), ok, 12), View(28, 83, 12));
    scroll.Refit();
    EXPECT_EQ(fit(Dialog(1), ok, 12), View(28, 0, 12));

    // Another dialog starts from its top left.
    EXPECT_EQ(fit(Dialog(2), {2, 3, 1, 36}), View(0, 0));
}

}  // namespace
