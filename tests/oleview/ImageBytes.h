// .BMP and .ICO files built byte by byte for the tests: a sound file of the wanted shape, which a
// case then cuts short or changes one field of (Put16, Put32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zarn_test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& bytes, std::size_t nAt, std::uint32_t nValue) {
    bytes[nAt] = static_cast<std::uint8_t>(nValue);
    bytes[nAt + 1] = static_cast<std::uint8_t>(nValue >> 8);
}
inline void Put32(Bytes& bytes, std::size_t nAt, std::uint32_t nValue) {
    Put16(bytes, nAt, nValue & 0xFFFF);
    Put16(bytes, nAt + 2, nValue >> 16);
}
inline void Append16(Bytes& bytes, std::uint32_t nValue) {
    bytes.resize(bytes.size() + 2);
    Put16(bytes, bytes.size() - 2, nValue);
}
inline void Append32(Bytes& bytes, std::uint32_t nValue) {
    bytes.resize(bytes.size() + 4);
    Put32(bytes, bytes.size() - 4, nValue);
}

inline std::size_t RowBytes(std::size_t nWidth, std::size_t nBits) {
    return (nWidth * nBits + 31) / 32 * 4;
}

// A DIB with a BITMAPINFOHEADER, a full palette for depths up to 8 bits, and zero pixels (for an
// icon's image, the colour rows and the mask's rows).
inline Bytes Dib(std::int32_t nWidth, std::int32_t nHeight, std::uint16_t nBits, bool bIconImage = false) {
    const std::size_t nRows = static_cast<std::size_t>(nHeight < 0 ? -nHeight : nHeight);
    const std::size_t nPalette = nBits <= 8 ? std::size_t{1} << nBits : 0;
    const std::size_t nWidthU = static_cast<std::size_t>(nWidth);
    const std::size_t nPixels = bIconImage ? (RowBytes(nWidthU, nBits) + RowBytes(nWidthU, 1)) * (nRows / 2)
                                           : RowBytes(nWidthU, nBits) * nRows;
    Bytes dib;
    Append32(dib, 40);
    Append32(dib, static_cast<std::uint32_t>(nWidth));
    Append32(dib, static_cast<std::uint32_t>(nHeight));
    Append16(dib, 1);
    Append16(dib, nBits);
    Append32(dib, 0);  // BI_RGB
    Append32(dib, static_cast<std::uint32_t>(nPixels));
    Append32(dib, 0);
    Append32(dib, 0);
    Append32(dib, static_cast<std::uint32_t>(nPalette));
    Append32(dib, 0);
    dib.resize(dib.size() + nPalette * 4 + nPixels);
    return dib;
}

// Offsets of a .BMP file's fields.
inline constexpr std::size_t kBmpFileSizeAt = 2;
inline constexpr std::size_t kBmpPixelsAt = 10;
inline constexpr std::size_t kBmpDibAt = 14;

inline Bytes BmpFile(std::int32_t nWidth, std::int32_t nHeight, std::uint16_t nBits) {
    const Bytes dib = Dib(nWidth, nHeight, nBits);
    const std::size_t nPalette = nBits <= 8 ? std::size_t{1} << nBits : 0;
    Bytes file = {'B', 'M'};
    Append32(file, static_cast<std::uint32_t>(14 + dib.size()));
    Append32(file, 0);
    Append32(file, static_cast<std::uint32_t>(14 + 40 + nPalette * 4));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// An .ICO file of these images, each laid after the directory in order; the directory's size
// bytes are the DIB's own (0 for 256).
inline Bytes IcoFile(std::initializer_list<Bytes> images, std::uint16_t nType = 1) {
    Bytes file;
    Append16(file, 0);
    Append16(file, nType);
    Append16(file, static_cast<std::uint32_t>(images.size()));
    std::size_t nOffset = 6 + 16 * images.size();
    for (const Bytes& image : images) {
        const bool bPng = image.size() > 4 && image[0] == 0x89;
        const std::uint32_t nWidth = bPng ? (image.size() > 19 ? image[19] : 0) : image[4] | image[5] << 8;
        const std::uint32_t nHeight =
            bPng ? (image.size() > 23 ? image[23] : 0) : (image[8] | image[9] << 8) / 2;
        file.push_back(static_cast<std::uint8_t>(nWidth));
        file.push_back(static_cast<std::uint8_t>(nHeight));
        file.push_back(0);
        file.push_back(0);
        Append16(file, 1);
        Append16(file, bPng ? 32 : image[14]);
        Append32(file, static_cast<std::uint32_t>(image.size()));
        Append32(file, static_cast<std::uint32_t>(nOffset));
        nOffset += image.size();
    }
    for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}

// Offsets of the fields of an .ICO file's directory entry i.
inline std::size_t IcoEntryBytesAt(std::size_t i) {
    return 6 + 16 * i + 8;
}
inline std::size_t IcoEntryOffsetAt(std::size_t i) {
    return 6 + 16 * i + 12;
}

// The start of a PNG stream: its signature and IHDR chunk, of a square side with 8-bit channels.
inline Bytes PngStart(std::uint8_t nSide) {
    return {0x89, 'P', 'N',   'G', 0x0D, 0x0A, 0x1A,  0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
            0,    0,   nSide, 0,   0,    0,    nSide, 8,    6, 0, 0, 0,  0,   0,   0,   0};  // the chunk's
                                                                                             // CRC, which
                                                                                             // nothing reads
}

}  // namespace zarn_test
