// The picture headers read with every field checked: sound files give their numbers, and each way
// a file can be short or wrong gives a problem (never a read beyond the bytes, which the sanitizer
// and valgrind runs would show).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/oleview/ImageBytes.h"
#include "tools/oleview/ImageSummary.h"

namespace {

using zarn_oleview::SummariseBitmap;
using zarn_oleview::SummariseIcon;
using zarn_test::Bytes;
using zarn_test::Put16;
using zarn_test::Put32;

// The bytes a case reads are copied to a buffer of exactly their size, so that a read past them
// is a read past an allocation.
template <class Summarise>
auto SummariseExact(const Bytes& bytes, Summarise summarise) {
    const Bytes exact(bytes.begin(), bytes.end());
    // For an emptied file the span has length 0 and its data pointer may be null, so the reader
    // has to go by the size.
    return summarise(std::span<const std::uint8_t>(exact.data(), exact.size()));
}

TEST(BitmapSummary, SoundFilesGiveTheirSizeDepthAndPalette) {
    struct Case {
        std::int32_t nWidth;
        std::int32_t nHeight;
        std::uint16_t nBits;
        std::uint32_t nPalette;
    };
    // The palette has 2 to the power of the depth entries up to 8 bits (4 gives 16, 1 gives 2) and
    // none at 24 or 32. The widths include rows that need padding: 5 pixels of 8 bits are 5 bytes,
    // stored as 8.
    const Case kCases[] = {{16, 15, 4, 16}, {3, 2, 1, 2}, {5, 7, 8, 256}, {2, -2, 24, 0}, {1, 1, 32, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight << "@" << c.nBits);
        const zarn_oleview::BitmapSummary summary =
            SummariseExact(zarn_test::BmpFile(c.nWidth, c.nHeight, c.nBits), SummariseBitmap);
        ASSERT_FALSE(summary.dib.bMalformed) << summary.dib.strProblem;
        EXPECT_EQ(summary.dib.nWidth, c.nWidth);
        // The height keeps its sign: -2 marks a picture stored top row first, and must not come
        // back as 2.
        EXPECT_EQ(summary.dib.nHeight, c.nHeight);
        EXPECT_EQ(summary.dib.nBitsPerPixel, c.nBits);
        EXPECT_EQ(summary.dib.nPaletteEntries, c.nPalette);
    }
}

TEST(BitmapSummary, ShortOrWrongFilesSayWhatIsWrong) {
    struct Case {
        const char* pszName;
        std::function<void(Bytes&)> spoil;
        const char* pszProblem;
    };
    // The cases address DIB fields from here: 4 width, 8 height, 12 planes, 14 depth, 16
    // compression, 20 image size, 32 palette entries.
    const std::size_t nDib = zarn_test::kBmpDibAt;
    // Cuts the file and has its header say so, so that the cut is found further in.
    const auto cut = [](Bytes& b, std::size_t nSize) {
        // For example, cutting to 14 + 40 + 60 = 114 bytes leaves a DIB of 100, with 60 bytes of
        // palette where 16 entries need 64. With the old size left in the header, the file size
        // check would answer first.
        b.resize(nSize);
        Put32(b, zarn_test::kBmpFileSizeAt, static_cast<std::uint32_t>(nSize));
    };
    // Each problem text shows which check answered. The huge width gives rows of 1073741824 bytes,
    // times 15 rows 16106127360, which doesn't fit 32 bits, so a product that wrapped would give
    // another number. The lowest height has no positive counterpart in 32 bits, so it can't simply
    // be negated.
    const Case kCases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "shorter than a file header: 0 bytes"},
        {"cut in the file header", [](Bytes& b) { b.resize(13); }, "shorter than a file header: 13 bytes"},
        {"no signature", [](Bytes& b) { b[0] = 'P'; }, "not a BMP file (no \"BM\" at its start)"},
        {"file size beyond the bytes", [](Bytes& b) { Put32(b, zarn_test::kBmpFileSizeAt, 100000); },
         "the file header gives 100000 bytes, 238 there"},
        {"pixels inside the file header", [](Bytes& b) { Put32(b, zarn_test::kBmpPixelsAt, 4); },
         "pixels at 4, inside the file header"},
        {"pixels inside the palette", [&](Bytes& b) { Put32(b, zarn_test::kBmpPixelsAt, nDib + 40); },
         "pixels overlap the palette"},
        {"no DIB header", [&](Bytes& b) { cut(b, nDib + 2); }, "no DIB header: 2 bytes"},
        {"unknown header size", [&](Bytes& b) { Put32(b, nDib, 20); }, "unknown DIB header size 20"},
        {"header beyond the bytes", [&](Bytes& b) { Put32(b, nDib, 0xFFFFFFF0u); },
         "DIB header of 4294967280 bytes, 224 there"},
        {"cut in the header", [&](Bytes& b) { cut(b, nDib + 30); }, "DIB header of 40 bytes, 30 there"},
        {"two planes", [&](Bytes& b) { Put16(b, nDib + 12, 2); }, "2 planes (1 expected)"},
        {"odd depth", [&](Bytes& b) { Put16(b, nDib + 14, 3); }, "unknown depth of 3 bits per pixel"},
        {"no width", [&](Bytes& b) { Put32(b, nDib + 4, 0); }, "width 0"},
        {"negative width", [&](Bytes& b) { Put32(b, nDib + 4, 0xFFFFFFFFu); }, "width -1"},
        {"no height", [&](Bytes& b) { Put32(b, nDib + 8, 0); }, "height 0"},
        {"lowest height", [&](Bytes& b) { Put32(b, nDib + 8, 0x80000000u); }, "height -2147483648"},
        {"more colours than the depth has", [&](Bytes& b) { Put32(b, nDib + 32, 17); },
         "17 palette entries for 4 bits per pixel"},
        {"palette beyond the bytes", [&](Bytes& b) { cut(b, nDib + 40 + 60); },
         "palette of 16 entries runs past the end (100 bytes)"},
        {"last row cut", [&](Bytes& b) { cut(b, b.size() - 1); }, "pixels need 120 bytes, 119 there"},
        {"huge width", [&](Bytes& b) { Put32(b, nDib + 4, 0x7FFFFFFF); },
         "pixels need 16106127360 bytes, 120 there"},
        {"compressed beyond the bytes",
         [&](Bytes& b) {
             // Compressed pixels have no size that follows from width and height, so the header's
             // image size counts. Rows would need exactly the 120 bytes there; only the 121
             // written here makes the file too short.
             Put32(b, nDib + 16, 2);  // BI_RLE4
             Put32(b, nDib + 20, 121);
         },
         "pixels need 121 bytes, 120 there"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // The sound file that each case spoils: rows of 8 bytes times 15 give 120 bytes of pixels,
        // with 40 of header and 64 of palette a DIB of 224, and with the file header 238. The
        // numbers in the expected texts come from these.
        Bytes file = zarn_test::BmpFile(16, 15, 4);
        c.spoil(file);
        const zarn_oleview::BitmapSummary summary = SummariseExact(file, SummariseBitmap);
        EXPECT_TRUE(summary.dib.bMalformed);
        EXPECT_EQ(summary.dib.strProblem, c.pszProblem);
    }
}

