// Push buttons, radio buttons and group boxes as FLTK widgets.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/render/fltk/FltkText.h"
#include "platform/render/fltk/FltkViews.h"

namespace zplat {

// Control texts are in code page 1252 while FLTK draws UTF-8, so the views in this file take their
// texts through here.
std::string FltkWindowText(const ControlWindow& control) {
    CString strText;
    control.GetWindowText(strText);
    return Utf8FromCp1252(strText.View());
}

namespace {

class PushButton final : public Fl_Button {
public:
    PushButton() : Fl_Button(0, 0, 1, 1) {
        labelsize(kFltkTextSize);
        labelfont(kFltkTextFont);
        box(FL_UP_BOX);
    }
    // Set by PushButtonView::ShowDialogState and read by draw; whoever changes it must also call
    // redraw.
    bool bDefault = false;
    void draw() override {
        Fl_Button::draw();
        if (!bDefault) return;
        // Drawn after the base class, so the black outline of the default button lies over the
        // button's own edge.
        fl_color(FL_BLACK);
        fl_rect(x(), y(), w(), h());
    }
};

class PushButtonView final : public FltkControlView {
public:
    PushButtonView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
        : FltkControlView(host, hwndDialog, control), m_pButton(AddFltkWidget<PushButton>(host)) {
        m_pButton->callback(
            [](Fl_Widget*, void* pView) {
                auto* pSelf = static_cast<PushButtonView*>(pView);
                // The id is copied before Act, so the action holds no pointer to the view and a
                // click reaches the control by its id alone.
                const int nId = pSelf->Id();
                pSelf->Act([nId](DialogDriver& d) { d.Click(nId); });
            },
            this);
    }
    Fl_Widget& Widget() override { return *m_pButton; }

protected:
    void ShowContent(const ControlWindow& control) override {
        // copy_label makes FLTK keep its own copy; label would keep a pointer into a temporary
        // string.
        m_pButton->copy_label(FltkWindowText(control).c_str());
    }
    void ShowDialogState(const ControlWindow& control, const DialogState& state) override {
        const bool bDefault = state.DefaultCommand() == control.Id();
        // Without a change there is nothing to draw again, so updates of the dialog's state cost
        // no redraw here.
        if (bDefault == m_pButton->bDefault) return;
        m_pButton->bDefault = bDefault;
        m_pButton->redraw();
    }

private:
    PushButton* m_pButton;
};

// The next or previous radio button of the group of nId, as the arrow keys go.
int NeighbourInGroup(const DialogState& state, int nId, int nStep) {
    const auto* pButton = dynamic_cast<const ButtonControl*>(state.FindControl(nId));
    if (pButton == nullptr) return nId;
    const std::vector<ButtonControl*> group = state.RadioGroupOf(*pButton);
    const auto it = std::find(group.begin(), group.end(), pButton);
    if (it == group.end() || group.empty()) return nId;
    const auto nCount = static_cast<int>(group.size());
    const int nIndex = (static_cast<int>(it - group.begin()) + nStep + nCount) % nCount;
    return group[static_cast<std::size_t>(nIndex)]->Id();
}

// The dot is the control's check alone: FLTK's own radio logic (one per group of widgets) never
// runs, since the system's groups are runs of the creation order.
class RadioButton final : public Fl_Round_Button {
public:
    RadioButton() : Fl_Round_Button(0, 0, 1, 1) {
        labelsize(kFltkTextSize);
        labelfont(kFltkTextFont);
        // FLTK's callback is switched off, since clicks and keys are reported through onClick.
        when(FL_WHEN_NEVER);
    }
    std::function<void(int nStep)> onClick;  // 0: this one; 1, -1: the next or previous one

