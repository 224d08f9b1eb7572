// Combo boxes: the field and its arrow at the top of the control's rectangle, and the drop-down
// list below them while the control is dropped down, standing over the dialog's other widgets.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/render/fltk/FltkText.h"
#include "platform/render/fltk/FltkViews.h"

namespace zplat {
namespace {

constexpr int kFieldHeight = 21;
constexpr int kArrowWidth = 17;
// EntryAt, draw and PlaceList all count in this height; they must agree, or a click would pick
// another entry than the one under the mouse.
constexpr int kEntryHeight = 13;

class ComboBoxView;

// The control's rectangle; it takes no keys of its own, so FLTK's navigation never runs in it.
class ComboGroup final : public Fl_Group {
public:
    ComboGroup() : Fl_Group(0, 0, 1, 1) {
        // A new Fl_Group makes itself the current group, and widgets created later would be added
        // to it; end stops that.
        end();
        box(FL_NO_BOX);
    }
    int handle(int event) override {
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) return 0;
        return Fl_Group::handle(event);
    }
};

class ComboField final : public Fl_Input {
public:
    ComboField() : Fl_Input(0, 0, 1, 1) {
        textsize(kFltkTextSize);
        textfont(kFltkTextFont);
        // The callback runs on each change the user types, so the control's text keeps up with the
        // field.
        when(FL_WHEN_CHANGED);
    }
    std::function<void()> onPush;
    std::function<int(int nKey)> onKey;  // 1 when it took the key

    // A push is reported first and then handled by the input, which places the cursor. Keys are
    // offered to onKey before the input sees them. Those listed below return 0 when onKey leaves
    // them, so that they go on to the dialog and the input does not use them for editing.
    int handle(int event) override {
        if (event == FL_PUSH && onPush) onPush();
        if (event == FL_KEYBOARD) {
            const int nKey = Fl::event_key();
            if (onKey && onKey(nKey)) return 1;
            if (nKey == FL_Tab || nKey == FL_Escape || nKey == FL_Enter || nKey == FL_KP_Enter ||
                nKey == FL_Up || nKey == FL_Down)
                return 0;
        }
        return Fl_Input::handle(event);
    }
};

class ArrowButton final : public Fl_Button {
public:
    ArrowButton() : Fl_Button(0, 0, 1, 1, "@#2>") {
        clear_visible_focus();
        labelsize(8);
        when(FL_WHEN_NEVER);
    }
    std::function<void()> onPush;
    // Acts on the press, not on the release. The push, drag and release are all taken here, so the
    // base class does not change the button's value.
    int handle(int event) override {
        if (event == FL_PUSH) {
            if (onPush) onPush();
            return 1;
        }
        if (event == FL_RELEASE || event == FL_DRAG) return 1;
        return Fl_Button::handle(event);
    }
};

// The open list: the entries, the highlighted one (the choice at first) filled.
class DropList final : public Fl_Widget {
public:
    DropList() : Fl_Widget(0, 0, 1, 1) {
        box(FL_BORDER_BOX);
        clear_visible_focus();
        // Starts hidden, in step with m_bDropped, which is false at first.
        hide();
    }
    std::vector<std::string> entries;
    // -1 means none. The mouse and the arrow keys move it without touching the control's
    // selection; the choice reaches the control on a release over an entry or on Enter.
    int nHighlight = -1;
    std::function<void(int nEntry)> onChoose;

    // The 1 is the border: with the list at y = 100, nY = 114 gives (114 - 100 - 1) / 13 = 1.
    // Division rounds towards zero, so places up to 11 pixels above the list still give entry 0,
    // and callers that need the mouse inside must test for that themselves.
    int EntryAt(int nY) const {
        const int nIndex = (nY - y() - 1) / kEntryHeight;
        return nIndex >= 0 && nIndex < static_cast<int>(entries.size()) ? nIndex : -1;
    }
    void draw() override {
        draw_box();
        // The clip leaves out the one pixel border, so an entry that fits only in part does not
        // paint over it.
        fl_push_clip(x() + 1, y() + 1, w() - 2, h() - 2);
        fl_font(kFltkTextFont, kFltkTextSize);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int nTop = y() + 1 + static_cast<int>(i) * kEntryHeight;
            if (nTop > y() + h()) break;
            const bool bHighlight = static_cast<int>(i) == nHighlight;
            fl_color(bHighlight ? FL_SELECTION_COLOR : FL_BACKGROUND2_COLOR);
            fl_rectf(x() + 1, nTop, w() - 2, kEntryHeight);
            fl_color(bHighlight ? FL_WHITE : FL_FOREGROUND_COLOR);
            fl_draw(entries[i].c_str(), x() + 3, nTop, w() - 6, kEntryHeight, FL_ALIGN_LEFT | FL_ALIGN_CLIP);
        }
        fl_pop_clip();
    }
    int handle(int event) override {
        switch (event) {
            case FL_PUSH:
            case FL_DRAG:
            case FL_MOVE: {
                const int nEntry = EntryAt(Fl::event_y());
                if (nEntry >= 0 && nEntry != nHighlight) {
                    nHighlight = nEntry;
                    redraw();
                }
                // Taking the push makes FLTK send the later drags and the release here.
                return 1;
            }
            case FL_RELEASE: {
                const int nEntry = EntryAt(Fl::event_y());
                // The inside test is needed as well, since EntryAt looks at the height alone and a
                // drag may end beside the list.
                if (nEntry >= 0 && Fl::event_inside(this) && onChoose) onChoose(nEntry);
                return 1;
            }
            case FL_ENTER:
            case FL_LEAVE:
                // FLTK sends moves to a widget that has accepted the enter event, so the highlight
                // follows the mouse only because of this.
                return 1;
            default:
                return 0;
        }
    }
};

