// The about box's dialog template (1). The module registers it with the platform when it is loaded.
#pragma once

#include "control/DataManagerResourceIds.h"
#include "platform/dialogs/DialogTemplate.h"

inline constexpr UINT IDD_ABOUTBOX_ZARN_DATAMANAGER = 1;

const zplat::DialogTemplate& AboutDialogTemplate();
