#!/usr/bin/env python3
"""Writes control/DataManagerImages.{h,cpp}: the module's toolbox bitmap (16 by 15) and its icon
(32 by 32 and 16 by 16), 16 colours each, as the bytes of a .BMP and an .ICO file.

The picture is the data manager's own: a sunken panel of level meters (green, yellow, red), the
VU meters it polls. Run from the project's root: python3 tools/make_resource_images.py
"""
import pathlib
import struct

# The Windows 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, SILVER, GRAY, RED, LIME, YELLOW, WHITE = 0, 7, 8, 9, 10, 11, 15
TRANSPARENT = None


def meter_panel(width, height, bars, bar_width, gap, segment, background):
    """Rows top first. A sunken frame (gray top and left, white bottom and right) around a black
    panel; bars (each a fraction of the panel's height), centred, stand on the panel's floor, lit
    green, then yellow, then red towards the top.
    segment > 1 leaves a dark line between segments, as on an LED meter. Corners of a transparent
    background are cut away."""
    pixels = [[background] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if y == 0 or x == 0:
                pixels[y][x] = GRAY
            elif y == height - 1 or x == width - 1:
                pixels[y][x] = WHITE
            else:
                pixels[y][x] = BLACK
    if background is TRANSPARENT:
        for (x, y) in [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]:
            pixels[y][x] = TRANSPARENT
    floor = height - 2
    top = 1
    levels = floor - top + 1
    span = len(bars) * bar_width + (len(bars) - 1) * gap
    assert span <= width - 2, "the bars must fit inside the panel"
    x = 1 + (width - 2 - span) // 2
    for fraction in bars:
        lit = round(levels * fraction)
        for level in range(lit):
            if segment > 1 and level % segment == segment - 1:
                continue
            share = (level + 1) / levels
            colour = LIME if share <= 0.55 else YELLOW if share <= 0.8 else RED
            for dx in range(bar_width):
                pixels[floor - level][x + dx] = colour
        x += bar_width + gap
    return pixels


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)


def xor_rows(pixels):
    """4 bits per pixel, bottom row first, each row padded to 4 bytes."""
    width = len(pixels[0])
    stride = (width * 4 + 31) // 32 * 4
    out = bytearray()
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, colour in enumerate(row):
            index = BLACK if colour is TRANSPARENT else colour
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        out += line
    return bytes(out)


def and_rows(pixels):
    """1 bit per pixel (1: transparent), bottom row first, each row padded to 4 bytes."""
    width = len(pixels[0])
    stride = (width + 31) // 32 * 4
    out = bytearray()
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, colour in enumerate(row):
            if colour is TRANSPARENT:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 16)


def bmp_file(pixels):
    rows = xor_rows(pixels)
    header = info_header(len(pixels[0]), len(pixels), len(rows)) + palette_bytes()
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset) + header + rows


def ico_file(images):
    """An .ICO file: the directory, then each image as a DIB of twice its height (colours, then
    the mask)."""
    bodies = []
    for pixels in images:
        rows = xor_rows(pixels) + and_rows(pixels)
        bodies.append(info_header(len(pixels[0]), 2 * len(pixels), len(rows)) + palette_bytes() + rows)
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pixels, body in zip(images, bodies):
        width, height = len(pixels[0]), len(pixels)
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(body), offset)
        offset += len(body)
    return out + b"".join(bodies)


def cpp_array(name, size_name, data):
    lines = ["// clang-format off", f"const BYTE {name}[{size_name}] = {{"]
    for i in range(0, len(data), 16):
        lines.append("    " + " ".join(f"0x{b:02x}," for b in data[i:i + 16]))
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    bitmap = bmp_file(meter_panel(16, 15, [0.45, 0.85, 0.65, 1.0], 2, 1, 1, SILVER))
    icon = ico_file([
        meter_panel(32, 32, [0.5, 0.9, 0.7, 1.0, 0.35], 4, 2, 2, TRANSPARENT),
        meter_panel(16, 16, [0.45, 0.85, 0.65, 1.0], 2, 1, 1, TRANSPARENT),
    ])
    notice = ("// Made by tools/make_resource_images.py, which draws them; change the script and run it again,\n"
              "// rather than this file.\n")
    header = (
        "// The module's pictures as the bytes of their files: bitmap 1, the toolbox picture (a .BMP of 16\n"
        "// by 15 pixels), and icon 1, the about box's icon (an .ICO of 32 by 32 and 16 by 16), 16 colours.\n"
        + notice +
        "#pragma once\n\n"
        "#include \"platform/core/WinTypes.h\"\n\n"
        f"inline constexpr DWORD kToolboxBitmapSize = {len(bitmap)};\n"
        "extern const BYTE kToolboxBitmap[kToolboxBitmapSize];\n\n"
        f"inline constexpr DWORD kAboutIconSize = {len(icon)};\n"
        "extern const BYTE kAboutIcon[kAboutIconSize];\n")
    source = (
        notice +
        "#include \"control/DataManagerImages.h\"\n\n"
        + cpp_array("kToolboxBitmap", "kToolboxBitmapSize", bitmap) + "\n\n"
        + cpp_array("kAboutIcon", "kAboutIconSize", icon) + "\n")
    (root / "control" / "DataManagerImages.h").write_text(header)
    (root / "control" / "DataManagerImages.cpp").write_text(source)


if __name__ == "__main__":
    main()