TEST(IconSummary, EachImageOfASoundIconWithItsPlace) {
    const Bytes file = zarn_test::IcoFile(
        {zarn_test::Dib(32, 64, 4, true), zarn_test::Dib(16, 32, 8, true), zarn_test::PngStart(48)});
    const zarn_oleview::IconSummary summary = SummariseIcon(file);
    ASSERT_FALSE(summary.bMalformed) << summary.strProblem;
    ASSERT_EQ(summary.images.size(), 3u);
    const zarn_oleview::IconImageSummary& big = summary.images[0];
    EXPECT_FALSE(big.dib.bMalformed) << big.dib.strProblem;
    EXPECT_EQ(big.nOffset, 6u + 3 * 16);
    // Header, palette of 16 entries, 32 colour rows of 16 bytes and 32 mask rows of 4 bytes: 744
    // in all.
    EXPECT_EQ(big.nBytes, 40u + 16 * 4 + 16 * 32 + 4 * 32);
    EXPECT_EQ(big.dib.nWidth, 32);
    // Twice the picture's 32 rows, as the DIB's height counts colours and mask together. The PNG
    // image below gives its plain height of 48.
    EXPECT_EQ(big.dib.nHeight, 64);
    EXPECT_EQ(big.dib.nPaletteEntries, 16u);
    EXPECT_EQ(summary.images[1].nOffset, big.nOffset + big.nBytes);
    EXPECT_EQ(summary.images[1].dib.nBitsPerPixel, 8);
    EXPECT_EQ(summary.images[1].dib.nPaletteEntries, 256u);
    const zarn_oleview::IconImageSummary& png = summary.images[2];
    EXPECT_TRUE(png.bPng);
    EXPECT_FALSE(png.dib.bMalformed) << png.dib.strProblem;
    EXPECT_EQ(png.dib.nWidth, 48);
    EXPECT_EQ(png.dib.nHeight, 48);
}