class ComboBoxView final : public FltkControlView {
public:
    // The list is added to the host and not to the group, so it has its own place and visibility,
    // which PlaceList and ShowList must keep in step with the field.
    ComboBoxView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
        : FltkControlView(host, hwndDialog, control),
          m_pGroup(AddFltkWidget<ComboGroup>(host)),
          m_pField(new ComboField),
          m_pArrow(new ArrowButton),
          m_pList(AddFltkWidget<DropList>(host)) {
        // The group becomes the parent of the field and the arrow and deletes them with itself, so
        // the view must not delete them.
        m_pGroup->add(m_pField);
        m_pGroup->add(m_pArrow);
        m_pField->onPush = [this] {
            const int nId = Id();
            Act([nId](DialogDriver& d) { d.Focus(nId); });
        };
        m_pField->onKey = [this](int nKey) { return OnKey(nKey); };
        m_pField->callback(
            [](Fl_Widget*, void* pView) {
                auto* pSelf = static_cast<ComboBoxView*>(pView);
                const int nId = pSelf->Id();
                // The text is copied before Act, since the field's buffer changes when ShowContent
                // writes a new value.
                pSelf->Act([nId, text = Cp1252FromField(pSelf->m_pField->value())](DialogDriver& d) {
                    d.Edit(nId, text);
                });
            },
            this);
        m_pArrow->onPush = [this] {
            // The arrow takes no focus itself; the field gets it, so that the keys for the open
            // list arrive in OnKey.
            Fl::focus(m_pField);
            ToggleDropDown();
        };
        m_pList->onChoose = [this](int nEntry) {
            const int nId = Id();
            Act([nId, nEntry](DialogDriver& d) { d.CloseDropDown(nId, nEntry); });
        };
    }

