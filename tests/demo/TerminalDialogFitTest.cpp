// The control's dialogs in the terminal front end on a screen of 80 by 24, as the demo host gets
// them from the built module: the variable viewer brought over the screen, the configuration
// dialog it opens, the about box and the property frame with the control's page. Tab walks every
// tab stop, and each frame shows the focused control whole (from its top left, the place full of
// it, where it is larger than the screen), with nothing drawn over it; the scroll keys and a
// resize leave it reachable. The front end is driven through its key handler and drawn into a
// canvas, without a terminal.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "host/CZARN_DemoSignals.h"
#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/CZARN_TerminalDialogPresenter.h"
#include "host/terminal/CZARN_TerminalFrontEnd.h"
#include "host/terminal/CZARN_TerminalPresenter.h"
#include "host/terminal/CZARN_TerminalScreen.h"
#include "host/terminal/ZARN_TerminalDialogGeometry.h"
#include "host/terminal/ZARN_TerminalDialogView.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Dispatch.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/loop/MessageMap.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/TextRenderer.h"
#include "tests/demo/DemoHostFixture.h"
#include "tests/support/ActingWindow.h"

namespace zarn::demo {
namespace {

using K = EZARN_TerminalKey;

ZARN_TerminalKey Ch(char c) {
    return {K::Char, c};
}
ZARN_TerminalKey Sp(K eKey) {
    return {eKey, 0};
}

std::string Screen(const CZARN_TerminalCanvas& canvas) {
    std::string text;
    for (const std::string& line : canvas.Lines()) text += line + "\n";
    return text;
}

class TerminalDialogFit : public DemoHostTest {
protected:
    TerminalDialogFit() {
        options.bDebug = true;
        EXPECT_TRUE(user.CreateTargetWindow());
    }
    ~TerminalDialogFit() override {
        frontEnd.reset();
        host.reset();  // its end closes the viewer, while the terminal's presenters are there
    }

    // The host in debug mode (the viewer opens during the load), polling, and the front end on it.
    void Start() {
        StartHost();
        RunUntilPolling();
        frontEnd = std::make_unique<CZARN_TerminalFrontEnd>(*host, screen, boxes, dialogs, signals);
    }
    void Key(const ZARN_TerminalKey& key) { frontEnd->OnKeyMessage(key.Packed(), 0); }
    CZARN_TerminalCanvas Frame(int nRows = 24, int nColumns = 80) {
        CZARN_TerminalCanvas canvas(nRows, nColumns);
        frontEnd->Draw(canvas);
        return canvas;
    }
    // Runs the walk inside the next modal dialog's loop, then "then", then ends that dialog.
    void WalkInsideTheNextModal(const std::string& strWhat, std::function<void(CDialog&)> then = nullptr) {
        user.action = [this, strWhat, then] {
            CDialog* pDialog = dialogs.Modal();
            EXPECT_NE(pDialog, nullptr) << strWhat << " did not open";
            if (pDialog == nullptr) return;
            WalkTabStops(*pDialog, strWhat);
            if (then) then(*pDialog);
            Key(Sp(K::Escape));
            if (dialogs.Modal() == pDialog) zplat::DialogDriver(*pDialog).Dismiss();
        };
        user.SetTimer(1, 10);
    }

    void WalkTabStops(CDialog& dialog, const std::string& strWhat);
    void ExpectFocusShown(const CZARN_TerminalCanvas& canvas, const CDialog& dialog,
                          const std::string& strWhere);

