// The window front end in the test's own process, on the whole host against the built module and
// the manual clock, under the virtual display: FLTK's events handed to its main window as the
// server's would be, the loop then run, so what the widgets posted is done. The keys are the
// commands (a preset value picked and changed); a click on a preset value picks it and a number
// typed into the field goes with Enter; the field keeps the keys it does not use; Esc closes
// nothing; the close box ends the run, as the quit key does.
#include <gtest/gtest.h>
// After the tests' headers: X's headers define words (None, Bool, Status) as macros.
#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <cstring>
#include <memory>

#include "host/gui/CZARN_GuiFrontEnd.h"
#include "host/gui/CZARN_GuiMainWindow.h"
#include "host/gui/CZARN_GuiNumberInput.h"
#include "host/gui/CZARN_GuiValuesTable.h"
#include "platform/render/fltk/FltkLoopBridge.h"
#include "tests/demo/DemoHostFixture.h"
#include "tests/support/XvfbDisplay.h"

namespace zarn::demo {
namespace {

void Key(Fl_Window& window, int nKey, const char* pszText) {
    Fl::e_keysym = nKey;
    Fl::e_original_keysym = nKey;
    Fl::e_state = 0;
    Fl::e_text = const_cast<char*>(pszText);
    Fl::e_length = static_cast<int>(std::strlen(pszText));
    Fl::handle(FL_KEYBOARD, &window);
}

void Click(Fl_Window& window, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window.x() + x;
    Fl::e_y_root = window.y() + y;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_clicks = 0;
    Fl::e_is_click = 1;
    Fl::e_state = FL_BUTTON1;
    Fl::handle(FL_PUSH, &window);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, &window);
}

class DemoGuiFrontEndTest : public DemoHostTest {
protected:
    void SetUp() override {
        ZARN_REQUIRE_XVFB();
        bridge = zplat::FltkLoopBridge::Open();
        ASSERT_NE(bridge, nullptr);
        StartHost();
        std::string strError;
        ASSERT_TRUE(signals.Begin(strError)) << strError;
        frontEnd = std::make_unique<CZARN_GuiFrontEnd>(*host, signals);
        ASSERT_TRUE(frontEnd->Begin(strError)) << strError;
        RunUntilPolling();
        // The field takes no focus but from a click: the keys are the window's commands.
        ASSERT_NE(Fl::focus(), &Window().ValueField());
    }
    void TearDown() override {
        frontEnd.reset();
        host.reset();
        bridge.reset();
    }

    CZARN_GuiMainWindow& Window() { return *frontEnd->MainWindow(); }
    LONG Value(const char* pszVariable, std::size_t nAt = 0) {
        const CZARN_DemoLinkedControl* pLinked = host->LinkedControl(pszVariable);
        return pLinked != nullptr && nAt < pLinked->Values().size() ? pLinked->Values()[nAt] : -1;
    }
    // Runs the loop a little: what the widgets posted is done, the window shows it.
    void Pump() { ASSERT_EQ(Run(zplat::Duration(60)), EZARN_DemoEnd::Time); }

    std::unique_ptr<zplat::FltkLoopBridge> bridge;
    CZARN_DemoSignals signals;
    std::unique_ptr<CZARN_GuiFrontEnd> frontEnd;
};

TEST_F(DemoGuiFrontEndTest, KeysClicksAndTheFieldChangeThePreset) {
    // Down picks INPUT2_GAIN, Right sends it one higher, ] ten higher.
    const LONG lGain = Value("INPUT2_GAIN");
    Key(Window(), FL_Down, "");
    Key(Window(), FL_Right, "");
    Key(Window(), ']', "]");
    Pump();
    EXPECT_EQ(Value("INPUT2_GAIN"), lGain + 11);

    // A click on EQUALISER_BANDS's third value picks it; 42 typed into the field goes with Enter.
    CZARN_GuiValuesTable& preset = Window().PresetTable();
    int nRow = 0;
    while (nRow < preset.rows() && preset.CellText(nRow, 0) != "EQUALISER_BANDS") ++nRow;
    ASSERT_LT(nRow, preset.rows());
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(preset.CellRect(nRow, 3, x, y, w, h));
    Click(Window(), x + w / 2, y + h / 2);
    Pump();
    CZARN_GuiNumberInput& field = Window().ValueField();
    Click(Window(), field.x() + 5, field.y() + field.h() / 2);
    ASSERT_EQ(Fl::focus(), &field);
    for (const char* pszKey : {"4", "2"}) Key(Window(), pszKey[0], pszKey);
    // A key the field does not take is no command while it has the keys: q quits nothing.
    Key(Window(), 'q', "q");
    Key(Window(), FL_Enter, "\r");
    Pump();
    EXPECT_EQ(Value("EQUALISER_BANDS", 2), 42);
    EXPECT_EQ(frontEnd->End(), EZARN_GuiEnd::Running);

    // Esc gives the keys back to the window's commands; Esc there closes nothing.
    Key(Window(), FL_Escape, "\x1b");
    Key(Window(), '-', "-");
    Key(Window(), FL_Escape, "\x1b");
    Pump();
    EXPECT_EQ(Value("EQUALISER_BANDS", 2), 41);
    EXPECT_EQ(frontEnd->End(), EZARN_GuiEnd::Running);
    EXPECT_TRUE(Window().shown());
}

TEST_F(DemoGuiFrontEndTest, TheCloseBoxEndsTheRun) {
    Fl::handle(FL_CLOSE, &Window());
    EXPECT_EQ(Run(std::chrono::seconds(5)), EZARN_DemoEnd::Closed);
    EXPECT_EQ(frontEnd->End(), EZARN_GuiEnd::WindowClosed);
}

TEST_F(DemoGuiFrontEndTest, TheQuitKeyEndsTheRun) {
    Key(Window(), 'q', "q");
    EXPECT_EQ(Run(std::chrono::seconds(5)), EZARN_DemoEnd::Closed);
    EXPECT_EQ(frontEnd->End(), EZARN_GuiEnd::Quit);
}

}  // namespace
}  // namespace zarn::demo
