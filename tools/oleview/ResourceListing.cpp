/*
 * Builds one string from the entries the platform lists for a module: a table of all of them, then
 * sections for the types that have a printer here. ResourcesAsText fetches the entries once and
 * hands the same span to each part. A section printer takes a single entry, reads its data as raw
 * bytes (EntryBytes) or as a typed object (EntryObject), and prints a fallback line when a typed
 * object does not fit. The data are read in place, so the module must stay loaded until
 * ResourcesAsText returns. Nothing is kept between calls.
 */
#include "tools/oleview/ResourceListing.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "platform/com/Resources.h"
#include "platform/com/VersionInfo.h"
#include "platform/dialogs/DialogTemplate.h"
#include "tools/oleview/DisplayText.h"
#include "tools/oleview/ImageSummary.h"

namespace zarn_oleview {
namespace {

using zplat::DialogItemKind;
using zplat::ResourceEntry;
using zplat::ResourceType;

constexpr WORD kWindows1252 = 1252;

// Works as printf does, so each argument must match its conversion: a std::string has to be passed
// as c_str(), a size_t needs %zu, and a WORD printed with %u is best cast to unsigned.
template <class... Args>
std::string Format(const char* pszFormat, Args... args) {
    // The first pass writes nothing and only returns the length, so the text can be of any length
    // without a fixed buffer.
    const int nLength = std::snprintf(nullptr, 0, pszFormat, args...);
    std::string strText(static_cast<std::size_t>(nLength), '\0');
    // snprintf counts the terminator in its size, hence the + 1: "Dialog 7" has 8 characters and
    // is written with a limit of 9. The ninth, a zero, lands on the terminator the string already
    // has.
    std::snprintf(strText.data(), strText.size() + 1, pszFormat, args...);
    return strText;
}

std::string TypeName(ResourceType type) {
    switch (type) {
        case ResourceType::Bitmap:
            return "BITMAP";
        case ResourceType::Dialog:
            return "DIALOG";
        case ResourceType::String:
            return "STRING";
        case ResourceType::Icon:
            return "ICON";
        case ResourceType::Version:
            return "VERSION";
        case ResourceType::TypeLib:
            return "TYPELIB";
    }
    // Reached by a value with no case above. The directory may hold such entries, and they still
    // get a row, with the number in place of a name.
    return Format("type %u", static_cast<unsigned>(type));
}

// The number, and the name of the few languages the modules and their hosts use.
std::string LanguageText(WORD wLanguage) {
    struct Known {
        WORD wLanguage;
        const char* pszName;
    };
    static constexpr Known kKnown[] = {
        {0x0000, "Neutral"},
        {0x0407, "German (Germany)"},
        {0x0409, "English (United States)"},
        {0x0809, "English (United Kingdom)"},
        {0x040C, "French (France)"},
        {0x080C, "French (Belgium)"},
        {0x0C0C, "French (Canada)"},
        {0x100C, "French (Switzerland)"},
    };
    // The number comes first in every case: 0x0409 gives "0x0409 English (United States)", while a
    // language not in the table gives its four hex digits alone.
    std::string strText = Format("0x%04X", static_cast<unsigned>(wLanguage));
    for (const Known& known : kKnown) {
        if (known.wLanguage == wLanguage) return strText + " " + known.pszName;
    }
    return strText;
}

// A view of the entry's own data, not a copy. An entry without data gives an empty span whatever
// its cbSize says, so callers can pass the result on without a null test.
std::span<const BYTE> EntryBytes(const ResourceEntry& entry) {
    if (entry.pData == nullptr) return {};
    return {static_cast<const BYTE*>(entry.pData), entry.cbSize};
}

// The entry's object, when its data are one of that type (as the platform's typed accessors
// require).
template <class T>
const T* EntryObject(const ResourceEntry& entry) {
    // Null covers both no data and a size other than T's; the callers then print the byte count
    // instead of reading fields.
    return entry.pData != nullptr && entry.cbSize == sizeof(T) ? static_cast<const T*>(entry.pData) : nullptr;
}

// "1 image", "2 images".
std::string Count(std::size_t n, const char* pszOne, const char* pszMany) {
    // Zero takes the plural too: "0 entries".
    return std::to_string(n) + " " + (n == 1 ? pszOne : pszMany);
}

std::string Heading(const std::string& strTitle) {
    return "== " + strTitle + "\n";
}

std::string EntriesText(std::span<const ResourceEntry> entries) {
    std::string strText = Heading("Resources: " + Count(entries.size(), "entry", "entries"));
    // The widths 9, 7 and 32 are repeated in the row format below; change both together or the
    // columns no longer line up.
    strText += Format("  %-9s %-7s %-32s %s\n", "type", "id", "language", "size");
    for (const ResourceEntry& entry : entries) {
        // "no data" keeps an entry whose pointer is null apart from one that has data of size 0.
        const std::string strSize = entry.pData != nullptr ? std::to_string(entry.cbSize) : "no data";
        strText += Format("  %-9s %-7u %-32s %s\n", TypeName(entry.type).c_str(), entry.nId,
                          LanguageText(entry.wLanguage).c_str(), strSize.c_str());
    }
    return strText;
}

// All strings share one section, unlike the other types, which get a section for each entry. With
// no string entries the result is empty, without even a heading, and ResourcesAsText relies on
// that to leave the section out.
std::string StringsText(std::span<const ResourceEntry> entries) {
    std::string strText;
    for (const ResourceEntry& entry : entries) {
        if (entry.type != ResourceType::String) continue;
        const std::span<const BYTE> bytes = EntryBytes(entry);
        // The length comes from the entry's size and not from a terminator, so a zero byte inside
        // the data does not cut the text short.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        strText += Format("  %-7u %s\n", entry.nId, QuotedText(text).c_str());
    }
    return strText.empty() ? std::string{} : Heading("String table") + strText;
}

const char* KindName(DialogItemKind kind) {
    switch (kind) {
        case DialogItemKind::PushButton:
            return "PushButton";
        case DialogItemKind::DefPushButton:
            return "DefPushButton";
        case DialogItemKind::AutoRadioButton:
            return "AutoRadioButton";
        case DialogItemKind::GroupBox:
            return "GroupBox";
        case DialogItemKind::Static:
            return "Static";
        case DialogItemKind::Icon:
            return "Icon";
        case DialogItemKind::Edit:
            return "Edit";
        case DialogItemKind::ComboBox:
            return "ComboBox";
        case DialogItemKind::ListView:
            return "ListView";
    }
    return "unknown";
}

// The heading is printed even when the data are not a template, so each dialog entry in the table
// has its section.
std::string DialogText(const ResourceEntry& entry) {
    std::string strText = Heading(Format("Dialog %u", entry.nId));
    const auto* pTemplate = EntryObject<zplat::DialogTemplate>(entry);
    if (pTemplate == nullptr) {
        return strText +
               Format("  not a dialog template: %u bytes\n", entry.pData != nullptr ? entry.cbSize : 0);
    }
    const zplat::DialogTemplate& dialog = *pTemplate;
    // The template carries an id of its own; it is shown only when it differs from the id the
    // directory gives.
    if (dialog.nId != entry.nId) strText += Format("  template id %u\n", dialog.nId);
    strText += "  caption  " + QuotedText(dialog.strCaption) + "\n";
    strText += Format("  font     %s, %u points\n", QuotedText(dialog.strFontName).c_str(),
                      static_cast<unsigned>(dialog.wPointSize));
    strText +=
        Format("  place    %d, %d; size %d x %d (dialog units)\n", dialog.x, dialog.y, dialog.cx, dialog.cy);
    strText += Format("  style    0x%08X; extended style 0x%08X\n", dialog.dwStyle, dialog.dwExStyle);
    strText += Format("  items    %zu\n", dialog.items.size());
    if (dialog.items.empty()) return strText;
    strText +=
        Format("    %-6s %-16s %-10s %-11s %-11s %s\n", "id", "kind", "place", "size", "style", "text");
    for (const zplat::DialogItem& item : dialog.items) {
        std::string strItemText = QuotedText(item.strText);
        if (item.kind == DialogItemKind::Icon) strItemText += Format(" (icon %d)", item.nIcon);
        // The inner Format calls make temporary strings that live until the whole statement ends,
        // so their c_str() pointers are still good when the outer call reads them. The style takes
        // 10 characters and two spaces, 12 in all, which matches the heading's 11-wide column and
        // its one space.
        strText += Format("    %-6d %-16s %-10s %-11s 0x%08X  %s\n", item.nId, KindName(item.kind),
                          Format("%d, %d", item.x, item.y).c_str(),
                          Format("%d x %d", item.cx, item.cy).c_str(), item.dwStyle, strItemText.c_str());
    }
    return strText;
}

std::string VersionNumberText(const zplat::VersionNumber& number) {
    return Format("%u.%u.%u.%u", number.wMajor, number.wMinor, number.wBuild, number.wRevision);
}

std::string VersionText(const ResourceEntry& entry) {
    std::string strText = Heading(Format("Version %u", entry.nId));
    const auto* pVersion = EntryObject<zplat::VersionInfo>(entry);
    if (pVersion == nullptr) {
        return strText +
               Format("  not a version block: %u bytes\n", entry.pData != nullptr ? entry.cbSize : 0);
    }
    const zplat::VersionInfo& version = *pVersion;
    // Texts of another code page are shown byte for byte beyond ASCII.
    const bool bWindows1252 = version.wCodePage == kWindows1252;
    // The labels here are padded by hand so that values start after 27 characters, the same place
    // as "  %-24s " puts them in the loop below (2 + 24 + 1).
    strText += "  FileVersion (number)     " + VersionNumberText(version.fileVersion) + "\n";
    strText += "  ProductVersion (number)  " + VersionNumberText(version.productVersion) + "\n";
    strText += "  language                 " + LanguageText(version.wLanguage) + "\n";
    strText += Format("  code page                %u\n", static_cast<unsigned>(version.wCodePage));
    // FileVersion and ProductVersion appear here as texts and above as numbers. They are separate
    // fields of the block, so both are shown and a difference between them can be seen.
    const std::pair<const char*, const char*> kStrings[] = {
        {"CompanyName", version.pszCompanyName},       {"FileDescription", version.pszFileDescription},
        {"FileVersion", version.pszFileVersion},       {"InternalName", version.pszInternalName},
        {"LegalCopyright", version.pszLegalCopyright}, {"OriginalFilename", version.pszOriginalFilename},
        {"ProductName", version.pszProductName},       {"ProductVersion", version.pszProductVersion},
    };
    for (const auto& [pszName, pszValue] : kStrings) {
        strText += Format("  %-24s %s\n", pszName, QuotedText(pszValue, bWindows1252).c_str());
    }
    return strText;
}

// An icon's header height is halved, so 64 prints as 32. A bitmap's negative height loses its sign
// and is marked instead: -48 prints as 48 with ", top-down" at the end. Malformed headers return
// first, since their numbers may be incomplete.
std::string DibText(const DibSummary& dib, bool bIconImage) {
    if (dib.bMalformed) return "malformed: " + dib.strProblem;
    const std::int32_t nHeight =
        bIconImage ? dib.nHeight / 2 : (dib.nHeight < 0 ? -dib.nHeight : dib.nHeight);
    std::string strText =
        Format("%d x %d pixels, ", dib.nWidth, nHeight) + Count(dib.nBitsPerPixel, "bit", "bits") +
        " per pixel, " +
        (dib.nPaletteEntries == 0 ? std::string("no palette")
                                  : Count(dib.nPaletteEntries, "palette entry", "palette entries"));
    if (!bIconImage && dib.nHeight < 0) strText += ", top-down";
    // Compression 0 is the plain uncompressed form (BI_RGB), so only other values are worth a
    // mention.
    if (dib.nCompression != 0) strText += Format(", compression %u", dib.nCompression);
    return strText;
}

// The entry's bytes go unchanged to SummariseBitmap, which expects a whole .BMP file with its file
// header, not a bare DIB.
std::string BitmapText(const ResourceEntry& entry) {
    const std::span<const BYTE> bytes = EntryBytes(entry);
    const BitmapSummary summary = SummariseBitmap(bytes);
    return Heading(Format("Bitmap %u: %zu bytes", entry.nId, bytes.size())) + "  " +
           DibText(summary.dib, false) + "\n";
}

// Both kinds of image take their size and depth from image.dib. Only a DIB's height is halved; a
// PNG's height is already the picture's, so it is printed and compared as it is.
std::string IconImageText(const IconImageSummary& image) {
    std::string strText;
    if (image.bPng) {
        strText = Format("PNG, %d x %d pixels, %u bits per channel", image.dib.nWidth, image.dib.nHeight,
                         static_cast<unsigned>(image.dib.nBitsPerPixel));
    } else {
        strText = DibText(image.dib, true);
    }
    if (image.dib.bMalformed) return strText;
    // The casts make the comparison signed and 64 bits wide. Compared as unsigned, a header width
    // of -1 would equal 4294967295. A directory size of 32 x 32 agrees with a DIB header of 32 x
    // 64, and then nothing is added.
    if (static_cast<std::int64_t>(image.nDirWidth) != image.dib.nWidth ||
        static_cast<std::int64_t>(image.nDirHeight) !=
            (image.bPng ? image.dib.nHeight : image.dib.nHeight / 2)) {
        strText += Format(" (the directory says %u x %u)", image.nDirWidth, image.nDirHeight);
    }
    return strText + Format("; %u bytes at %u", image.nBytes, image.nOffset);
}

std::string IconText(const ResourceEntry& entry) {
    const std::span<const BYTE> bytes = EntryBytes(entry);
    const IconSummary summary = SummariseIcon(bytes);
    std::string strText = Heading(Format("Icon %u: %zu bytes", entry.nId, bytes.size()));
    // The loop below still runs after this line, so the images read before the problem was met are
    // listed as well.
    if (summary.bMalformed) strText += "  malformed: " + summary.strProblem + "\n";
    for (std::size_t i = 0; i < summary.images.size(); ++i) {
        strText += Format("  image %zu: %s\n", i + 1, IconImageText(summary.images[i]).c_str());
    }
    return strText;
}

// A section for every entry of one type, each through its printer, a blank line before each.
template <class Printer>
std::string SectionsOf(std::span<const ResourceEntry> entries, ResourceType type, Printer print) {
    std::string strText;
    for (const ResourceEntry& entry : entries) {
        // The printers end their text with a newline, so the one put in front here becomes the
        // blank line. A type with no entries adds nothing.
        if (entry.type == type) strText += "\n" + print(entry);
    }
    return strText;
}

}  // namespace

// Types without a section, the type library among them, show up only in the table of entries.
// Within a section type the directory's order is kept, because each pass walks the same span from
// the start.
std::string ResourcesAsText(HMODULE hModule) {
    const std::span<const ResourceEntry> entries = zplat::ResourceEntries(hModule);
    std::string strText = EntriesText(entries);
    if (const std::string strStrings = StringsText(entries); !strStrings.empty())
        strText += "\n" + strStrings;
    strText += SectionsOf(entries, ResourceType::Dialog, DialogText);
    strText += SectionsOf(entries, ResourceType::Version, VersionText);
    strText += SectionsOf(entries, ResourceType::Bitmap, BitmapText);
    strText += SectionsOf(entries, ResourceType::Icon, IconText);
    return strText;
}

}  // namespace zarn_oleview