TEST(IconSummary, ShortOrWrongFilesAndImagesSayWhatIsWrong) {
    struct Case {
        const char* pszName;
        std::function<void(Bytes&)> spoil;
        const char* pszFileProblem;   // "" when the file's header and directory are sound
        std::size_t nImages;          // the images read
        const char* pszImageProblem;  // of the last image read; "" when it is sound
    };
    // The offset 4294967280 plus 296 would wrap to 280 in 32 bits and seem to lie within the file,
    // so the end must be worked out without wrapping. The length 297 is one more than the 296
    // bytes left after 782. With the reserved word set the text still says type 1, since the type
    // word is unchanged.
    const Case kCases[] = {
        {"cut in the header", [](Bytes& b) { b.resize(5); }, "shorter than an icon header: 5 bytes", 0, ""},
        {"a cursor", [](Bytes& b) { Put16(b, 2, 2); }, "a cursor, not an icon", 0, ""},
        {"another type", [](Bytes& b) { Put16(b, 2, 7); }, "not an ICO file (type 7)", 0, ""},
        {"reserved word set", [](Bytes& b) { Put16(b, 0, 1); }, "not an ICO file (type 1)", 0, ""},
        {"no images", [](Bytes& b) { Put16(b, 4, 0); }, "no images", 0, ""},
        {"directory beyond the bytes",
         [](Bytes& b) {
             // The 46 bytes hold the header, two whole entries and half of the third. The two
             // whole ones are still read, though their images are gone, so the file and its last
             // image each have a problem.
             Put16(b, 4, 3);
             b.resize(6 + 16 * 2 + 8);
         },
         "directory of 3 images runs past the end (46 bytes)", 2,
         "296 bytes at 782 run past the end of the file (46 bytes)"},
        {"image beyond the end", [](Bytes& b) { Put32(b, zarn_test::IcoEntryOffsetAt(1), 0xFFFFFFF0u); }, "",
         2, "296 bytes at 4294967280 run past the end of the file (1078 bytes)"},
        {"image longer than the file", [](Bytes& b) { Put32(b, zarn_test::IcoEntryBytesAt(1), 297); }, "", 2,
         "297 bytes at 782 run past the end of the file (1078 bytes)"},
        {"image inside the directory", [](Bytes& b) { Put32(b, zarn_test::IcoEntryOffsetAt(1), 6); }, "", 2,
         "at 6, inside the directory"},
        {"image's mask cut",
         [](Bytes& b) {
             // The entry is shortened along with the file, so the image still fits its 1077 bytes
             // and the lack shows up only in the pixels: 295 less 104 of header and palette is
             // 191.
             Put32(b, zarn_test::IcoEntryBytesAt(1), 295);
             b.pop_back();
         },
         "", 2, "pixels need 192 bytes, 191 there"},
        {"odd height", [](Bytes& b) { Put32(b, 782 + 8, 33); }, "", 2,
         "height 33 is not twice a picture's (colours and mask)"},
        {"upside-down image", [](Bytes& b) { Put32(b, 782 + 8, static_cast<std::uint32_t>(-32)); }, "", 2,
         "height -32 is not twice a picture's (colours and mask)"},
        {"image of a few bytes", [](Bytes& b) { Put32(b, zarn_test::IcoEntryBytesAt(1), 3); }, "", 2,
         "no DIB header: 3 bytes"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // The directory ends at 6 + 2 * 16 = 38, the first image takes 744 bytes up to 782, and
        // the second 296 up to 1078. The cases use 782 and 1078 as plain numbers, so a change of
        // these images must change them too; the size check below stops the test if the total
        // differs.
        Bytes file = zarn_test::IcoFile({zarn_test::Dib(32, 64, 4, true), zarn_test::Dib(16, 32, 4, true)});
        ASSERT_EQ(file.size(), 1078u);
        c.spoil(file);
        const zarn_oleview::IconSummary exact = SummariseExact(file, SummariseIcon);
        EXPECT_EQ(exact.strProblem, c.pszFileProblem);
        EXPECT_EQ(exact.bMalformed, *c.pszFileProblem != '\0');
        ASSERT_EQ(exact.images.size(), c.nImages);
        // Without images there is no last one, and back() on an empty vector is undefined.
        if (c.nImages == 0) continue;
        const zarn_oleview::DibSummary& last = exact.images.back().dib;
        EXPECT_EQ(last.strProblem, c.pszImageProblem);
        EXPECT_EQ(last.bMalformed, *c.pszImageProblem != '\0');
    }
}

TEST(IconSummary, APngImageWithoutItsHeaderChunk) {
    Bytes png = zarn_test::PngStart(48);
    // Twenty bytes keep the signature, the chunk's length and name, and the width, but cut off the
    // height. The directory entry is built from the cut image and gives 20 bytes, so the file
    // itself is sound and the problem belongs to the image, still recognised as a PNG.
    png.resize(20);
    const zarn_oleview::IconSummary summary = SummariseExact(zarn_test::IcoFile({png}), SummariseIcon);
    ASSERT_EQ(summary.images.size(), 1u);
    EXPECT_TRUE(summary.images[0].bPng);
    EXPECT_EQ(summary.images[0].dib.strProblem, "PNG image without its IHDR chunk");
}

}  // namespace
