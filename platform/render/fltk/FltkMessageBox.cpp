/*
 * Lays out a message box from its request and turns clicks, keys and the close box into one answer
 * for the session. The constructor measures the text first, derives the window's size from it,
 * then creates the widgets and shows the window. Each way of answering ends in Answer, which drops
 * whatever comes after the session has closed. Close cuts the tie to the session and hides the
 * window, but leaves deleting it to the owner.
 */
#include "platform/render/fltk/FltkMessageBox.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>
#include <errno.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/render/fltk/FltkControlView.h"
#include "platform/render/fltk/FltkText.h"

namespace zplat {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kTextWidth = 360;
constexpr int kStyleBand = 18;

// The icon of the style: stop, question, exclamation or information; 0 for none.
char IconLetter(UINT uStyle) {
    // The mask keeps the icon's bits apart from those for the buttons: a yes-no box with a
    // question mark is 0x24, which leaves 0x20.
    switch (uStyle & 0xF0) {
        case MB_ICONHAND:
            return 'X';
        case MB_ICONQUESTION:
            return '?';
        case MB_ICONEXCLAMATION:
            return '!';
        case MB_ICONASTERISK:
            return 'i';
        default:
            return 0;
    }
}

class BoxIcon final : public Fl_Widget {
public:
    // Holds the letter as a string because fl_draw needs text that ends in a null.
    BoxIcon(int x, int y, char chLetter) : Fl_Widget(x, y, kIconSize, kIconSize), m_text(1, chLetter) {}
    void draw() override {
        Fl_Color color = fl_rgb_color(0x20, 0x50, 0xC0);
        if (m_text == "X") color = fl_rgb_color(0xC0, 0x20, 0x20);
        if (m_text == "!") color = fl_rgb_color(0xE0, 0xB0, 0x10);
        fl_color(color);
        if (m_text == "!") {
            // The exclamation mark gets a triangle with its tip at the top centre. Its letter is
            // black and set 4 pixels lower, where the triangle is wider.
            fl_polygon(x() + w() / 2, y(), x() + w(), y() + h(), x(), y() + h());
        } else {
            fl_pie(x(), y(), w(), h(), 0, 360);
        }
        fl_color(m_text == "!" ? FL_BLACK : FL_WHITE);
        fl_font(FL_HELVETICA_BOLD, 20);
        fl_draw(m_text.c_str(), x(), y() + (m_text == "!" ? 4 : 0), w(), h(), FL_ALIGN_CENTER);
    }

private:
    std::string m_text;
};

class BoxButton final : public Fl_Button {
public:
    // FLTK keeps the label's pointer without copying it, so pszText must outlive the button. The
    // literals of FltkButtonText do.
    BoxButton(int x, int y, const char* pszText, bool bDefault)
        : Fl_Button(x, y, kButtonWidth, kButtonHeight, pszText), m_bDefault(bDefault) {
        labelsize(kFltkTextSize + 1);
        labelfont(kFltkTextFont);
    }
    void draw() override {
        // The button comes first, or it would paint over the frame.
        Fl_Button::draw();
        if (!m_bDefault) return;
        fl_color(FL_BLACK);
        fl_rect(x(), y(), w(), h());
    }

private:
    bool m_bDefault;
};

// A request without a caption gets the program's short name, as the C library holds it.
std::string CaptionOf(const MessageBoxRequest& request) {
    if (!request.strCaption.empty()) return Utf8FromCp1252(request.strCaption);
    return program_invocation_short_name != nullptr ? program_invocation_short_name : "";
}

}  // namespace

// The & marks the letter FLTK underlines, and handle looks for the same mark. A text without one
// answers to its first letter.
const char* FltkButtonText(int nButton) {
    switch (nButton) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "&Abort";
        case IDRETRY:
            return "&Retry";
        case IDIGNORE:
            return "&Ignore";
        case IDYES:
            return "&Yes";
        case IDNO:
            return "&No";
        default:
            return "?";
    }
}

