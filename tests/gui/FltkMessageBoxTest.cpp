// Message boxes as FLTK windows: the style's buttons in order, the default one focused, the icon,
// the host's style; each way of answering (a button, Enter, Escape, the close box) gives its
// answer through the session, and the window goes with the box, its owner's end included.
#include "tests/gui/FltkPresenterFixture.h"
// The fixture's headers come first (X's macros).
#include <FL/Fl_Button.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/Presenter.h"
#include "platform/render/fltk/FltkMessageBox.h"

namespace zplat::test {
namespace {

// One row of the table: uStyle and nDefaultButton go into the request; buttons lists the expected
// IDs from left to right, and nFocused is the ID that must hold the focus when the box appears.
struct BoxCase {
    const char* name;
    UINT uStyle;
    int nDefaultButton;  // MessageBoxRequest::nDefaultButton
    std::vector<int> buttons;
    int nFocused;
};

class FltkMessageBoxTest : public FltkPresenterFixture {
protected:
    // Shows the box; inside its loop, checks it and answers with answer(box).
    int Ask(const MessageBoxRequest& request, std::function<void(FltkMessageBox&)> answer) {
        // Armed before RunMessageBox, which does not return until the box is answered: the timer
        // it sets fires inside the box's own loop, the only place where the open box can be
        // examined. The assertion in the lambda leaves only the lambda, not the test.
        WhenTheNextLoopWaits([this, answer = std::move(answer)] {
            FltkMessageBox* pBox = presenter->OpenBox();
            ASSERT_NE(pBox, nullptr);
            EXPECT_TRUE(pBox->shown());
            answer(*pBox);
        });
        return RunMessageBox(request);
    }
};

TEST_F(FltkMessageBoxTest, ShowsTheStylesButtonsInOrderWithTheDefaultFocused) {
    // With nDefaultButton 0 the MB_DEFBUTTON bits choose, so MB_DEFBUTTON2 on Abort, Retry, Ignore
    // focuses Retry. An ID that the style does not have is passed over: IDOK on a Yes/No box
    // leaves the focus on the first button, Yes.
    const std::vector<BoxCase> cases = {
        {"OK", MB_OK, 0, {IDOK}, IDOK},
        {"OK, Cancel, a question", MB_OKCANCEL | MB_ICONQUESTION, 0, {IDOK, IDCANCEL}, IDOK},
        {"Abort, Retry, Ignore, the second default",
         MB_ABORTRETRYIGNORE | MB_DEFBUTTON2,
         0,
         {IDABORT, IDRETRY, IDIGNORE},
         IDRETRY},
        {"Yes, No, Cancel, the third default",
         MB_YESNOCANCEL | MB_DEFBUTTON3,
         0,
         {IDYES, IDNO, IDCANCEL},
         IDCANCEL},
        {"Retry, Cancel, the processor's question",
         MB_RETRYCANCEL | MB_SYSTEMMODAL,
         0,
         {IDRETRY, IDCANCEL},
         IDRETRY},
        {"the host-styled box with Retry as its default",
         MB_RETRYCANCEL,
         IDRETRY,
         {IDRETRY, IDCANCEL},
         IDRETRY},
        {"a default that is no button of the style",
         MB_YESNO | MB_ICONEXCLAMATION,
         IDOK,
         {IDYES, IDNO},
         IDYES},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRequest request;
        request.strCaption = "Zarn";
        request.strText = "The processor is not responding.\n Do you want to leave or retry";
        request.uStyle = c.uStyle;
        request.nDefaultButton = c.nDefaultButton;
        const int nAnswer = Ask(request, [&](FltkMessageBox& box) {
            // Starts below zero so that a first button at x 0 still passes; after that each x must
            // be greater than the one before, which proves the order on screen.
            int nLastX = -1;
            for (int nButton : c.buttons) {
                Fl_Button* pButton = box.ButtonOf(nButton);
                ASSERT_NE(pButton, nullptr) << nButton;
                EXPECT_GT(pButton->x(), nLastX);
                nLastX = pButton->x();
            }
            // These seven IDs are all the ones the table uses, so a button that the row's style
            // does not call for is caught too.
            for (int nOther : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
                if (std::find(c.buttons.begin(), c.buttons.end(), nOther) == c.buttons.end()) {
                    EXPECT_EQ(box.ButtonOf(nOther), nullptr) << nOther;
                }
            }
            EXPECT_EQ(box.FocusedButton(), c.nFocused);
            EXPECT_EQ(box.ShownText(), request.strText);
            EXPECT_EQ(std::string(box.label()), "Zarn");
            // The last button differs from the focused one in five of the seven rows, so there the
            // answer can't simply be the default. The callback ends the box, so it comes after the
            // checks.
            box.ButtonOf(c.buttons.back())->do_callback();
        });
        EXPECT_EQ(nAnswer, c.buttons.back());
        EXPECT_EQ(presenter->OpenBoxes(), 0u);
    }
}

TEST_F(FltkMessageBoxTest, EachWayOfAnsweringGivesItsAnswer) {
    struct Way {
        const char* name;
        UINT uStyle;
        std::function<void(FltkMessageBox&)> answer;
        int nExpected;
    };
    // Without a Cancel button, Escape and the close box give the default: Yes for MB_YESNO, Abort
    // for MB_ABORTRETRYIGNORE. The letter rows press 'i' for Ignore and a shifted 'N' for No, so
    // case must not matter.
    const std::vector<Way> ways = {
        {"Enter: the default button", MB_RETRYCANCEL, [](FltkMessageBox& box) { PressKey(box, FL_Enter); },
         IDRETRY},
        {"Enter on the focused button", MB_RETRYCANCEL,
         [](FltkMessageBox& box) {
             // Moves the focus off Retry, the default; Enter must then follow the focus and give
             // Cancel.
             Fl::focus(box.ButtonOf(IDCANCEL));
             PressKey(box, FL_Enter);
         },
         IDCANCEL},
        {"Escape: Cancel", MB_RETRYCANCEL, [](FltkMessageBox& box) { PressKey(box, FL_Escape, "\x1b"); },
         IDCANCEL},
        {"Escape without Cancel: the default", MB_YESNO,
         [](FltkMessageBox& box) { PressKey(box, FL_Escape, "\x1b"); }, IDYES},
        {"the close box", MB_ABORTRETRYIGNORE,
         [](FltkMessageBox& box) {
             // A window's callback learns why it was called from Fl::event(), which returns this
             // field; it is set by hand because do_callback is called directly, with no event
             // dispatched.
             Fl::e_number = FL_CLOSE;
             box.do_callback();
         },
         IDABORT},
        {"a click on a button", MB_YESNOCANCEL,
         [](FltkMessageBox& box) { ClickOn(box, *box.ButtonOf(IDNO)); }, IDNO},
        {"the button's letter", MB_ABORTRETRYIGNORE, [](FltkMessageBox& box) { PressKey(box, 'i', "i"); },
         IDIGNORE},
        {"the button's capital letter", MB_YESNO,
         [](FltkMessageBox& box) { PressKey(box, 'n', "N", FL_SHIFT); }, IDNO},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        MessageBoxRequest request;
        request.strText = "A question";
        request.uStyle = way.uStyle;
        EXPECT_EQ(Ask(request, way.answer), way.nExpected);
        EXPECT_EQ(presenter->OpenBoxes(), 0u);
    }
}

// The host-styled box shows the host's style; the complaint box of data exchange comes the same way.
TEST_F(FltkMessageBoxTest, TheHostStyledBoxShowsTheHostsStyle) {
    MessageBoxRequest request;
    request.strText = "Caf\xE9 \x80";  // Windows-1252: e acute, the euro sign
    request.uStyle = MB_RETRYCANCEL;
    request.bHostStyled = true;
    request.strHostStyle = "blue frame";
    std::string shownText;
    std::string shownStyle;
    EXPECT_EQ(Ask(request,
                  [&](FltkMessageBox& box) {
                      // Copied out while the box is open, since its window no longer exists once
                      // Ask returns.
                      shownText = box.ShownText();
                      shownStyle = box.ShownStyle();
                      PressKey(box, FL_Escape, "\x1b");
                  }),
              IDCANCEL);
    // The text is shown as UTF-8: byte E9 becomes U+00E9, written C3 A9, and byte 80 becomes
    // U+20AC, written E2 82 AC.
    EXPECT_EQ(shownText, "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(shownStyle, "blue frame");
}

// A box whose owner goes while it is open ends with no button, and its window goes with it.
TEST_F(FltkMessageBoxTest, TheBoxGoesWithItsOwner) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateTargetWindow());
    FltkMessageBox* pSeen = nullptr;
    const int nAnswer = Ask(
        [&] {
            MessageBoxRequest request;
            request.strText = "Owned";
            request.uStyle = MB_OKCANCEL;
            request.hOwner = owner.m_hWnd;
            return request;
        }(),
        [&](FltkMessageBox& box) {
            // Kept only to show that the box did open; it must not be dereferenced after Ask, when
            // the window is gone.
            pSeen = &box;
            owner.DestroyWindow();
        });
    // Zero is no button's ID, so a caller can tell this end from an answer.
    EXPECT_EQ(nAnswer, 0);
    EXPECT_NE(pSeen, nullptr);
    EXPECT_EQ(presenter->OpenBoxes(), 0u);
}

// Boxes nest: a box asked from inside another's loop is answered first, and the first goes on.
TEST_F(FltkMessageBoxTest, ABoxInsideAnothersLoopIsAnsweredFirst) {
    MessageBoxRequest outer;
    outer.strText = "Outer";
    outer.uStyle = MB_OKCANCEL;
    int nInner = 0;
    const int nOuter = Ask(outer, [&](FltkMessageBox& first) {
        MessageBoxRequest inner;
        inner.strText = "Inner";
        // Ask can be used again here because the fixture's timer handler kills its timer and moves
        // the stored function out before running it, leaving the slot free for the inner box.
        nInner = Ask(inner, [&](FltkMessageBox& second) {
            EXPECT_NE(&first, &second);
            EXPECT_EQ(presenter->OpenBoxes(), 2u);
            EXPECT_EQ(second.ShownText(), "Inner");
            second.ButtonOf(IDOK)->do_callback();
        });
        // With the inner box gone, OpenBox gives the outer one again, still open and waiting for
        // its own answer.
        EXPECT_EQ(presenter->OpenBox(), &first);
        first.ButtonOf(IDCANCEL)->do_callback();
    });
    // The two answers differ on purpose, so a result delivered to the wrong box would show.
    EXPECT_EQ(nInner, IDOK);
    EXPECT_EQ(nOuter, IDCANCEL);
}

}  // namespace
}  // namespace zplat::test
