/*
 * Builds one dialog template, a child window with a single static text, and registers it during
 * static initialisation.
 */
#include "control/PropPageTemplate.h"

#include "platform/dialogs/DialogTemplateRegistry.h"

using zplat::DialogItemKind;

const zplat::DialogTemplate& PropPageDialogTemplate() {
    // Constructed on the first call, so even a static initialiser in another file gets a finished
    // template; later calls return the same object.
    static const zplat::DialogTemplate kTemplate{
        .nId = IDD_PROPPAGE_ZARN_DATAMANAGER,
        .strCaption = "",
        .strFontName = "MS Sans Serif",
        .wPointSize = 8,
        .x = 0,
        .y = 0,
        .cx = 250,
        .cy = 62,
        .dwStyle = WS_CHILD,
        .dwExStyle = 0,
        .items =
            {
                {IDC_STATIC, DialogItemKind::Static, 0,
                 "TODO: Place controls to manipulate properties of ZARN_DataManager Control on this dialog.",
                 7, 25, 229, 16},
            },
    };
    return kTemplate;
}

namespace {
// Nothing reads this constant; it exists so that its initialiser makes the registration call.
[[maybe_unused]] const bool kRegistered = zplat::RegisterDialogTemplate(PropPageDialogTemplate());
}  // namespace
