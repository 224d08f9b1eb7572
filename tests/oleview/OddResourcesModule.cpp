// A module whose resources are everything but sound: texts beyond ASCII and control bytes, entries
// whose data are not of their type, pictures cut short or pointing outside themselves, several
// languages, a type no platform call knows, and no type library. The tool must list all of it
// and read nothing outside an entry's bytes.
#include <iterator>

#include "platform/com/ResourceDirectory.h"
#include "platform/com/VersionInfo.h"
#include "platform/dialogs/DialogTemplate.h"
#include "tests/oleview/ImageBytes.h"

namespace {

using zarn_test::Bytes;
using zplat::ResourceEntry;
using zplat::ResourceType;

constexpr WORD kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
constexpr WORD kEnglishUs = 0x0409;
constexpr WORD kDutch = 0x0413;  // a language the tool has no name for

constexpr char kAccents[] = "Caf\xE9 \x80 5, \x93quoted\x94 and \"quoted\", back\\slash";
constexpr char kControls[] = "line\nbreak\ttab \x81 \x1B[31m";

// A version block of another code page, with texts missing.
constexpr zplat::VersionInfo kVersion{
    .fileVersion = {1, 2, 3, 4},
    .productVersion = {5, 6, 7, 8},
    .wLanguage = kDutch,
    .wCodePage = 850,
    .pszCompanyName = "Soci\x82t\x82",
    .pszFileVersion = "1.2.3.4",
};

const zplat::DialogTemplate& Dialog() {
    static const zplat::DialogTemplate kTemplate{
        .nId = 9,  // not the id of its entry
        .strCaption = "R\xE9glages",
        .strFontName = "Sans",
        .wPointSize = 10,
        .x = -5,
        .y = 3,
        .cx = 120,
        .cy = 40,
        .dwStyle = 0x80C80080,
        .dwExStyle = 0x80,
        .items = {{IDC_STATIC, zplat::DialogItemKind::Icon, 0, "", 4, 4, 20, 20, 3},
                  {1, zplat::DialogItemKind::PushButton, 0x10000, "&Fermer", 60, 20, 50, 14}},
    };
    return kTemplate;
}

const zplat::DialogTemplate& EmptyDialog() {
    static const zplat::DialogTemplate kTemplate{.nId = 10, .strCaption = "", .strFontName = "", .items = {}};
    return kTemplate;
}

Bytes CutBitmap() {
    Bytes file = zarn_test::BmpFile(16, 15, 4);
    file.resize(60);  // its header still says 238 bytes
    return file;
}

Bytes TopDownBitmap() {
    return zarn_test::BmpFile(2, -2, 24);
}

// Two images, the second said to lie beyond the file's end.
Bytes IconWithAnImageOutside() {
    Bytes file = zarn_test::IcoFile({zarn_test::Dib(16, 32, 1, true), zarn_test::Dib(32, 64, 4, true)});
    zarn_test::Put32(file, zarn_test::IcoEntryOffsetAt(1), 0x7FFFFFF0u);
    return file;
}

Bytes PngIcon() {
    return zarn_test::IcoFile({zarn_test::PngStart(64)});
}

Bytes Cursor() {
    return zarn_test::IcoFile({zarn_test::Dib(16, 32, 1, true)}, 2);
}

constexpr char kNotADialog[8] = {};

template <std::size_t N>
ResourceEntry String(UINT nId, WORD wLanguage, const char (&szText)[N]) {
    return {ResourceType::String, nId, wLanguage, szText, N - 1};
}

ResourceEntry Picture(ResourceType type, UINT nId, const Bytes& bytes) {
    return {type, nId, kFrench, bytes.data(), static_cast<DWORD>(bytes.size())};
}

}  // namespace

extern "C" const zplat::ResourceDirectory* ZarnResourceDirectory() {
    static const Bytes kCutBitmap = CutBitmap();
    static const Bytes kTopDownBitmap = TopDownBitmap();
    static const Bytes kIcon = IconWithAnImageOutside();
    static const Bytes kPngIcon = PngIcon();
    static const Bytes kCursor = Cursor();
    static const ResourceEntry kEntries[] = {
        String(1, kFrench, kAccents),
        String(2, kEnglishUs, kControls),
        {ResourceType::String, 3, kFrench, nullptr, 0},
        {ResourceType::Dialog, 7, kFrench, kNotADialog, sizeof(kNotADialog)},
        {ResourceType::Dialog, 8, LANG_NEUTRAL, &Dialog(), sizeof(zplat::DialogTemplate)},
        {ResourceType::Dialog, 10, kFrench, &EmptyDialog(), sizeof(zplat::DialogTemplate)},
        {ResourceType::Version, VS_VERSION_INFO, kDutch, &kVersion, sizeof(kVersion)},
        {ResourceType::Version, 2, kFrench, nullptr, 0},
        Picture(ResourceType::Bitmap, 1, kCutBitmap),
        Picture(ResourceType::Bitmap, 2, kTopDownBitmap),
        {ResourceType::Bitmap, 3, kFrench, kNotADialog, 3},
        Picture(ResourceType::Icon, 1, kIcon),
        Picture(ResourceType::Icon, 2, kPngIcon),
        Picture(ResourceType::Icon, 3, kCursor),
        {static_cast<ResourceType>(42), 5, kFrench, kNotADialog, sizeof(kNotADialog)},
    };
    static const zplat::ResourceDirectory kDirectory{sizeof(ResourceEntry),
                                                     static_cast<DWORD>(std::size(kEntries)), kEntries};
    return &kDirectory;
}
