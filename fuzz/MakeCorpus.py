#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the example
description, the templates and the tests' descriptions, in each target's input layout (see the
comment at the top of each target). Run it again after changing a layout."""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"

EXAMPLE = (ROOT / "examples" / "description.csv").read_bytes()
TESTS = [
    b"// processor map\n:GROUPS;\n0;VUMeters;1;256;4\n1;Preset;2;0;3;\n:VARS;\nleft;2;1;256;0;0\n"
    b"Right;2;1;258;0;1\nNUMBER;1;2;0;1;0\nLABEL;2;2;1;1;1\nBROKEN;1;2\n:NOTES;\nanything;at;all\n",
    b":GROUPS;\n0;VUMeters;1;0;4\n1;PlugIns;3;0;1\n:VARS;\nL;2;0;0;0;0\nR;2;0;2;0;1\nFX;1;0;0;1;0\n",
]
SMALL = TESTS[1]
TEMPLATES = sorted((ROOT / "examples" / "Templates").glob("*.desc"))


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def block(data):
    return b"\x00" + struct.pack("<H", len(data)) + data


def bstr(text):
    return bytes([16]) + bytes([len(text)]) + text


def i2(value):
    return bytes([1]) + struct.pack("<q", value)


def call(dispid, args, flags=1, shape_extra=0):
    # shape: bit 0 IID_NULL, bits 1-3 records passed, bits 4-6 the argument count; no named ones.
    shape = (len(args) << 4) | shape_extra
    out = bytes([dispid]) + struct.pack("<H", flags) + bytes([shape])
    if args:
        out += b"\x00"  # no named arguments
    return out + b"".join(args) + b"\x00"  # addresses: the target's own objects


for i, text in enumerate([EXAMPLE] + TESTS):
    write("fuzz_csv_reader", f"description{i}.csv", text)
    write("fuzz_description_load", f"zeros{i}", text + b"\x00" + block(bytes(24)) * 4)
write("fuzz_description_load", "answers",
      SMALL + b"\x00" + block(b"\x01\x02\x03\x04") + b"\x01" + b"\x02" + block(b"\x05") + b"\x03\x07\x02")

names = [b"INPUT1_METER", b"L", b"R", b"FX"]
write("fuzz_dispatch_invoke", "calls",
      SMALL + b"\x00" + call(1, [bstr(b"NEW")]) + call(2, [bstr(b""), bstr(b"L"), bytes([2]) + struct.pack("<q", 7), i2(1)])
      + call(3, [bstr(b""), bstr(b"R"), bytes([3]) + bytes(8), i2(2), i2(0)]) + call(4, [bstr(b"L"), i2(0)])
      + call(5, [bstr(b"R"), bytes([3]) + bytes(8), i2(2), i2(0)])
      + call(6, [bstr(b"L"), i2(0), bstr(b"meter"), bytes([3]) + bytes(8)]) + call(11, [bstr(b"VUMeters")])
      + call(12, []) + call(13, [bstr(b"FX")]) + call(14, []) + call(15, []) + call(16, [bstr(b"L")])
      + call(17, [bstr(b"R")]) + call(18, [bstr(b"L"), bytes([27]) + bytes(16), bytes([28]) + bytes(16)]))
write("fuzz_dispatch_invoke", "load", b"\x00" + call(8, [bstr(EXAMPLE[:250])]) + call(9, [bytes([3]) + bytes(8)])
      + call(10, []) + call(7, [bstr(b"L"), bstr(b"meter")]))

scale = struct.pack("<7i", 255, 0, 255, 0, 255, 0, 25)
for path in TEMPLATES:
    write("fuzz_description_files", path.stem, path.read_bytes() + b"\x00GAIN\x00" + scale
          + b"FADER GAIN\r\nMIN 0.0\r\n\x00GAIN\x00")
write("fuzz_description_files", "names", b"TOREPLACE\x00..A.B..\x00" + scale + b"text\x00..\\Escaped\x00")

for i, text in enumerate([EXAMPLE, SMALL]):
    name = names[0] if i == 0 else b"L"
    write("fuzz_link_messages", f"links{i}", text + b"\x00" + b"\x00meter\x00" + name + b"\x00"
          + b"\x41knob\x00" + name + b"\x00" + b"\x42All\x00" + name + b"\x00" + b"\x30meter\x00\x00")
