// What the headers of a .BMP or .ICO file say (size, depth, palette, each image of an icon), read
// with every offset and length checked against the bytes there, so any data can be summarised.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zarn_oleview {

// The picture a DIB header describes. When bMalformed, strProblem says what is wrong and the
// numbers hold what could be read before it.
struct DibSummary {
    bool bMalformed = false;
    std::string strProblem;
    std::uint32_t nHeaderSize = 0;  // 12 (core), 40 (info) or more (the later info headers)
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;  // as the header has it: positive rows from the bottom up
    std::uint16_t nBitsPerPixel = 0;
    std::uint32_t nCompression = 0;
    std::uint32_t nPaletteEntries = 0;
};

struct BitmapSummary {
    DibSummary dib;  // the file's own problems are reported here too
    std::uint32_t nPixelsOffset = 0;
};

struct IconImageSummary {
    // The directory entry: a size of 0 there means 256.
    unsigned nDirWidth = 0;
    unsigned nDirHeight = 0;
    std::uint32_t nBytes = 0;
    std::uint32_t nOffset = 0;
    bool bPng = false;  // the image is a PNG stream, not a DIB; dib is then unused
    DibSummary dib;     // its height is the header's: colours and mask, twice the picture's
};

struct IconSummary {
    bool bMalformed = false;  // the file header or directory is wrong; images holds what was read
    std::string strProblem;
    std::vector<IconImageSummary> images;
};

// A whole .BMP file: file header, DIB header, palette, pixels.
BitmapSummary SummariseBitmap(std::span<const std::uint8_t> file);
// A whole .ICO file: header, directory, each image inside the file.
IconSummary SummariseIcon(std::span<const std::uint8_t> file);

}  // namespace zarn_oleview
