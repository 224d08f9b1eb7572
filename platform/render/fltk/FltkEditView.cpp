// Edits: an Fl_Input, or an Fl_Multiline_Input for ES_MULTILINE, whose every change is one Edit.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>

#include <string>

#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/EditControl.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/fltk/FltkText.h"
#include "platform/render/fltk/FltkViews.h"

namespace zplat {
namespace {

// The keys the dialog takes (Tab, Escape, and Enter where the field does not break lines) go to
// the window; a click first moves the dialog's focus here.
template <class Base>
class Field final : public Base {
public:
    // Only the frame depends on the style. The other settings are the same for single-line and
    // multi-line fields.
    Field(bool bWantsReturn, bool bBorder) : Base(0, 0, 1, 1), m_bWantsReturn(bWantsReturn) {
        this->textsize(kFltkTextSize);
        this->labelsize(kFltkTextSize);
        this->textfont(kFltkTextFont);
        this->box(bBorder ? FL_DOWN_BOX : FL_FLAT_BOX);
        // Has FLTK run the callback at each change of the text rather than when the field is left;
        // OnChanged relies on this to report every edit.
        this->when(FL_WHEN_CHANGED);
    }
    std::function<void()> onPush;

    // Returning 0 leaves a key unused, so FLTK offers it to the parents. A push is not used up by
    // onPush: the base still gets it and places the caret.
    int handle(int event) override {
        if (event == FL_PUSH && onPush) onPush();
        if (event == FL_KEYBOARD) {
            const int nKey = Fl::event_key();
            if (nKey == FL_Tab || nKey == FL_Escape) return 0;
            if ((nKey == FL_Enter || nKey == FL_KP_Enter) && !m_bWantsReturn) return 0;
        }
        return Base::handle(event);
    }

private:
    bool m_bWantsReturn;
};

// Ties one field to its edit control: pushes and changes go out through Act, and the control's
// text comes back in through ShowContent.
class EditView final : public FltkControlView {
public:
    EditView(FltkViewHost& host, HWND hwndDialog, const EditControl& edit)
        : FltkControlView(host, hwndDialog, edit) {
        const bool bBorder = (edit.ItemStyle() & WS_BORDER) != 0;
        if (edit.IsMultiLine()) {
            auto* pField = AddFltkWidget<Field<Fl_Multiline_Input>>(host, edit.WantsReturn(), bBorder);
            // Set while the pointer still has its full type: Fl_Input_, which m_pInput holds, has
            // no onPush.
            pField->onPush = [this] { OnPush(); };
            m_pInput = pField;
        } else {
            // A field of one line passes false, so Enter goes to the window whatever the control's
            // style says.
            auto* pField = AddFltkWidget<Field<Fl_Input>>(host, false, bBorder);
            pField->onPush = [this] { OnPush(); };
            m_pInput = pField;
        }
        m_pInput->callback([](Fl_Widget*, void* pView) { static_cast<EditView*>(pView)->OnChanged(); }, this);
    }
    Fl_Widget& Widget() override { return *m_pInput; }
    std::string ShownText() override { return m_pInput->value(); }

protected:
    void ShowContent(const ControlWindow& control) override {
        const std::string text = FieldFromCp1252(static_cast<const EditControl&>(control).Text());
        // Equal text leaves the field alone. Otherwise a letter typed in the middle of a word
        // would come back from the dialog as the same text and throw the caret to the end.
        if (text == m_pInput->value()) return;
        m_pInput->value(text.c_str());
        m_pInput->position(m_pInput->size());
    }

private:
    void OnPush() {
        const int nId = Id();
        Act([nId](DialogDriver& d) { d.Focus(nId); });
    }
    void OnChanged() {
        const int nId = Id();
        // Sends the whole text, not the difference, and holds the id and text by value, so the
        // action does not need this view when it runs.
        Act([nId, text = Cp1252FromField(m_pInput->value())](DialogDriver& d) { d.Edit(nId, text); });
    }

    Fl_Input_* m_pInput = nullptr;
};

}  // namespace

std::unique_ptr<FltkControlView> MakeFltkEditView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control) {
    return std::make_unique<EditView>(host, hwndDialog, static_cast<const EditControl&>(control));
}

}  // namespace zplat
