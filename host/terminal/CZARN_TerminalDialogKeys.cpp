/*
 * Translates terminal keys into the actions of a dialog's user: moving the focus, typing, choosing
 * and pressing. Apply looks at the kind of the focused control to decide what a key means, and the
 * dialog is then changed through DialogDriver. The only state kept between keys is the handle of
 * the field being typed into, which decides whether a character replaces the field's text or is
 * added to it. Moving the focus clears it.
 */
#include "host/terminal/CZARN_TerminalDialogKeys.h"

#include <string>
#include <vector>

#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/EditControl.h"

namespace {

using zplat::ControlWindow;
using zplat::DialogItemKind;

// Controls with the id IDC_STATIC are left out even if they have the tab stop style, since the
// focus is later set by id and that one does not single out a control.
bool IsTabStop(const ControlWindow& control) {
    return control.Id() != IDC_STATIC && (control.ItemStyle() & WS_TABSTOP) != 0 && control.TakesFocus() &&
           control.IsWindowVisible();
}

// The field's text as typing gives it again: line breaks as Enter ("\n").
std::string Retypable(std::string text) {
    // Only the "\r" of a "\r\n" pair is dropped, so "a\r\nb" becomes "a\nb" and one Backspace
    // removes a whole line break.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

bool ChooseInCombo(zplat::DialogDriver& driver, const zplat::ComboBoxControl& combo, int nStep) {
    const int nCount = static_cast<int>(combo.Entries().size());
    if (nCount == 0) return false;
    const int nNow = combo.Selection();
    // Without a selection, a step forward takes the first entry and a step back the last.
    // Otherwise it wraps: with three entries, 2 goes to (2 + 1 + 3) % 3 = 0. Adding nCount keeps a
    // step back from 0 from turning negative.
    const int nNext = nNow < 0 ? (nStep > 0 ? 0 : nCount - 1) : (nNow + nStep + nCount) % nCount;
    // Chosen from the drop-down, as a user with a mouse does: the choice counts as made.
    return driver.OpenDropDown(combo.Id()) && driver.CloseDropDown(combo.Id(), nNext);
}

// Finds the radio button in its own group and clicks its neighbour, wrapping at the ends, so the
// arrow key both moves and chooses.
bool MoveInRadioGroup(zplat::DialogDriver& driver, const zplat::ButtonControl& radio, int nStep) {
    const std::vector<zplat::ButtonControl*> group = radio.Dialog().RadioGroupOf(radio);
    const int nCount = static_cast<int>(group.size());
    for (int i = 0; i < nCount; ++i) {
        if (group[static_cast<std::size_t>(i)] != &radio) continue;
        return driver.Click(group[static_cast<std::size_t>((i + nStep + nCount) % nCount)]->Id());
    }
    return false;
}

}  // namespace

bool CZARN_TerminalDialogKeys::MoveFocus(CDialog& dialog, int nStep) {
    const auto& controls = dialog.State().Controls();
    std::vector<const ControlWindow*> stops;
    for (const auto& pControl : controls)
        if (IsTabStop(*pControl)) stops.push_back(pControl.get());
    if (stops.empty()) return false;
    const ControlWindow* pFocused = dialog.State().FocusedControl();
    const int nCount = static_cast<int>(stops.size());
    // This start value stands when the focus is on none of the stops: Tab then goes to the first,
    // BackTab to the last.
    int nNext = nStep > 0 ? 0 : nCount - 1;
    for (int i = 0; i < nCount; ++i) {
        if (stops[static_cast<std::size_t>(i)] == pFocused) nNext = (i + nStep + nCount) % nCount;
    }
    // Forgotten even when the focus returns to the same field, so the next character there
    // replaces the text.
    m_hTypedInto = nullptr;
    return zplat::DialogDriver(dialog).Focus(stops[static_cast<std::size_t>(nNext)]->Id());
}

// Builds the field's complete new text and hands it to the driver. The first character after
// arriving replaces the old text and later ones are added: over "12", typing 5 and then 6 gives
// "5" and "56". Backspace keeps the old text even as the first key, so "12" becomes "1" and typing
// goes on from there.
bool CZARN_TerminalDialogKeys::TypeInto(CDialog& dialog, int nId, const ZARN_TerminalKey& key) {
    ControlWindow* pField = dialog.State().FindControl(nId);
    if (pField == nullptr) return false;
    std::string text;
    if (pField->GetSafeHwnd() == m_hTypedInto || key.eKey == EZARN_TerminalKey::Backspace) {
        CString strText;
        pField->GetWindowText(strText);
        text = Retypable(std::string(strText.View()));
    }
    if (key.eKey == EZARN_TerminalKey::Backspace) {
        if (!text.empty()) text.pop_back();
    } else {
        text += key.ch;
    }
    m_hTypedInto = pField->GetSafeHwnd();
    return zplat::DialogDriver(dialog).Type(nId, text);
}

bool CZARN_TerminalDialogKeys::Apply(CDialog& dialog, const ZARN_TerminalKey& key) {
    zplat::DialogDriver driver(dialog);
    ControlWindow* pFocused = dialog.State().FocusedControl();
    // The focus can also change without MoveFocus, for example through the dialog's own code, so
    // the remembered field is checked at every key.
    if (pFocused != nullptr && pFocused->GetSafeHwnd() != m_hTypedInto) m_hTypedInto = nullptr;
    // Static stands in for no focus. None of the branches below that use pFocused accept that
    // kind, which keeps them from a null pointer.
    const DialogItemKind eKind = pFocused != nullptr ? pFocused->Kind() : DialogItemKind::Static;
    switch (key.eKey) {
        case EZARN_TerminalKey::Tab:
            return MoveFocus(dialog, 1);
        case EZARN_TerminalKey::BackTab:
            return MoveFocus(dialog, -1);
        case EZARN_TerminalKey::Enter:
            // A field's line break is typing, so the next character goes after it.
            if (eKind == DialogItemKind::Edit && static_cast<zplat::EditControl*>(pFocused)->WantsReturn()) {
                m_hTypedInto = pFocused->GetSafeHwnd();
            }
            return driver.PressEnter();
        case EZARN_TerminalKey::Escape:
            return driver.PressEscape();
        case EZARN_TerminalKey::Up:
        case EZARN_TerminalKey::Down:
        case EZARN_TerminalKey::Left:
        case EZARN_TerminalKey::Right: {
            const int nStep =
                key.eKey == EZARN_TerminalKey::Up || key.eKey == EZARN_TerminalKey::Left ? -1 : 1;
            // The kind decides the cast, so each kind must be paired with its own control class
            // here.
            if (eKind == DialogItemKind::ComboBox)
                return ChooseInCombo(driver, *static_cast<zplat::ComboBoxControl*>(pFocused), nStep);
            if (eKind == DialogItemKind::AutoRadioButton)
                return MoveInRadioGroup(driver, *static_cast<zplat::ButtonControl*>(pFocused), nStep);
            return false;
        }
        case EZARN_TerminalKey::Backspace:
            if (eKind != DialogItemKind::Edit) return false;
            return TypeInto(dialog, pFocused->Id(), key);
        case EZARN_TerminalKey::Char:
            // Tested before the space bar below, so that a space in an edit field is typed and
            // does not press anything.
            if (eKind == DialogItemKind::Edit) return TypeInto(dialog, pFocused->Id(), key);
            if (key.ch == ' ' && pFocused != nullptr &&
                (eKind == DialogItemKind::PushButton || eKind == DialogItemKind::DefPushButton ||
                 eKind == DialogItemKind::AutoRadioButton))
                return driver.Click(pFocused->Id());
            return false;
        default:
            return false;
    }
}
