/*
 * Describes the configuration dialog as data, its frame and one entry per control, and hands it to
 * the platform's registry. The template lives in a static inside its accessor, and a constant at
 * the end of the file registers it during static initialisation. The dialog class then finds its
 * fields through the ids given here, in its data exchange and message map, so an entry and its id
 * must change together.
 */
#include "ui/ConfigTemplate.h"

#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/dialogs/MessageBoxStyles.h"

using zplat::DialogItemKind;

namespace {

// Leaves out ES_NUMBER, which would keep a minus sign from being typed although the limits are
// signed; DDX_Text checks the text when the fields are read.
constexpr DWORD kNumberEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

}  // namespace

const zplat::DialogTemplate& ConfigDialogTemplate() {
    // Built on the first call, so the registration below can't meet it unconstructed. An item's
    // last four numbers are x, y, width and height: the description ends at 68 + 215 = 283, above
    // the buttons at 292. ES_WANTRETURN lets Enter start a new line there instead of pressing OK.
    static const zplat::DialogTemplate kTemplate{
        .nId = IDD_CONTROL_CONFIG_DIALOG,
        .strCaption = "Control configuration",
        .strFontName = "MS Sans Serif",
        .wPointSize = 8,
        .x = 0,
        .y = 0,
        .cx = 483,
        .cy = 313,
        .dwStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        .dwExStyle = WS_EX_TOOLWINDOW,
        .items =
            {
                {IDOK, DialogItemKind::DefPushButton, WS_TABSTOP, "OK", 150, 292, 50, 14},
                {IDCANCEL, DialogItemKind::PushButton, WS_TABSTOP, "Cancel", 426, 292, 50, 14},
                {IDC_TEMPLATE_COMBO, DialogItemKind::ComboBox, CBS_DROPDOWN | WS_TABSTOP, "", 7, 7, 107, 59},
                {IDC_STATIC, DialogItemKind::GroupBox, 0, "Scale", 121, 7, 355, 58},
                {IDC_PHYS_UPPER, DialogItemKind::Edit, kNumberEdit, "", 283, 16, 20, 14},
                {IDC_STATIC, DialogItemKind::Static, 0, "Physical Upper", 231, 19, 48, 8},
                {IDC_PHYS_LOWER, DialogItemKind::Edit, kNumberEdit, "", 283, 32, 20, 14},
                {IDC_STATIC, DialogItemKind::Static, 0, "Physical Lower", 231, 34, 48, 8},
                {IDC_REAL_UPPER, DialogItemKind::Edit, kNumberEdit, "", 355, 17, 20, 14},
                {IDC_STATIC, DialogItemKind::Static, 0, "Real Upper", 309, 20, 37, 8},
                {IDC_REAL_LOWER, DialogItemKind::Edit, kNumberEdit, "", 355, 33, 20, 14},
                {IDC_STATIC, DialogItemKind::Static, 0, "Real Lower", 309, 35, 37, 8},
                {IDC_DISPLAY_UPPER, DialogItemKind::Edit, kNumberEdit, "", 439, 16, 20, 14},
                {IDC_STATIC, DialogItemKind::Static, 0, "Display Upper", 381, 19, 52, 8},
                {IDC_DISPLAY_LOWER, DialogItemKind::Edit, kNumberEdit, "", 439, 32, 20, 14},
                {IDC_STATIC, DialogItemKind::Static, 0, "Display Lower", 382, 35, 49, 8},
                {IDC_DISPLAY_STEP, DialogItemKind::Edit, kNumberEdit, "", 439, 47, 20, 14},
                {IDC_STATIC, DialogItemKind::Static, 0, "Display step", 381, 50, 42, 8},
                {IDC_DESCRIPTION, DialogItemKind::Edit,
                 ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL |
                     WS_HSCROLL | WS_TABSTOP,
                 "", 7, 68, 469, 215},
            },
    };
    return kTemplate;
}

namespace {
// Exists for its initialiser's side effect; the value is never read.
[[maybe_unused]] const bool kRegistered = zplat::RegisterDialogTemplate(ConfigDialogTemplate());
}  // namespace
