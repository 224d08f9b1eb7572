// The module's resources read through the platform with the module's handle, as a host or a tool
// reads them: strings (and LoadStringA's cutting), the dialog templates, the version block, the
// toolbox bitmap and the icon as real .BMP and .ICO files, the type library's entry, and the
// language of each.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "platform/com/Resources.h"
#include "platform/com/TypeLibObject.h"
#include "platform/com/VersionInfo.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/loop/WindowStyles.h"
#include "tests/module/LoadedModule.h"

namespace {

using zplat::ResourceType;

std::uint16_t Word(std::span<const BYTE> bytes, std::size_t nOffset) {
    return static_cast<std::uint16_t>(bytes[nOffset] | bytes[nOffset + 1] << 8);
}
std::uint32_t Dword(std::span<const BYTE> bytes, std::size_t nOffset) {
    return static_cast<std::uint32_t>(Word(bytes, nOffset)) |
           static_cast<std::uint32_t>(Word(bytes, nOffset + 2)) << 16;
}
std::int32_t Long(std::span<const BYTE> bytes, std::size_t nOffset) {
    return static_cast<std::int32_t>(Dword(bytes, nOffset));
}

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPaletteSize = 16 * 4;

std::size_t RowBytes(std::size_t nWidth, std::size_t nBitsPerPixel) {
    return (nWidth * nBitsPerPixel + 31) / 32 * 4;
}

// A BITMAPINFOHEADER of a 16-colour image, followed by a palette of 16 entries.
void ExpectSixteenColourHeader(std::span<const BYTE> dib, std::int32_t nWidth, std::int32_t nHeight,
                               std::uint32_t nImageSize) {
    ASSERT_GE(dib.size(), kInfoHeaderSize + kPaletteSize);
    EXPECT_EQ(Dword(dib, 0), kInfoHeaderSize);
    EXPECT_EQ(Long(dib, 4), nWidth);
    EXPECT_EQ(Long(dib, 8), nHeight);  // positive: rows from the bottom up
    EXPECT_EQ(Word(dib, 12), 1);       // planes
    EXPECT_EQ(Word(dib, 14), 4);       // bits per pixel
    EXPECT_EQ(Dword(dib, 16), 0U);     // BI_RGB
    EXPECT_EQ(Dword(dib, 20), nImageSize);
    EXPECT_EQ(Dword(dib, 32), 16U);  // colours used
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(dib[kInfoHeaderSize + 4 * i + 3], 0) << "palette " << i;
}

class ModuleResources : public zarn_test::LoadedModule {};

TEST_F(ModuleResources, EveryEntryIsFrenchFranceAndEachResourceIsThere) {
    struct Expected {
        ResourceType type;
        UINT nId;
    };
    const Expected kExpected[] = {
        {ResourceType::String, 1},   {ResourceType::String, 2},   {ResourceType::String, 200},
        {ResourceType::Dialog, 1},   {ResourceType::Dialog, 200}, {ResourceType::Dialog, 201},
        {ResourceType::Dialog, 202}, {ResourceType::Bitmap, 1},   {ResourceType::Icon, 1},
        {ResourceType::Version, 1},  {ResourceType::TypeLib, 1},
    };
    const std::span<const zplat::ResourceEntry> entries = zplat::ResourceEntries(Module());
    EXPECT_EQ(entries.size(), std::size(kExpected));
    for (const zplat::ResourceEntry& entry : entries) EXPECT_EQ(entry.wLanguage, 0x040C) << entry.nId;
    for (const Expected& expected : kExpected) {
        EXPECT_NE(zplat::FindResourceEntry(Module(), expected.type, expected.nId), nullptr)
            << static_cast<int>(expected.type) << " " << expected.nId;
    }
}

TEST_F(ModuleResources, LoadStringCopiesWhatFitsAndEndsItWithAZero) {
    struct Case {
        UINT nId;
        int cchMax;
        int nExpected;
        const char* pszExpected;
    };
    const Case kCases[] = {
        {1, 64, 24, "ZARN_DataManager Control"},
        {2, 64, 30, "ZARN_DataManager Property Page"},
        {200, 64, 7, "General"},
        {200, 8, 7, "General"},  // just fits with its zero
        {200, 7, 6, "Genera"},   // one short: cut, still ended
        {1, 5, 4, "ZARN"},
        {1, 1, 0, ""},         // room for the zero only
        {3, 64, 0, ""},        // absent
        {0, 64, 0, ""},        // absent
        {0x10001, 64, 0, ""},  // beyond any id
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "id " << c.nId << ", room " << c.cchMax);
        char szBuffer[80];
        std::memset(szBuffer, 'x', sizeof(szBuffer));
        EXPECT_EQ(LoadStringA(Module(), c.nId, szBuffer, c.cchMax), c.nExpected);
        EXPECT_STREQ(szBuffer, c.pszExpected);
        EXPECT_EQ(szBuffer[c.cchMax], 'x') << "written past the buffer";
    }
}

