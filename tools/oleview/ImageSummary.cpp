/*
 * Summarises BMP and ICO files from their headers, without decoding a pixel. Both public functions
 * check the outer file header, then hand the bytes of each picture to ReadDib, which checks
 * header, palette and pixel extent in that order; an icon's PNG images are read from their IHDR
 * chunk instead. Each field is read only after a check that its bytes are there. The first problem
 * found ends the reading of that picture and is kept as text in its summary, so malformed input is
 * reported as a result and not as an error.
 */
#include "tools/oleview/ImageSummary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace zarn_oleview {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kIconHeaderSize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Little-endian fields; the caller has checked that they are inside the bytes.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t nAt) {
    return static_cast<std::uint16_t>(bytes[nAt] | bytes[nAt + 1] << 8);
}
std::uint32_t Dword(std::span<const std::uint8_t> bytes, std::size_t nAt) {
    return static_cast<std::uint32_t>(Word(bytes, nAt)) | static_cast<std::uint32_t>(Word(bytes, nAt + 2))
                                                              << 16;
}
std::uint32_t BigEndianDword(std::span<const std::uint8_t> bytes, std::size_t nAt) {
    return static_cast<std::uint32_t>(bytes[nAt]) << 24 | static_cast<std::uint32_t>(bytes[nAt + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[nAt + 2]) << 8 | bytes[nAt + 3];
}

std::string Bytes(std::uint64_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

bool KnownDepth(std::uint16_t nBits) {
    return nBits == 1 || nBits == 4 || nBits == 8 || nBits == 16 || nBits == 24 || nBits == 32;
}

std::uint64_t RowBytes(std::uint64_t nWidth, std::uint64_t nBits) {
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, which round up to 3
    // units, 12 bytes.
    return (nWidth * nBits + 31) / 32 * 4;
}

// Works on a copy of the summary, so the fields read before the problem stay in the result.
DibSummary Malformed(DibSummary summary, std::string strProblem) {
    summary.bMalformed = true;
    summary.strProblem = std::move(strProblem);
    return summary;
}

// The header, the palette and the pixels; the pixels start at nPixelsAt when given (a .BMP file
// says where), else right after the palette (an icon's image, whose height counts the colour
// rows and the mask's rows).
DibSummary ReadDib(std::span<const std::uint8_t> dib, bool bIconImage,
                   std::optional<std::uint64_t> nPixelsAt) {
    DibSummary summary;
    if (dib.size() < 4) return Malformed(summary, "no DIB header: " + Bytes(dib.size()));
    summary.nHeaderSize = Dword(dib, 0);
    const bool bCore = summary.nHeaderSize == kCoreHeaderSize;
    // The 12-byte core header is matched exactly, since its fields are narrower and lie elsewhere;
    // any other size must cover at least the 40-byte layout.
    if (!bCore && summary.nHeaderSize < kInfoHeaderSize) {
        return Malformed(summary, "unknown DIB header size " + std::to_string(summary.nHeaderSize));
    }
    // This check covers the field reads below: they end at byte 12 of a core header and at byte 36
    // of the longer ones.
    if (summary.nHeaderSize > dib.size()) {
        return Malformed(summary, "DIB header of " + Bytes(summary.nHeaderSize) + ", " +
                                      std::to_string(dib.size()) + " there");
    }
    std::uint16_t nPlanes = 0;
    std::uint32_t nColoursUsed = 0;
    std::uint32_t nImageSize = 0;
    if (bCore) {
        summary.nWidth = Word(dib, 4);
        summary.nHeight = Word(dib, 6);
        nPlanes = Word(dib, 8);
        summary.nBitsPerPixel = Word(dib, 10);
    } else {
        // Signed, because a negative height is valid: it marks rows stored top to bottom.
        summary.nWidth = static_cast<std::int32_t>(Dword(dib, 4));
        summary.nHeight = static_cast<std::int32_t>(Dword(dib, 8));
        nPlanes = Word(dib, 12);
        summary.nBitsPerPixel = Word(dib, 14);
        summary.nCompression = Dword(dib, 16);
        nImageSize = Dword(dib, 20);
        nColoursUsed = Dword(dib, 32);
    }
    if (nPlanes != 1) return Malformed(summary, std::to_string(nPlanes) + " planes (1 expected)");
    if (!KnownDepth(summary.nBitsPerPixel)) {
        return Malformed(summary,
                         "unknown depth of " + std::to_string(summary.nBitsPerPixel) + " bits per pixel");
    }
    if (summary.nWidth <= 0) return Malformed(summary, "width " + std::to_string(summary.nWidth));
    if (summary.nHeight == 0 || summary.nHeight == INT32_MIN) {
        return Malformed(summary, "height " + std::to_string(summary.nHeight));
    }
    // An icon's picture of 32 by 32 has height 64 here, so an odd or negative height cannot be
    // split into colours and mask.
    if (bIconImage && (summary.nHeight < 0 || summary.nHeight % 2 != 0)) {
        return Malformed(summary, "height " + std::to_string(summary.nHeight) +
                                      " is not twice a picture's (colours and mask)");
    }

    // At 4 bits per pixel the limit is 16 entries. Above 8 bits it is 0 and is not enforced: a
    // palette is then optional, and its entries count only if the header gives a number.
    const std::uint32_t nMaxPalette = summary.nBitsPerPixel <= 8 ? 1u << summary.nBitsPerPixel : 0;
    summary.nPaletteEntries = nColoursUsed != 0 ? nColoursUsed : nMaxPalette;
    if (summary.nBitsPerPixel <= 8 && summary.nPaletteEntries > nMaxPalette) {
        return Malformed(summary, std::to_string(summary.nPaletteEntries) + " palette entries for " +
                                      std::to_string(summary.nBitsPerPixel) + " bits per pixel");
    }
    // With a 40-byte header the three colour masks follow it as 12 extra bytes; longer headers
    // hold the masks inside their own size.
    const std::uint64_t nMasks =
        (summary.nHeaderSize == kInfoHeaderSize && summary.nCompression == kBiBitfields) ? 12 : 0;
    // Core palettes have 3 bytes per entry, the others 4: a 40-byte header with 256 entries ends
    // at 40 + 1024 = 1064. The 64-bit product keeps a huge entry count from wrapping past the
    // check below.
    const std::uint64_t nPaletteEnd =
        summary.nHeaderSize + nMasks + std::uint64_t{summary.nPaletteEntries} * (bCore ? 3 : 4);
    if (nPaletteEnd > dib.size()) {
        return Malformed(summary, "palette of " + std::to_string(summary.nPaletteEntries) +
                                      " entries runs past the end (" + Bytes(dib.size()) + ")");
    }

    const std::uint64_t nPixels = nPixelsAt.value_or(nPaletteEnd);
    if (nPixels < nPaletteEnd) return Malformed(summary, "pixels overlap the palette");
    // Widened before the negation, so the row count is the magnitude of a top-down height.
    const std::uint64_t nRows = summary.nHeight < 0 ? -std::int64_t{summary.nHeight} : summary.nHeight;
    std::uint64_t nNeeded = 0;
    if (summary.nCompression == kBiRgb || summary.nCompression == kBiBitfields) {
        const std::uint64_t nWidth = static_cast<std::uint64_t>(summary.nWidth);
        // The mask is a 1-bit picture with its own row padding. For width 32, height 64 and 4 bits
        // per pixel: (16 + 4) * 32 = 640 bytes.
        nNeeded = bIconImage ? (RowBytes(nWidth, summary.nBitsPerPixel) + RowBytes(nWidth, 1)) * (nRows / 2)
                             : RowBytes(nWidth, summary.nBitsPerPixel) * nRows;
    } else {
        nNeeded = nImageSize;  // compressed: the header says how much
    }
    // The sum fits in 64 bits: uncompressed pixels need at most 4 * (2^31 - 1)^2 = 2^64 - 2^34 + 4
    // bytes, and the start offset is below 2^32.
    if (nPixels + nNeeded > dib.size()) {
        // The start may itself lie past the end; the difference would then wrap, so 0 is reported.
        return Malformed(summary, "pixels need " + Bytes(nNeeded) + ", " +
                                      std::to_string(nPixels < dib.size() ? dib.size() - nPixels : 0) +
                                      " there");
    }
    return summary;
}

IconSummary MalformedIcon(IconSummary summary, std::string strProblem) {
    summary.bMalformed = true;
    summary.strProblem = std::move(strProblem);
    return summary;
}

// The caller has checked that the 16-byte entry is inside the file. A bad image is marked in its
// own dib, so the images after it are still read.
IconImageSummary ReadIconImage(std::span<const std::uint8_t> file, std::size_t nEntryAt,
                               std::uint64_t nDirectoryEnd) {
    IconImageSummary image;
    // One byte cannot hold 256, so the directory writes it as 0.
    image.nDirWidth = file[nEntryAt] == 0 ? 256 : file[nEntryAt];
    image.nDirHeight = file[nEntryAt + 1] == 0 ? 256 : file[nEntryAt + 1];
    image.nBytes = Dword(file, nEntryAt + 8);
    image.nOffset = Dword(file, nEntryAt + 12);
    // Added in 64 bits: two large 32-bit fields could otherwise wrap to a small sum and pass. The
    // subspan below relies on this check.
    if (std::uint64_t{image.nOffset} + image.nBytes > file.size()) {
        image.dib = Malformed({}, Bytes(image.nBytes) + " at " + std::to_string(image.nOffset) +
                                      " run past the end of the file (" + Bytes(file.size()) + ")");
        return image;
    }
    if (image.nOffset < nDirectoryEnd) {
        image.dib = Malformed({}, "at " + std::to_string(image.nOffset) + ", inside the directory");
        return image;
    }
    const std::span<const std::uint8_t> data = file.subspan(image.nOffset, image.nBytes);
    image.bPng = data.size() >= kPngSignature.size() &&
                 std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
    if (!image.bPng) {
        image.dib = ReadDib(data, true, std::nullopt);
        return image;
    }
    // The PNG's first chunk is IHDR: width and height, big-endian, then the bit depth.
    constexpr std::size_t kIhdrEnd = 8 + 8 + 9;
    // The signature takes 8 bytes, the chunk's length and name 8 more, so the name is at 12, the
    // width at 16, the height at 20 and the depth at 24; 25 bytes are enough.
    if (data.size() < kIhdrEnd || data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') {
        image.dib = Malformed({}, "PNG image without its IHDR chunk");
        return image;
    }
    image.dib.nWidth = static_cast<std::int32_t>(BigEndianDword(data, 16));
    // This is the picture's real height, not doubled for a mask as in an icon's DIB.
    image.dib.nHeight = static_cast<std::int32_t>(BigEndianDword(data, 20));
    image.dib.nBitsPerPixel = data[24];
    return image;
}

}  // namespace

BitmapSummary SummariseBitmap(std::span<const std::uint8_t> file) {
    BitmapSummary summary;
    if (file.size() < kFileHeaderSize) {
        summary.dib = Malformed({}, "shorter than a file header: " + Bytes(file.size()));
        return summary;
    }
    if (file[0] != 'B' || file[1] != 'M') {
        summary.dib = Malformed({}, "not a BMP file (no \"BM\" at its start)");
        return summary;
    }
    const std::uint32_t nFileSize = Dword(file, 2);
    summary.nPixelsOffset = Dword(file, 10);
    // Only a size larger than the file is refused; extra bytes at the end are accepted.
    if (nFileSize > file.size()) {
        summary.dib = Malformed(
            {}, "the file header gives " + Bytes(nFileSize) + ", " + std::to_string(file.size()) + " there");
        return summary;
    }
    // Also keeps the subtraction below from wrapping.
    if (summary.nPixelsOffset < kFileHeaderSize) {
        summary.dib =
            Malformed({}, "pixels at " + std::to_string(summary.nPixelsOffset) + ", inside the file header");
        return summary;
    }
    // ReadDib counts from the DIB header, so the file offset loses the 14 bytes before it: 54
    // becomes 40, right after a 40-byte header without a palette.
    summary.dib = ReadDib(file.subspan(kFileHeaderSize), false, summary.nPixelsOffset - kFileHeaderSize);
    return summary;
}

IconSummary SummariseIcon(std::span<const std::uint8_t> file) {
    IconSummary summary;
    if (file.size() < kIconHeaderSize) {
        return MalformedIcon(summary, "shorter than an icon header: " + Bytes(file.size()));
    }
    const std::uint16_t nType = Word(file, 2);
    if (Word(file, 0) != 0 || nType != 1) {
        return MalformedIcon(summary, nType == 2 ? "a cursor, not an icon"
                                                 : "not an ICO file (type " + std::to_string(nType) + ")");
    }
    const std::uint16_t nImages = Word(file, 4);
    if (nImages == 0) return MalformedIcon(summary, "no images");
    // Taken from the declared count, even when the file holds fewer entries.
    const std::uint64_t nDirectoryEnd = kIconHeaderSize + std::uint64_t{nImages} * kIconEntrySize;
    for (std::size_t i = 0; i < nImages; ++i) {
        const std::size_t nEntryAt = kIconHeaderSize + i * kIconEntrySize;
        // A cut-off directory still yields its complete entries, and the problem is reported after
        // the loop. Those images are all marked malformed, since whatever lies inside the file
        // then lies inside the declared directory too.
        if (nEntryAt + kIconEntrySize > file.size()) break;
        summary.images.push_back(ReadIconImage(file, nEntryAt, nDirectoryEnd));
    }
    if (nDirectoryEnd > file.size()) {
        return MalformedIcon(std::move(summary), "directory of " + std::to_string(nImages) +
                                                     " images runs past the end (" + Bytes(file.size()) +
                                                     ")");
    }
    return summary;
}

}  // namespace zarn_oleview
