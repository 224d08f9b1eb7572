/*
 * Describes the about box as data and registers it during the module's static initialisation,
 * before a dialog is asked for by its id.
 */
#include "control/AboutTemplate.h"

#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/dialogs/MessageBoxStyles.h"

using zplat::DialogItemKind;

const zplat::DialogTemplate& AboutDialogTemplate() {
    // Built on the first call, which the registration below makes, and kept until the program
    // ends, so the returned reference stays valid.
    static const zplat::DialogTemplate kTemplate{
        .nId = IDD_ABOUTBOX_ZARN_DATAMANAGER,
        .strCaption = "About ZARN_DataManager Control",
        .strFontName = "MS Sans Serif",
        .wPointSize = 8,
        .x = 34,
        .y = 22,
        .cx = 260,
        .cy = 55,
        .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        .dwExStyle = 0,
        .items =
            {
                {IDC_STATIC, DialogItemKind::Icon, 0, "", 10, 10, 20, 20, IDI_ABOUTDLL},
                {IDC_STATIC, DialogItemKind::Static, 0, "ZARN_DataManager Control, Version 1.2", 40, 10, 170,
                 8},
                {IDC_STATIC, DialogItemKind::Static, 0, "Copyright (C) ZARN", 40, 25, 170, 8},
                {IDOK, DialogItemKind::DefPushButton, WS_GROUP | WS_TABSTOP, "OK", 221, 7, 32, 14},
            },
    };
    return kTemplate;
}

namespace {
// The flag exists for its initialiser, whose call does the registering; nothing reads it
// afterwards.
[[maybe_unused]] const bool kRegistered = zplat::RegisterDialogTemplate(AboutDialogTemplate());
}  // namespace
