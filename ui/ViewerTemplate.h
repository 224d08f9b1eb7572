// The variable viewer's dialog template (201) and the ids of its controls. The module registers
// the template with the platform when it is loaded.
#pragma once

#include "platform/dialogs/DialogTemplate.h"

inline constexpr UINT IDD_VARIABLE_DIALOG = 201;
inline constexpr int IDC_GROUP_COMBO = 202;    // the group names
inline constexpr int IDC_VARIABLE_LIST = 201;  // one row per variable
inline constexpr int IDC_RADIO_DEC = 214;
inline constexpr int IDC_RADIO_HEX = 215;
inline constexpr int IDC_RADIO_ASCII = 216;
inline constexpr int IDC_RADIO_BIN = 217;

const zplat::DialogTemplate& ViewerDialogTemplate();