TEST_F(ModuleResources, LoadStringWithoutRoomWritesNothing) {
    char szBuffer[4] = "abc";
    EXPECT_EQ(LoadStringA(Module(), 1, szBuffer, 0), 0);
    EXPECT_EQ(LoadStringA(Module(), 1, szBuffer, -1), 0);
    EXPECT_STREQ(szBuffer, "abc");
    EXPECT_EQ(LoadStringA(Module(), 1, nullptr, 4), 0);
}

// The program exports no directory of its own: a null handle finds nothing, even when the
// module's symbols are open to the whole process, where a look-up by name in the program finds
// the module's directory function.
TEST_F(ModuleResources, TheProgramsHandleFindsNoneOfTheModulesResources) {
    void* pGlobal = dlopen(kModulePath, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(pGlobal, nullptr) << dlerror();
    EXPECT_NE(dlsym(dlopen(nullptr, RTLD_LAZY), zplat::kResourceDirectoryExport), nullptr);

    char szBuffer[8] = "abc";
    EXPECT_EQ(LoadStringA(nullptr, 1, szBuffer, 8), 0);
    EXPECT_STREQ(szBuffer, "");
    EXPECT_TRUE(zplat::ResourceEntries(nullptr).empty());
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(1), RT_STRING), nullptr);
    EXPECT_EQ(dlclose(pGlobal), 0);
}

TEST_F(ModuleResources, TheFourDialogTemplatesByTheirIds) {
    struct Case {
        UINT nId;
        const char* pszCaption;
        short cx;
        short cy;
        DWORD dwFrame;
    };
    const Case kCases[] = {
        {1, "About ZARN_DataManager Control", 260, 55, WS_POPUP},
        {200, "", 250, 62, WS_CHILD},
        {201, "Variable", 376, 177, WS_POPUP},
        {202, "Control configuration", 483, 313, WS_POPUP},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nId);
        const zplat::DialogTemplate* pTemplate = zplat::DialogResource(Module(), c.nId);
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_EQ(pTemplate->nId, c.nId);
        EXPECT_EQ(pTemplate->strCaption, c.pszCaption);
        EXPECT_EQ(pTemplate->cx, c.cx);
        EXPECT_EQ(pTemplate->cy, c.cy);
        EXPECT_EQ(pTemplate->dwStyle & (WS_POPUP | WS_CHILD), c.dwFrame);
        EXPECT_FALSE(pTemplate->items.empty());
    }
    EXPECT_EQ(zplat::DialogResource(Module(), 2), nullptr);
}

TEST_F(ModuleResources, TheVersionBlock) {
    const zplat::VersionInfo* pVersion = zplat::VersionResource(Module());
    ASSERT_NE(pVersion, nullptr);
    for (const zplat::VersionNumber& number : {pVersion->fileVersion, pVersion->productVersion}) {
        EXPECT_EQ(number.wMajor, 3);
        EXPECT_EQ(number.wMinor, 1);
        EXPECT_EQ(number.wBuild, 0);
        EXPECT_EQ(number.wRevision, 0);
    }
    EXPECT_EQ(pVersion->wLanguage, 0x040C);
    EXPECT_EQ(pVersion->wCodePage, 1252);
    EXPECT_STREQ(pVersion->pszCompanyName, "ZARN");
    EXPECT_STREQ(pVersion->pszFileDescription, "ZARN_DataManager ActiveX Control Module");
    EXPECT_STREQ(pVersion->pszFileVersion, "3.1.0.0");
    EXPECT_STREQ(pVersion->pszInternalName, "ZARN_DataManager");
    ASSERT_NE(pVersion->pszLegalCopyright, nullptr);
    EXPECT_NE(std::string(pVersion->pszLegalCopyright).find("ZARN"), std::string::npos);
    EXPECT_STREQ(pVersion->pszOriginalFilename, "ZARN_DataManager.OCX");
    EXPECT_STREQ(pVersion->pszProductName, "ZARN_DataManager ActiveX Control Module");
    EXPECT_STREQ(pVersion->pszProductVersion, "3.1.0.0");
}

// Bitmap 1: a .BMP file of 16 by 15 pixels at 4 bits, rows of 8 bytes from the bottom up.
TEST_F(ModuleResources, TheToolboxBitmapIsASixteenColourBmpOfSixteenByFifteen) {
    const std::span<const BYTE> bmp = zplat::BitmapResource(Module(), 1);
    constexpr std::size_t kFileHeaderSize = 14;
    ASSERT_GE(bmp.size(), kFileHeaderSize + kInfoHeaderSize + kPaletteSize);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Dword(bmp, 2), bmp.size());
    const std::uint32_t nPixelsAt = Dword(bmp, 10);
    EXPECT_EQ(nPixelsAt, kFileHeaderSize + kInfoHeaderSize + kPaletteSize);

    const std::size_t nImageSize = RowBytes(16, 4) * 15;
    EXPECT_EQ(RowBytes(16, 4), 8U);
    ExpectSixteenColourHeader(bmp.subspan(kFileHeaderSize), 16, 15, static_cast<std::uint32_t>(nImageSize));
    EXPECT_EQ(nPixelsAt + nImageSize, bmp.size());
}

