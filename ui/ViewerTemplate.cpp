/*
 * Describes the variable viewer's window as constant data, a combo box and four format buttons
 * above a report list, and passes it to the platform's registry from a namespace-scope
 * initialiser, with no explicit setup call.
 */
#include "ui/ViewerTemplate.h"

#include "platform/dialogs/DialogTemplateRegistry.h"

using zplat::DialogItemKind;

const zplat::DialogTemplate& ViewerDialogTemplate() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until program exit. Being local to the function, it is ready even when a caller runs during
    // static initialisation.
    static const zplat::DialogTemplate kTemplate{
        .nId = IDD_VARIABLE_DIALOG,
        .strCaption = "Variable",
        .strFontName = "MS Sans Serif",
        .wPointSize = 8,
        .x = 0,
        .y = 0,
        .cx = 376,
        .cy = 177,
        .dwStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        .dwExStyle = WS_EX_TOOLWINDOW,
        .items =
            {
                {IDC_GROUP_COMBO, DialogItemKind::ComboBox, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, "", 1, 9,
                 168, 111},
                // The four radio buttons are one group, which the first one starts.
                {IDC_STATIC, DialogItemKind::GroupBox, 0, "", 170, 5, 203, 20},
                {IDC_STATIC, DialogItemKind::Static, 0, "Format :", 176, 11, 28, 8},
                {IDC_RADIO_DEC, DialogItemKind::AutoRadioButton, WS_GROUP | WS_TABSTOP, "DEC", 213, 11, 31,
                 10},
                {IDC_RADIO_HEX, DialogItemKind::AutoRadioButton, 0, "HEX", 250, 11, 31, 10},
                {IDC_RADIO_ASCII, DialogItemKind::AutoRadioButton, 0, "ASCII", 291, 11, 35, 10},
                {IDC_RADIO_BIN, DialogItemKind::AutoRadioButton, 0, "BIN", 328, 12, 34, 8},
                {IDC_VARIABLE_LIST, DialogItemKind::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, "List1", 2,
                 26, 372, 152},
            },
    };
    return kTemplate;
}

namespace {
// Only the initialiser's side effect matters: the flag is not read, hence the attribute against an
// unused-variable warning. Removing it would drop the registration.
[[maybe_unused]] const bool kRegistered = zplat::RegisterDialogTemplate(ViewerDialogTemplate());
}  // namespace
