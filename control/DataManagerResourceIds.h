// The ids of the module's resources and their language. The dialogs' ids live with their
// templates (AboutTemplate.h, PropPageTemplate.h, ui/ViewerTemplate.h, ui/ConfigTemplate.h).
#pragma once

#include "platform/com/ResourceDirectory.h"
#include "platform/core/WinTypes.h"

inline constexpr UINT IDS_ZARN_DATAMANAGER = 1;                // the control's type name
inline constexpr UINT IDS_ZARN_DATAMANAGER_PPG = 2;            // the property page's type name
inline constexpr UINT IDS_ZARN_DATAMANAGER_PPG_CAPTION = 200;  // the property page's caption
inline constexpr UINT IDB_ZARN_DATAMANAGER = 1;                // the control's toolbox bitmap
inline constexpr int IDI_ABOUTDLL = 1;                         // the control's icon, in the about box
inline constexpr UINT IDR_ZARN_DATAMANAGER_TYPELIB = 1;        // the type library ("TYPELIB" 1)

// Every resource of the module is French (France).
inline constexpr WORD kDataManagerResourceLanguage = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