    // Pushes, drags, releases and keys are kept from the base class, which would change the dot
    // itself; the dot follows the control through ShowContent. Taking the push makes FLTK send the
    // drag and the release here too, and a release outside the button does nothing. Focus is
    // accepted so that the arrow keys and the space bar arrive.
    int handle(int event) override {
        switch (event) {
            case FL_PUSH:
            case FL_DRAG:
                return 1;
            case FL_RELEASE:
                if (Fl::event_inside(this) && onClick) onClick(0);
                return 1;
            case FL_KEYBOARD:
                return Key(Fl::event_key());
            case FL_FOCUS:
            case FL_UNFOCUS:
                redraw();
                return 1;
            default:
                return Fl_Round_Button::handle(event);
        }
    }

private:
    // An arrow key asks for a neighbour and the space bar for this button. Other keys return 0, so
    // FLTK can offer them elsewhere, such as Tab for moving the focus.
    int Key(int nKey) {
        int nStep = 0;
        if (nKey == FL_Right || nKey == FL_Down)
            nStep = 1;
        else if (nKey == FL_Left || nKey == FL_Up)
            nStep = -1;
        else if (nKey != ' ')
            return 0;
        if (onClick) onClick(nStep);
        return 1;
    }
};

class RadioButtonView final : public FltkControlView {
public:
    RadioButtonView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
        : FltkControlView(host, hwndDialog, control), m_pButton(AddFltkWidget<RadioButton>(host)) {
        // The callback holds the view's address, so the widget must not report clicks once the
        // view is gone.
        m_pButton->onClick = [this](int nStep) {
            const int nId = Id();
            Act([nId, nStep](DialogDriver& d) {
                // The neighbour is looked up when the action runs, in the state the driver's
                // dialog has then.
                d.Click(nStep == 0 ? nId : NeighbourInGroup(d.Dialog().State(), nId, nStep));
            });
        };
    }
    Fl_Widget& Widget() override { return *m_pButton; }
    std::string ShownText() override {
        // An FLTK label is null until one is set, and a string must not be built from null. A
        // checked button named DEC gives "(*) DEC".
        return std::string(m_pButton->value() ? "(*) " : "( ) ") +
               (m_pButton->label() ? m_pButton->label() : "");
    }

protected:
    void ShowContent(const ControlWindow& control) override {
        m_pButton->copy_label(FltkWindowText(control).c_str());
        // Setting value from code runs no FLTK callback, so showing a state does not send a click
        // back to the control. The cast needs a ButtonControl.
        m_pButton->value(static_cast<const ButtonControl&>(control).IsChecked() ? 1 : 0);
    }

private:
    RadioButton* m_pButton;
};

// A frame with its text on the top line.
class GroupBox final : public Fl_Widget {
public:
    GroupBox() : Fl_Widget(0, 0, 1, 1) {
        labelsize(kFltkTextSize);
        labelfont(kFltkTextFont);
        // Keeps the box out of keyboard navigation, as it has nothing to operate.
        clear_visible_focus();
    }
    std::string text;
    void draw() override {
        const int nHalf = kFltkTextSize / 2;
        // The frame starts half a text height down, so its top line runs through the middle of the
        // text. The box type draws edges without filling, which leaves the controls inside
        // visible.
        fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + nHalf, w(), std::max(h() - nHalf, 2), FL_BACKGROUND_COLOR);
        const char* pszText = text.c_str();
        if (*pszText == '\0') return;
        // The font must be set before fl_width, which measures with the current one.
        fl_font(kFltkTextFont, kFltkTextSize);
        const int nWidth = static_cast<int>(fl_width(pszText)) + 4;
        fl_color(FL_BACKGROUND_COLOR);
        // Clears a gap in the frame line with 2 pixels on either side of the text: a text 30 wide
        // gets a patch of 34 from x + 6, and is itself drawn from x + 8.
        fl_rectf(x() + 6, y(), nWidth, labelsize() + 2);
        fl_color(FL_FOREGROUND_COLOR);
        fl_draw(pszText, x() + 8, y() + labelsize());
    }
    // Refuses every event, so FLTK goes on to offer a click to the other widgets in the same
    // place.
    int handle(int) override { return 0; }
};

class GroupBoxView final : public FltkControlView {
public:
    GroupBoxView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
        : FltkControlView(host, hwndDialog, control), m_pBox(AddFltkWidget<GroupBox>(host)) {}
    Fl_Widget& Widget() override { return *m_pBox; }
    std::string ShownText() override { return m_pBox->text; }

protected:
    void ShowContent(const ControlWindow& control) override {
        // Drawn by the box itself, on its top line: FLTK draws no label for it.
        m_pBox->text = FltkWindowText(control);
        // FLTK does not see a change to a plain string member, so the redraw has to be asked for.
        m_pBox->redraw();
    }

private:
    GroupBox* m_pBox;
};

}  // namespace

std::unique_ptr<FltkControlView> MakeFltkPushButtonView(FltkViewHost& host, HWND hwndDialog,
                                                        const ControlWindow& control) {
    return std::make_unique<PushButtonView>(host, hwndDialog, control);
}

// The control must be a ButtonControl, since the view casts it without a check each time it shows
// its content.
std::unique_ptr<FltkControlView> MakeFltkRadioButtonView(FltkViewHost& host, HWND hwndDialog,
                                                         const ControlWindow& control) {
    return std::make_unique<RadioButtonView>(host, hwndDialog, control);
}

std::unique_ptr<FltkControlView> MakeFltkGroupBoxView(FltkViewHost& host, HWND hwndDialog,
                                                      const ControlWindow& control) {
    return std::make_unique<GroupBoxView>(host, hwndDialog, control);
}

}  // namespace zplat
