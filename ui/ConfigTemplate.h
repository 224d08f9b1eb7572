// The control configuration dialog's template (202) and the ids of its controls. The module
// registers the template with the platform when it is loaded.
#pragma once

#include "platform/dialogs/DialogTemplate.h"

inline constexpr UINT IDD_CONTROL_CONFIG_DIALOG = 202;
inline constexpr int IDC_TEMPLATE_COMBO = 202;  // the template names
inline constexpr int IDC_PHYS_UPPER = 206;
inline constexpr int IDC_PHYS_LOWER = 207;
inline constexpr int IDC_DISPLAY_UPPER = 208;
inline constexpr int IDC_DISPLAY_LOWER = 209;
inline constexpr int IDC_DISPLAY_STEP = 210;
inline constexpr int IDC_DESCRIPTION = 211;  // the multi-line description text
inline constexpr int IDC_REAL_UPPER = 212;
inline constexpr int IDC_REAL_LOWER = 213;

const zplat::DialogTemplate& ConfigDialogTemplate();
