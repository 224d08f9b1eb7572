// FltkPresenterFixture: dialogs and boxes shown by the FLTK presenter under the virtual display,
// on the loop's manual clock, with the input a user gives to FLTK's windows made here: events
// handed to FLTK's dispatch as the server's would be, the platform loop then pumped, so what the
// widgets' callbacks queued runs and the windows show the result. Skips without Xvfb.
#pragma once

#include <gtest/gtest.h>
// After the tests' headers: X's headers define words (None, Bool, Status) as macros.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/dialogs/CDialog.h"
#include "platform/loop/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowMessages.h"
#include "platform/render/fltk/FltkControlView.h"
#include "platform/render/fltk/FltkDialogWindow.h"
#include "platform/render/fltk/FltkPresenter.h"
#include "tests/support/XvfbDisplay.h"

namespace zplat::test {

// A click with a mouse button (1 left, 3 right) at a point of the window.
inline void ClickAt(Fl_Window& window, int x, int y, int nButton = 1) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window.x() + x;
    Fl::e_y_root = window.y() + y;
    Fl::e_keysym = FL_Button + nButton;
    Fl::e_clicks = 0;
    Fl::e_is_click = 1;
    Fl::e_state = nButton == 1 ? FL_BUTTON1 : FL_BUTTON3;
    Fl::handle(FL_PUSH, &window);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, &window);
}

// A click in the middle of a widget.
inline void ClickOn(Fl_Window& window, const Fl_Widget& widget, int nButton = 1) {
    ClickAt(window, widget.x() + widget.w() / 2, widget.y() + widget.h() / 2, nButton);
}

// A key (FL_Tab, FL_Enter, 'a', ...) with its text, to the window FLTK gives the keyboard to.
inline void PressKey(Fl_Window& window, int nKey, const char* pszText = "", int nState = 0) {
    Fl::e_keysym = nKey;
    Fl::e_original_keysym = nKey;
    Fl::e_state = nState;
    Fl::e_text = const_cast<char*>(pszText);
    Fl::e_length = static_cast<int>(std::strlen(pszText));
    Fl::handle(FL_KEYBOARD, &window);
    Fl::e_state = 0;
}

// Each character of the text as a key.
inline void TypeKeys(Fl_Window& window, const std::string& text) {
    for (char ch : text) {
        const char key[2] = {ch, '\0'};
        PressKey(window, static_cast<unsigned char>(ch), key);
    }
}

class FltkPresenterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ZARN_REQUIRE_XVFB();
        presenter = FltkPresenter::TryInstall();
        ASSERT_NE(presenter, nullptr) << "the virtual display could not be opened";
    }
    void TearDown() override { presenter.reset(); }

    // The dialog's window, shown as the dialog stands now.
    FltkDialogWindow& WindowOf(const CDialog& dialog) {
        PumpMessages();
        FltkDialogWindow* pWindow = presenter->WindowOf(dialog);
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
    FltkControlView& ViewOf(const CDialog& dialog, int nId) {
        FltkControlView* pView = WindowOf(dialog).ViewOf(nId, dialog.m_hWnd);
        EXPECT_NE(pView, nullptr) << "no view of control " << nId;
        return *pView;
    }
    // Hands the event to FLTK, then lets the loop run what it queued and show it.
    template <class Input>
    void Give(Input input) {
        input();
        PumpMessages();
    }

    // Runs inside a loop that the test starts next (a box's, a modal dialog's): a timer due at once
    // on the manual clock, which such a loop reaches when it has nothing else to do.
    void WhenTheNextLoopWaits(std::function<void()> inside) {
        if (!m_inside.m_hWnd) {
            ASSERT_TRUE(m_inside.CreateTargetWindow());
        }
        m_inside.onTimer = std::move(inside);
        m_inside.SetTimer(1, USER_TIMER_MINIMUM);
    }

    ManualClock clock;
    ScopedClock clockScope{clock};
    std::unique_ptr<FltkPresenter> presenter;

private:
    struct Inside final : CWnd {
        std::function<void()> onTimer;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER && wParam == 1) {
                KillTimer(1);
                if (const std::function<void()> run = std::move(onTimer)) run();
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } m_inside;
};

}  // namespace zplat::test