// Icon 1: an .ICO file with a 32 by 32 and a 16 by 16 image, 16 colours each: every image a DIB of
// twice its height (colours, then the 1-bit mask), inside the file and apart from the others.
TEST_F(ModuleResources, TheIconIsAnIcoOfThirtyTwoAndSixteenPixelsAtSixteenColours) {
    const std::span<const BYTE> ico = zplat::IconResource(Module(), 1);
    ASSERT_GE(ico.size(), 6U + 2 * 16);
    EXPECT_EQ(Word(ico, 0), 0);  // reserved
    EXPECT_EQ(Word(ico, 2), 1);  // an icon, not a cursor
    ASSERT_EQ(Word(ico, 4), 2);

    std::size_t nNextImage = 6 + 2 * 16;
    const int kSizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kSizes[i]);
        const std::span<const BYTE> entry = ico.subspan(6 + 16 * i, 16);
        EXPECT_EQ(entry[0], kSizes[i]);
        EXPECT_EQ(entry[1], kSizes[i]);
        EXPECT_EQ(entry[2], 16);  // colours
        EXPECT_EQ(Word(entry, 4), 1);
        EXPECT_EQ(Word(entry, 6), 4);  // bits per pixel
        const std::uint32_t nBytes = Dword(entry, 8);
        const std::uint32_t nOffset = Dword(entry, 12);
        EXPECT_EQ(nOffset, nNextImage);
        ASSERT_LE(std::size_t{nOffset} + nBytes, ico.size());
        nNextImage = nOffset + nBytes;

        const std::size_t nSide = static_cast<std::size_t>(kSizes[i]);
        const std::size_t nImageSize = RowBytes(nSide, 4) * nSide + RowBytes(nSide, 1) * nSide;
        EXPECT_EQ(nBytes, kInfoHeaderSize + kPaletteSize + nImageSize);
        ExpectSixteenColourHeader(ico.subspan(nOffset, nBytes), kSizes[i], 2 * kSizes[i],
                                  static_cast<std::uint32_t>(nImageSize));
    }
    EXPECT_EQ(nNextImage, ico.size());
}

// The Windows calls: the entry by type and id, its data and size.
TEST_F(ModuleResources, FindResourceLoadResourceAndSizeofResource) {
    struct Case {
        LPCSTR lpType;
        UINT nId;
        bool bFound;
    };
    const Case kCases[] = {
        {RT_STRING, 1, true},           {RT_DIALOG, 200, true}, {RT_BITMAP, 1, true},
        {RT_GROUP_ICON, 1, true},       {RT_VERSION, 1, true},  {"TYPELIB", 1, true},
        {"typelib", 1, true},           {RT_DIALOG, 3, false},  {RT_BITMAP, 2, false},
        {MAKEINTRESOURCE(3), 1, false},  // an icon's single image: the module keeps whole files
        {"REGISTRY", 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << (IS_INTRESOURCE(c.lpType) ? "" : c.lpType) << " " << c.nId);
        EXPECT_EQ(FindResourceA(Module(), MAKEINTRESOURCE(c.nId), c.lpType) != nullptr, c.bFound);
    }
    EXPECT_EQ(FindResourceA(Module(), "ABOUTBOX", RT_DIALOG), nullptr);

    HRSRC hBitmap = FindResourceA(Module(), MAKEINTRESOURCE(1), RT_BITMAP);
    ASSERT_NE(hBitmap, nullptr);
    const std::span<const BYTE> bmp = zplat::BitmapResource(Module(), 1);
    EXPECT_EQ(SizeofResource(Module(), hBitmap), bmp.size());
    EXPECT_EQ(LockResource(LoadResource(Module(), hBitmap)), bmp.data());
    // A handle is good only with the module it came from.
    EXPECT_EQ(SizeofResource(nullptr, hBitmap), 0U);
    EXPECT_EQ(LoadResource(nullptr, hBitmap), nullptr);
}

// "TYPELIB" 1 is the module's type library model, served through ITypeLib.
TEST_F(ModuleResources, TheTypeLibraryIsTheModulesModel) {
    HRSRC hTypeLib = FindResourceA(Module(), MAKEINTRESOURCE(1), "TYPELIB");
    ASSERT_NE(hTypeLib, nullptr);
    EXPECT_EQ(SizeofResource(Module(), hTypeLib), sizeof(zplat::TypeLibModel));
    const auto* pModel = static_cast<const zplat::TypeLibModel*>(zplat::TypeLibResource(Module(), 1));
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(pModel->name, u"ZARN_DATAMANAGERLib");
    EXPECT_EQ(pModel->wMajorVerNum, 1);
    EXPECT_EQ(pModel->wMinorVerNum, 0);
    EXPECT_EQ(pModel->lcid, 0x409u);
    ITypeLib* pTypeLib = nullptr;
    ASSERT_EQ(zplat::CreateTypeLibFromModel(*pModel, &pTypeLib), S_OK);
    EXPECT_EQ(pTypeLib->GetTypeInfoCount(), 3u);
    pTypeLib->Release();
}

}  // namespace