    CZARN_TerminalPresenter boxes;
    CZARN_TerminalDialogPresenter dialogs;
    CZARN_TerminalScreen screen;  // never begun: the frames go to canvases of the test
    CZARN_DemoSignals signals;
    ActingWindow user;
    std::unique_ptr<CZARN_TerminalFrontEnd> frontEnd;
};

// What must show of the focused control: all of it where it fits the dialog's place; else, on
// the axis where it is larger, its start and the place full of it (the cell before it aside). A
// list with rows: the row cursor's line, on the first row where choosing a group puts it.
void TerminalDialogFit::ExpectFocusShown(const CZARN_TerminalCanvas& canvas, const CDialog& dialog,
                                         const std::string& strWhere) {
    const ZARN_TerminalDialogPlace& place = frontEnd->ShownDialog();
    ASSERT_EQ(place.hDialog, dialog.GetSafeHwnd()) << strWhere << ": not the dialog on top\n"
                                                   << Screen(canvas);
    const zplat::ControlWindow* pFocused = dialog.State().FocusedControl();
    ASSERT_NE(pFocused, nullptr) << strWhere;
    ZARN_TerminalCells cells = ZARN_TerminalCellsOf(dialog, *pFocused);
    if (pFocused->Kind() == zplat::DialogItemKind::ListView &&
        !static_cast<const zplat::ListViewControl*>(pFocused)->Rows().empty()) {
        cells.nLine = ZARN_TerminalListRowLine(cells, (pFocused->ItemStyle() & WS_BORDER) != 0, 0);
        cells.nLines = 1;
    }
    const ZARN_TerminalViewport& view = place.view;
    const auto shownSpan = [](int nFrom, int nCount, int nViewFrom, int nViewCount) {
        const int nFirst = std::max(nFrom, nViewFrom);
        const int nEnd = std::min(nFrom + nCount, nViewFrom + nViewCount);
        // Shown from its start: whole, or as much as the place holds less the cell before it.
        const bool bFromStart = nFirst == nFrom;
        const bool bEnough = nEnd - nFirst >= std::min(nCount, nViewCount - (nCount > nViewCount ? 1 : 0));
        return bFromStart && bEnough;
    };
    EXPECT_TRUE(shownSpan(cells.nLine, cells.nLines, view.nTop, view.LinesShown()) &&
                shownSpan(cells.nColumn, cells.nColumns, view.nLeft, view.ColumnsShown()))
        << strWhere << ": control " << pFocused->Id() << " at line " << cells.nLine << " column "
        << cells.nColumn << ", " << cells.nLines << " by " << cells.nColumns << "; view from " << view.nTop
        << "," << view.nLeft << ", " << view.LinesShown() << " by " << view.ColumnsShown() << "\n"
        << Screen(canvas);
    // Each of its cells in view is on the screen, under the title line and above the keys' last
    // line, and shows what the drawing has there: nothing over it, but for the marks at the
    // place's far edges where a control larger than the place goes on beyond them.
    const ZARN_TerminalDrawing drawing = ZARN_TerminalDrawing::Of(zplat::RenderDialogText(dialog));
    const bool bTaller = cells.nLines > view.LinesShown();
    const bool bWider = cells.nColumns > view.ColumnsShown();
    int nWrong = 0;
    for (int nLine = cells.nLine; nLine < cells.nLine + cells.nLines; ++nLine) {
        for (int nColumn = cells.nColumn; nColumn < cells.nColumn + cells.nColumns; ++nColumn) {
            if (!view.Shows({nLine, nColumn, 1, 1})) continue;
            const int nRow = place.nRow + nLine - view.nTop;
            const int nAt = place.nColumn + nColumn - view.nLeft;
            const bool bOnScreen =
                nRow >= 1 && nRow < canvas.Rows() - 1 && nAt >= 0 && nAt < canvas.Columns();
            const char ch = canvas.At(nRow, nAt).ch;
            const bool bFarEdge = (bTaller && nLine == view.nTop + view.LinesShown() - 1) ||
                                  (bWider && nColumn == view.nLeft + view.ColumnsShown() - 1);
            const bool bMark = bFarEdge && std::string("^v<>").find(ch) != std::string::npos;
            if (!bOnScreen || (ch != drawing.At(nLine, nColumn) && !bMark)) ++nWrong;
        }
    }
    EXPECT_EQ(nWrong, 0) << strWhere << ": cells of control " << pFocused->Id() << " hidden\n"
                         << Screen(canvas);
}

// Tab from the focus round to it again: every control with a tab stop has the focus once, and
// each frame shows it. Every other step scrolls away by hand first, so the next Tab brings the
// view back from there.
void TerminalDialogFit::WalkTabStops(CDialog& dialog, const std::string& strWhat) {
    std::set<int> stops;
    for (const auto& pControl : dialog.State().Controls())
        if ((pControl->ItemStyle() & WS_TABSTOP) != 0 && pControl->IsWindowVisible())
            stops.insert(pControl->Id());
    ASSERT_FALSE(stops.empty()) << strWhat;
    // A property frame opens with the focus on its page; the first Tab brings it to the frame.
    if (dialog.State().FocusedControl() == nullptr) Key(Sp(K::Tab));
    std::set<int> reached;
    const zplat::ControlWindow* pFirst = dialog.State().FocusedControl();
    for (int nStep = 0; nStep <= static_cast<int>(stops.size()); ++nStep) {
        const zplat::ControlWindow* pFocused = dialog.State().FocusedControl();
        ASSERT_NE(pFocused, nullptr) << strWhat;
        if (nStep > 0 && pFocused == pFirst) break;
        reached.insert(pFocused->Id());
        std::ostringstream where;
        where << strWhat << ", Tab " << nStep;
        ExpectFocusShown(Frame(), dialog, where.str());
        if (nStep % 2 == 1) {
            for (const K eKey : {K::PageDown, K::End, K::End}) Key(Sp(eKey));
            Frame();
        }
        Key(Sp(K::Tab));
    }
    EXPECT_EQ(reached, stops) << strWhat;

    // Back the other way, and at other sizes: a resize fits the view around the focus again.
    Key(Sp(K::BackTab));
    ExpectFocusShown(Frame(), dialog, strWhat + ", Shift-Tab");
    for (const auto& [nRows, nColumns] : {std::pair{30, 100}, {24, 80}, {40, 200}, {24, 80}}) {
        Key(Sp(K::PageUp));
        Frame(nRows, nColumns);
        frontEnd->OnResize();
        ExpectFocusShown(Frame(nRows, nColumns), dialog,
                         strWhat + " at " + std::to_string(nRows) + "x" + std::to_string(nColumns));
    }
}

TEST_F(TerminalDialogFit, TheViewerOverTheScreen) {
    Start();
    CDialog* pViewer = dialogs.Modeless();
    ASSERT_NE(pViewer, nullptr);
    // 80 by 24 has no room for the viewer's panel: "v" brings it over the screen.
    Frame();
    EXPECT_EQ(frontEnd->ShownDialog().hDialog, nullptr);
    Key(Ch('g'));  // a group: the list has rows
    Key(Ch('v'));
    EXPECT_TRUE(frontEnd->IsViewerForward());
    WalkTabStops(*pViewer, "the viewer");

    // On the list, Down moves the row cursor (drawn in reverse), and on a lower screen the view
    // follows it down the rows.
    while (pViewer->State().FocusedControl()->Kind() != zplat::DialogItemKind::ListView) Key(Sp(K::Tab));
    for (int i = 0; i < 10; ++i) Key(Sp(K::Down));
    const CZARN_TerminalCanvas canvas = Frame(16, 80);
    EXPECT_GT(frontEnd->ShownDialog().view.nTop, 0) << Screen(canvas);
    bool bCursorShown = false;
    for (int nRow = 0; nRow < canvas.Rows(); ++nRow) {
        const std::size_t nAt = canvas.Line(nRow).find("|INPUT8_METER ");
        if (nAt != std::string::npos)
            bCursorShown = canvas.At(nRow, static_cast<int>(nAt) + 1).eStyle == EZARN_TerminalStyle::Selected;
    }
    EXPECT_TRUE(bCursorShown) << Screen(canvas);
    Key(Ch('v'));
    EXPECT_FALSE(frontEnd->IsViewerForward());
    EXPECT_EQ(dialogs.Modeless(), pViewer);
}

TEST_F(TerminalDialogFit, TheConfigurationDialog) {
    Start();
    Key(Ch('g'));
    WalkInsideTheNextModal("the configuration dialog", [this](CDialog& dialog) {
        // Typing into a field scrolled away by hand brings it back into view.
        while (dialog.State().FocusedControl()->Kind() != zplat::DialogItemKind::Edit) Key(Sp(K::Tab));
        for (const K eKey : {K::Home, K::Home, K::PageUp, K::PageUp}) Key(Sp(eKey));
        Frame();
        Key(Ch('7'));
        ExpectFocusShown(Frame(), dialog, "typing after scrolling away");
    });
    Key(Ch('c'));  // returns when the dialog has closed
    EXPECT_EQ(dialogs.Modal(), nullptr);
}

TEST_F(TerminalDialogFit, TheAboutBoxAndThePropertyFrame) {
    Start();
    // The control as another host would have it: its own instance of the registered class.
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(CZARN_DemoControl::kProgId, &clsid), S_OK);
    IDispatch* pDispatch = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&pDispatch)),
              S_OK);
    WalkInsideTheNextModal("the about box");
    DISPPARAMS none{};
    EXPECT_EQ(
        pDispatch->Invoke(DISPID_ABOUTBOX, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(dialogs.Modal(), nullptr);

    IOleObject* pOleObject = nullptr;
    ASSERT_EQ(pDispatch->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pOleObject)), S_OK);
    CWnd site;
    ASSERT_TRUE(site.CreateEx(0, "site", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
    RECT place{0, 0, 200, 100};
    EXPECT_EQ(pOleObject->SetClientSite(nullptr), S_OK);
    EXPECT_EQ(pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, site.GetSafeHwnd(), &place),
              S_OK);
    // With the viewer hidden (Esc in it), the frame's page is no modeless dialog of its own.
    Key(Ch('v'));
    Key(Sp(K::Escape));
    ASSERT_EQ(dialogs.Modeless(), nullptr);
    WalkInsideTheNextModal("the property frame",
                           [this](CDialog&) { EXPECT_EQ(dialogs.Modeless(), nullptr); });
    EXPECT_EQ(pOleObject->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, site.GetSafeHwnd(), nullptr),
              S_OK);
    EXPECT_EQ(dialogs.Modal(), nullptr);
    pOleObject->Close(OLECLOSE_NOSAVE);
    pOleObject->Release();
    pDispatch->Release();
}

}  // namespace
}  // namespace zarn::demo