    Fl_Widget& Widget() override { return *m_pGroup; }
    // The group refuses keyboard events, so the focus has to go to the field inside it.
    Fl_Widget& FocusWidget() override { return *m_pField; }
    Fl_Widget* Overlay() override { return m_pList; }
    // With the list open, the entries follow on lines of their own: entries DEC and HEX with HEX
    // highlighted and in the field give the lines "HEX", " DEC" and ">HEX".
    std::string ShownText() override {
        std::string text = m_pField->value();
        if (!m_pList->visible()) return text;
        for (std::size_t i = 0; i < m_pList->entries.size(); ++i)
            text += (static_cast<int>(i) == m_pList->nHighlight ? "\n>" : "\n ") + m_pList->entries[i];
        return text;
    }

protected:
    void Place(int x, int y, int w, int h) override {
        // Resizing an Fl_Group also moves its children by its own rule, so the field and the arrow
        // are placed after it. PlaceList reads the group's rectangle and comes last.
        m_pGroup->resize(x, y, w, h);
        const int nField = std::min(h, kFieldHeight);
        // Width 100 gives a field of 83 and an arrow of 17 at x + 83. Under 17 the arrow takes the
        // full width, and the field keeps 1 pixel.
        m_pField->resize(x, y, std::max(w - kArrowWidth, 1), nField);
        m_pArrow->resize(x + std::max(w - kArrowWidth, 0), y, std::min(kArrowWidth, w), nField);
        PlaceList();
    }
    void ShowVisible(bool bVisible) override {
        m_bVisible = bVisible;
        if (bVisible)
            m_pGroup->show();
        else
            m_pGroup->hide();
        // Hiding the group does not hide the list, which is not its child.
        ShowList();
    }
    void ShowContent(const ControlWindow& control) override {
        const auto& combo = static_cast<const ComboBoxControl&>(control);
        m_pList->entries.clear();
        for (const std::string& entry : combo.Entries()) m_pList->entries.push_back(Utf8FromCp1252(entry));
        // Must be worked out before m_bDropped is overwritten on the next line.
        const bool bOpening = combo.IsDroppedDown() && !m_bDropped;
        m_bDropped = combo.IsDroppedDown();
        m_nSelection = combo.Selection();
        // While the list stays open, the highlight is the user's and is left alone; on opening,
        // and while closed, it goes back to the control's selection.
        if (bOpening || !m_bDropped) m_pList->nHighlight = m_nSelection;
        const std::string text = FieldFromCp1252(combo.Text());
        // Writing the value would move the cursor, so a text that already matches, as after the
        // user's own typing, is left untouched. A new text ends up selected as a whole: cursor at
        // the end, mark at 0.
        if (text != m_pField->value()) {
            m_pField->value(text.c_str());
            m_pField->position(m_pField->size(), 0);
        }
        // Needs the new entries, since their number sets the list's height.
        PlaceList();
        ShowList();
        m_pList->redraw();
    }

private:
    void PlaceList() {
        const int nField = std::min(m_pGroup->h(), kFieldHeight);
        // The list gets what the control's height leaves below the field, or one entry if that is
        // less. Height 80 leaves 59: three entries take 3 * 13 + 2 = 41, while ten would want 132
        // and are cut to 59. An empty list is still one entry high.
        const int nRoom = std::max(m_pGroup->h() - nField, kEntryHeight + 2);
        const int nWanted = std::max(static_cast<int>(m_pList->entries.size()), 1) * kEntryHeight + 2;
        m_pList->resize(m_pGroup->x(), m_pGroup->y() + nField, m_pGroup->w(), std::min(nRoom, nWanted));
    }
    void ShowList() {
        const bool bShow = m_bVisible && m_bDropped;
        if (bShow == (m_pList->visible() != 0)) return;
        if (bShow)
            m_pList->show();
        else
            m_pList->hide();
        // The whole window is drawn again, because widgets that the list covered must reappear
        // when it goes.
        Host().Window().redraw();
    }
    // Just asks the driver; m_bDropped changes when ShowContent next reads the control. Closing
    // here passes no entry, unlike a choice from the list.
    void ToggleDropDown() {
        const int nId = Id();
        if (m_bDropped)
            Act([nId](DialogDriver& d) { d.CloseDropDown(nId); });
        else
            Act([nId](DialogDriver& d) { d.OpenDropDown(nId); });
    }
    // The keys of a combo box: the list's or the selection's moves, opening and closing.
    int OnKey(int nKey) {
        const int nId = Id();
        const bool bAlt = Fl::event_state(FL_ALT) != 0;
        // Tested before the plain arrows, or Alt with an arrow would move the selection.
        if (nKey == FL_F + 4 || (bAlt && (nKey == FL_Down || nKey == FL_Up))) {
            ToggleDropDown();
            return 1;
        }
        if (nKey == FL_Up || nKey == FL_Down) {
            const int nStep = nKey == FL_Down ? 1 : -1;
            if (m_bDropped) {
                const int nLast = static_cast<int>(m_pList->entries.size()) - 1;
                // Stops at the ends and does not wrap; from -1 either arrow gives entry 0. The
                // inner max keeps the upper bound from falling below the lower one, which
                // std::clamp does not allow.
                m_pList->nHighlight = std::clamp(m_pList->nHighlight + nStep, 0, std::max(nLast, 0));
                m_pList->redraw();
            } else {
                // With the list closed, an arrow key changes the selection at once. The current
                // one is read when the action runs, and a combo box without entries is left alone.
                Act([nId, nStep](DialogDriver& d) {
                    const auto* pCombo =
                        dynamic_cast<const ComboBoxControl*>(d.Dialog().State().FindControl(nId));
                    if (pCombo == nullptr || pCombo->Entries().empty()) return;
                    const int nLast = static_cast<int>(pCombo->Entries().size()) - 1;
                    d.SelectEntry(nId, std::clamp(pCombo->Selection() + nStep, 0, nLast));
                });
            }
            return 1;
        }
        // Enter is taken only to choose from an open list; otherwise 0 goes back, and ComboField
        // passes the key on.
        if ((nKey == FL_Enter || nKey == FL_KP_Enter) && m_bDropped && m_pList->nHighlight >= 0) {
            const int nEntry = m_pList->nHighlight;
            Act([nId, nEntry](DialogDriver& d) { d.CloseDropDown(nId, nEntry); });
            return 1;
        }
        return 0;
    }

    ComboGroup* m_pGroup;
    ComboField* m_pField;
    ArrowButton* m_pArrow;
    DropList* m_pList;
    // The control's state as ShowContent last saw it.
    bool m_bDropped = false;
    bool m_bVisible = true;
    int m_nSelection = -1;
};

}  // namespace

// The control must be a ComboBoxControl, since ShowContent casts it without a check.
std::unique_ptr<FltkControlView> MakeFltkComboBoxView(FltkViewHost& host, HWND hwndDialog,
                                                      const ControlWindow& control) {
    return std::make_unique<ComboBoxView>(host, hwndDialog, control);
}

}  // namespace zplat