// Keeps a pointer to the session without owning it, so Close must be called before the session
// goes.
FltkMessageBox::FltkMessageBox(MessageBoxSession& session)
    : Fl_Double_Window(0, 0, 1, 1),
      m_pSession(&session),
      m_nDefault(session.Request().DefaultButton()),
      m_nCloseAnswer(session.Request().CloseAnswer()) {
    const MessageBoxRequest& request = session.Request();
    copy_label(CaptionOf(request).c_str());
    m_text = Utf8FromCp1252(request.strText);
    const std::string& text = m_text;
    const char chIcon = IconLetter(request.uStyle);

    // fl_measure uses the current font. It must match the text box's font and size below, or the
    // text would not fit the space measured for it.
    fl_font(kFltkTextFont, kFltkTextSize + 1);
    // Goes in as the width to wrap at and comes out as the width the text really takes.
    int nTextW = kTextWidth;
    int nTextH = 0;
    fl_measure(text.c_str(), nTextW, nTextH, 0);
    const int nTop = kMargin + (request.bHostStyled ? kStyleBand : 0);
    const int nTextX = kMargin + (chIcon != 0 ? kIconSize + kMargin : 0);
    const std::vector<int> buttons = request.Buttons();
    const int nButtonsW =
        static_cast<int>(buttons.size()) * kButtonWidth + (static_cast<int>(buttons.size()) - 1) * kButtonGap;
    // The wider of text and buttons decides. With an icon, text 100 wide needs 56 + 100 + 12 =
    // 168, while two buttons need 158 + 24 = 182, so the window is 182 wide.
    const int nW = std::max(nTextX + nTextW + kMargin, nButtonsW + 2 * kMargin);
    // The icon sets a least height: one line of text beside it still leaves 32 pixels.
    const int nBody = std::max(nTextH, chIcon != 0 ? kIconSize : 0);
    const int nButtonsY = nTop + nBody + kMargin;
    const int nH = nButtonsY + kButtonHeight + kMargin;

    // Widgets created from here to end() become the window's children, and it deletes them with
    // itself.
    begin();
    if (request.bHostStyled) {
        auto* pBand = new Fl_Box(FL_FLAT_BOX, 0, 0, nW, kStyleBand, nullptr);
        pBand->color(fl_rgb_color(0x30, 0x40, 0x70));
        pBand->labelcolor(FL_WHITE);
        pBand->labelsize(kFltkTextSize);
        pBand->labelfont(kFltkTextFont);
        pBand->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        m_style = Utf8FromCp1252(request.strHostStyle);
        // copy_label because the joined string is gone after this line. The leading space keeps
        // the text off the window's edge.
        pBand->copy_label((" " + m_style).c_str());
    }
    if (chIcon != 0) new BoxIcon(kMargin, nTop, chIcon);
    auto* pText = new Fl_Box(FL_NO_BOX, nTextX, nTop, nTextW, nTextH, nullptr);
    pText->labelsize(kFltkTextSize + 1);
    pText->labelfont(kFltkTextFont);
    pText->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    pText->copy_label(text.c_str());
    int nX = (nW - nButtonsW) / 2;
    for (int nButton : buttons) {
        auto* pButton = new BoxButton(nX, nButtonsY, FltkButtonText(nButton), nButton == m_nDefault);
        pButton->callback(
            [](Fl_Widget* pWidget, void* pBox) {
                auto* pSelf = static_cast<FltkMessageBox*>(pBox);
                // The identifier is found by the widget that was clicked. If answering closes the
                // box, the presenter's handler puts off the deletion, so m_buttons is still there
                // for the rest of the walk.
                for (const auto& [nId, pB] : pSelf->m_buttons)
                    if (pB == pWidget) pSelf->Answer(nId);
            },
            this);
        m_buttons.emplace_back(nButton, pButton);
        nX += kButtonWidth + kButtonGap;
    }
    end();
    size(nW, nH);
    // Equal least and greatest sizes keep the user from resizing the box.
    size_range(nW, nH, nW, nH);
    // Centred across and a third of the way down: a box 99 high on a screen of 1080 stands at 327.
    // A box larger than the screen starts at 0.
    position(std::max((Fl::w() - nW) / 2, 0), std::max((Fl::h() - nH) / 3, 0));
    // Replaces FLTK's own close action, which would hide the window and leave the session
    // unanswered.
    callback([](Fl_Widget* pWindow, void*) {
        auto* pSelf = static_cast<FltkMessageBox*>(pWindow);
        pSelf->Answer(pSelf->m_nCloseAnswer);
    });
    // Both this and the window class have to be set before show() creates the window.
    set_modal();
    xclass("zarn");
    show();
    if (Fl_Button* pDefault = ButtonOf(m_nDefault)) Fl::focus(pDefault);
}

FltkMessageBox::~FltkMessageBox() = default;

Fl_Button* FltkMessageBox::ButtonOf(int nButton) const {
    for (const auto& [nId, pButton] : m_buttons)
        if (nId == nButton) return pButton;
    return nullptr;
}

int FltkMessageBox::FocusedButton() const {
    // 0 means none, so handle can fall back to the default button.
    for (const auto& [nId, pButton] : m_buttons)
        if (Fl::focus() == pButton) return nId;
    return 0;
}

void FltkMessageBox::Answer(int nButton) {
    // A second click or key after the answer, or after Close, ends here.
    if (m_pSession == nullptr || !m_pSession->IsOpen()) return;
    m_pSession->Answer(nButton);
}

void FltkMessageBox::Close() {
    // Cleared first, so nothing that follows can reach the session. Focus inside the box is given
    // up before it hides.
    m_pSession = nullptr;
    if (Fl::focus() != nullptr && contains(Fl::focus())) Fl::focus(nullptr);
    hide();
}

int FltkMessageBox::handle(int event) {
    // FLTK offers a key to the focused widget first and then to its parents, so these are keys the
    // focused button left unused.
    if (event == FL_KEYBOARD) {
        const int nKey = Fl::event_key();
        if (nKey == FL_Enter || nKey == FL_KP_Enter) {
            const int nFocused = FocusedButton();
            Answer(nFocused != 0 ? nFocused : m_nDefault);
            return 1;
        }
        if (nKey == FL_Escape) {
            Answer(m_nCloseAnswer);
            return 1;
        }
        // A button's letter, the one its text underlines, whatever the case.
        const char* pszText = Fl::event_text();
        // Only a text of one byte can be a button's letter. Keys without text and letters of
        // several UTF-8 bytes go on to the base.
        if (pszText != nullptr && pszText[0] != '\0' && pszText[1] == '\0') {
            // The cast matters: std::tolower is undefined for a negative char.
            const int nLetter = std::tolower(static_cast<unsigned char>(pszText[0]));
            for (const auto& [nId, pButton] : m_buttons) {
                const char* pszLabel = FltkButtonText(nId);
                const char* pszMark = std::strchr(pszLabel, '&');
                // For Retry this is the R after the mark, for Cancel the plain first C.
                const char chLetter = pszMark != nullptr ? pszMark[1] : pszLabel[0];
                if (std::tolower(static_cast<unsigned char>(chLetter)) == nLetter) {
                    Answer(nId);
                    return 1;
                }
            }
        }
    }
    return Fl_Double_Window::handle(event);
}

}  // namespace zplat
