// The module's resources, all French (France): the type names and the page's caption, the four
// dialog templates, the toolbox bitmap, the about box's icon, the version block and the type
// library's entry. Hosts and tools read them through the module's handle (platform/com/Resources.h).
#include <cstddef>
#include <iterator>

#include "control/AboutTemplate.h"
#include "control/DataManagerImages.h"
#include "control/DataManagerResourceIds.h"
#include "control/DataManagerTypeLib.h"
#include "control/PropPageTemplate.h"
#include "platform/com/ResourceDirectory.h"
#include "platform/com/VersionInfo.h"
#include "platform/dialogs/DialogTemplate.h"
#include "ui/ConfigTemplate.h"
#include "ui/ViewerTemplate.h"

namespace {

using zplat::ResourceEntry;
using zplat::ResourceType;

constexpr WORD kLanguage = kDataManagerResourceLanguage;
constexpr WORD kCodePage = 1252;  // Windows-1252, the texts' code page

constexpr char kControlTypeName[] = "ZARN_DataManager Control";
constexpr char kPageTypeName[] = "ZARN_DataManager Property Page";
constexpr char kPageCaption[] = "General";

constexpr zplat::VersionInfo kVersion{
    .fileVersion = {3, 1, 0, 0},
    .productVersion = {3, 1, 0, 0},
    .wLanguage = kLanguage,
    .wCodePage = kCodePage,
    .pszCompanyName = "ZARN",
    .pszFileDescription = "ZARN_DataManager ActiveX Control Module",
    .pszFileVersion = "3.1.0.0",
    .pszInternalName = "ZARN_DataManager",
    .pszLegalCopyright = "Copyright (C) ZARN. All rights reserved.",
    .pszOriginalFilename = "ZARN_DataManager.OCX",
    .pszProductName = "ZARN_DataManager ActiveX Control Module",
    .pszProductVersion = "3.1.0.0",
};

template <std::size_t N>
constexpr ResourceEntry StringEntry(UINT nId, const char (&szText)[N]) {
    return {ResourceType::String, nId, kLanguage, szText, N - 1};
}

ResourceEntry DialogEntry(const zplat::DialogTemplate& dialogTemplate) {
    return {ResourceType::Dialog, dialogTemplate.nId, kLanguage, &dialogTemplate,
            sizeof(zplat::DialogTemplate)};
}

}  // namespace

extern "C" const zplat::ResourceDirectory* ZarnResourceDirectory() {
    // Made on the first call, once every template of the module exists.
    static const ResourceEntry kEntries[] = {
        StringEntry(IDS_ZARN_DATAMANAGER, kControlTypeName),
        StringEntry(IDS_ZARN_DATAMANAGER_PPG, kPageTypeName),
        StringEntry(IDS_ZARN_DATAMANAGER_PPG_CAPTION, kPageCaption),
        DialogEntry(AboutDialogTemplate()),
        DialogEntry(PropPageDialogTemplate()),
        DialogEntry(ViewerDialogTemplate()),
        DialogEntry(ConfigDialogTemplate()),
        {ResourceType::Bitmap, IDB_ZARN_DATAMANAGER, kLanguage, kToolboxBitmap, kToolboxBitmapSize},
        {ResourceType::Icon, static_cast<UINT>(IDI_ABOUTDLL), kLanguage, kAboutIcon, kAboutIconSize},
        {ResourceType::Version, VS_VERSION_INFO, kLanguage, &kVersion, sizeof(kVersion)},
        // The type library: its model (zplat::TypeLibModel), which the platform serves as ITypeLib.
        {ResourceType::TypeLib, IDR_ZARN_DATAMANAGER_TYPELIB, kLanguage, &DataManagerTypeLib(),
         sizeof(zplat::TypeLibModel)},
    };
    static const zplat::ResourceDirectory kDirectory{sizeof(ResourceEntry),
                                                     static_cast<DWORD>(std::size(kEntries)), kEntries};
    return &kDirectory;
}
