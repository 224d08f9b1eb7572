// The property page's dialog template (200): a child page that the property frame holds; its
// caption is string 200. The module registers it with the platform when it is loaded.
#pragma once

#include "platform/dialogs/DialogTemplate.h"

inline constexpr UINT IDD_PROPPAGE_ZARN_DATAMANAGER = 200;

const zplat::DialogTemplate& PropPageDialogTemplate();
