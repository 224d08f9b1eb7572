// Texts and icons: they show, and take neither the focus nor input.
#include <FL/Enumerations.H>
#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/dialogs/ControlWindow.h"
#include "platform/render/fltk/FltkViews.h"

namespace zplat {
namespace {

class Text final : public Fl_Box {
public:
    Text() : Fl_Box(FL_NO_BOX, 0, 0, 1, 1, nullptr) {
        labelsize(kFltkTextSize);
        labelfont(kFltkTextFont);
        clear_visible_focus();
    }
    int handle(int) override { return 0; }
};

class TextView final : public FltkControlView {
public:
    TextView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
        : FltkControlView(host, hwndDialog, control), m_pText(AddFltkWidget<Text>(host)) {}
    Fl_Widget& Widget() override { return *m_pText; }

protected:
    void Place(int x, int y, int w, int h) override {
        m_pText->resize(x, y, w, h);
        // One line runs on past its right edge, as the system's narrower font would have room; a
        // higher text wraps at blanks within its rectangle.
        const Fl_Align wrap = h >= 2 * kFltkTextSize + 2 ? FL_ALIGN_WRAP | FL_ALIGN_CLIP : 0;
        m_pText->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | wrap);
    }
    void ShowContent(const ControlWindow& control) override {
        m_pText->copy_label(FltkWindowText(control).c_str());
        Host().Window().redraw();
    }

private:
    Text* m_pText;
};

// The information icon, drawn: a blue disc with a white "i".
class Icon final : public Fl_Widget {
public:
    Icon() : Fl_Widget(0, 0, 1, 1) { clear_visible_focus(); }
    void draw() override {
        const int nSize = std::min(w(), h());
        fl_color(fl_rgb_color(0x20, 0x50, 0xC0));
        fl_pie(x(), y(), nSize, nSize, 0, 360);
        fl_color(FL_WHITE);
        fl_font(FL_TIMES_BOLD, nSize * 2 / 3);
        fl_draw("i", x(), y(), nSize, nSize, FL_ALIGN_CENTER);
    }
    int handle(int) override { return 0; }
};

class IconView final : public FltkControlView {
public:
    IconView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
        : FltkControlView(host, hwndDialog, control), m_pIcon(AddFltkWidget<Icon>(host)) {}
    Fl_Widget& Widget() override { return *m_pIcon; }
    std::string ShownText() override { return "(i)"; }

protected:
    void ShowContent(const ControlWindow&) override { m_pIcon->redraw(); }

private:
    Icon* m_pIcon;
};

}  // namespace

std::unique_ptr<FltkControlView> MakeFltkTextView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control) {
    return std::make_unique<TextView>(host, hwndDialog, control);
}

std::unique_ptr<FltkControlView> MakeFltkIconView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control) {
    return std::make_unique<IconView>(host, hwndDialog, control);
}

}  // namespace zplat
