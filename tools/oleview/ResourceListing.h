// The resources of a loaded module as text: the directory's entries, then the string table, the
// dialog templates, the version block, the bitmaps and the icons, each in the directory's order.
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

namespace zarn_oleview {

// Reads the module's entries only through the platform's resource calls; texts come out as UTF-8
// (DisplayText.h), pictures as the summaries of their headers (ImageSummary.h).
std::string ResourcesAsText(HMODULE hModule);

}  // namespace zarn_oleview
