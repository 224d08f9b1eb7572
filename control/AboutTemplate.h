// The about box's dialog template (1). The module registers it with the platform when it is loaded.
#pragma once

#include "platform/dialogs/DialogTemplate.h"

inline constexpr UINT IDD_ABOUTBOX_ZARN_DATAMANAGER = 1;
inline constexpr int IDI_ABOUTDLL = 1;  // the control's icon

const zplat::DialogTemplate& AboutDialogTemplate();
