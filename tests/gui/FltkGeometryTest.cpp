// Every widget of the control's dialogs stands where its template puts it: each control's pixel
// rectangle is the template's rectangle in dialog units converted by the layer's one conversion
// (DialogUnits.h), and the window is the client area's size. The property page is shown inside
// a dialog, at its place in it.
#include "tests/gui/FltkPresenterFixture.h"
// The fixture's headers come first (X's macros).
#include <optional>
#include <string>
#include <vector>

#include "control/AboutTemplate.h"
#include "control/PropPageTemplate.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/dialogs/DialogUnits.h"
#include "ui/ConfigTemplate.h"
#include "ui/ViewerTemplate.h"

namespace zplat::test {
namespace {

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ") " << r.w << "x" << r.h;
}

Rect FromUnits(int x, int y, int cx, int cy, POINT offset = {0, 0}) {
    const RECT rect = DialogUnitsToPixels(x, y, cx, cy);
    return {static_cast<int>(rect.left + offset.x), static_cast<int>(rect.top + offset.y),
            static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}
Rect Of(const Fl_Widget& widget) {
    return {widget.x(), widget.y(), widget.w(), widget.h()};
}

class FltkGeometry : public FltkPresenterFixture {
protected:
    // Each item of the template against the widget of the control made from it, in creation order.
    void ExpectTemplateGeometry(const CDialog& dialog, const DialogTemplate& dialogTemplate, POINT offset) {
        FltkDialogWindow& window = WindowOf(dialog);
        const auto& controls = dialog.State().Controls();
        ASSERT_EQ(controls.size(), dialogTemplate.items.size());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const DialogItem& item = dialogTemplate.items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " (" + item.strText + ")");
            FltkControlView* pView = nullptr;
            for (const auto& pCandidate : window.Views())
                if (pCandidate->ControlHandle() == controls[i]->m_hWnd) pView = pCandidate.get();
            ASSERT_NE(pView, nullptr);
            EXPECT_EQ(Of(pView->Widget()), FromUnits(item.x, item.y, item.cx, item.cy, offset));
        }
    }
};

TEST_F(FltkGeometry, TheControlsDialogsStandAtTheirTemplatesPlaces) {
    for (UINT nId : {static_cast<UINT>(IDD_ABOUTBOX_ZARN_DATAMANAGER), static_cast<UINT>(IDD_VARIABLE_DIALOG),
                     static_cast<UINT>(IDD_CONTROL_CONFIG_DIALOG)}) {
        SCOPED_TRACE("template " + std::to_string(nId));
        std::optional<DialogTemplate> dialogTemplate(std::in_place);
        ASSERT_TRUE(FindDialogTemplate(nId, *dialogTemplate));
        CDialog dialog(nId);
        ASSERT_TRUE(dialog.Create(nId));
        dialog.ShowWindow(SW_SHOW);
        FltkDialogWindow& window = WindowOf(dialog);
        EXPECT_TRUE(window.shown());
        EXPECT_EQ((Rect{0, 0, window.w(), window.h()}),
                  FromUnits(0, 0, dialogTemplate->cx, dialogTemplate->cy));
        ASSERT_NE(window.label(), nullptr);
        EXPECT_EQ(std::string(window.label()), dialogTemplate->strCaption);
        ExpectTemplateGeometry(dialog, *dialogTemplate, {0, 0});
        dialog.DestroyWindow();
        PumpMessages();
        EXPECT_EQ(presenter->WindowOf(dialog), nullptr);
    }
}

// The page, a child dialog, shows inside the window of the dialog that holds it, once shown.
TEST_F(FltkGeometry, ThePropertyPageStandsInsideTheDialogThatShowsIt) {
    std::optional<DialogTemplate> pageTemplate(std::in_place);
    ASSERT_TRUE(FindDialogTemplate(IDD_PROPPAGE_ZARN_DATAMANAGER, *pageTemplate));
    DialogTemplate frameTemplate;
    frameTemplate.nId = 9301;
    frameTemplate.strCaption = "Frame";
    frameTemplate.cx = 300;
    frameTemplate.cy = 120;
    frameTemplate.dwStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    RegisterDialogTemplate(frameTemplate);
    CDialog frame(9301);
    ASSERT_TRUE(frame.Create(9301));
    CDialog page(IDD_PROPPAGE_ZARN_DATAMANAGER, &frame);
    ASSERT_TRUE(page.Create(IDD_PROPPAGE_ZARN_DATAMANAGER, &frame));
    page.SetWindowPos(nullptr, 9, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    FltkDialogWindow& window = WindowOf(frame);
    ASSERT_EQ(window.Views().size(), pageTemplate->items.size());
    EXPECT_FALSE(window.Views()[0]->Widget().visible());  // hidden until the frame shows it

    page.ShowWindow(SW_SHOW);
    PumpMessages();
    EXPECT_TRUE(window.Views()[0]->Widget().visible());
    ExpectTemplateGeometry(page, *pageTemplate, {9, 30});
    EXPECT_EQ(window.Views()[0]->ShownText(), pageTemplate->items[0].strText);

    // The page goes first: its widgets go with it, the frame's window stays.
    page.DestroyWindow();
    EXPECT_TRUE(window.Views().empty());
    EXPECT_EQ(presenter->WindowOf(frame), &window);
}

}  // namespace
}  // namespace zplat::test
