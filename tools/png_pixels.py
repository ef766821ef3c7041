#!/usr/bin/env python3
"""Prints a PNG's size, palette and pixels (one line of palette indexes per
row), decoded from the chunks, so that two files can be compared by what
they show rather than by their bytes. Handles the palette images the batch
tool writes: any bit depth, any filter, no interlace."""
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, palette = 8, b"", b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if colour != 3 or interlace != 0:
        raise SystemExit(f"{path}: not a plain palette PNG")
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 1] if i > 0 else 0
            up = previous[i]
            upleft = previous[i - 1] if i > 0 else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, upleft))[filter_type]
            line[i] = (line[i] + predictor) & 0xFF
        per_byte = 8 // depth
        indexes = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                   for x in range(width)]
        rows.append("".join(str(i) for i in indexes))
        previous = line
    return width, height, palette.hex(), rows


if __name__ == "__main__":
    width, height, palette, rows = decode(sys.argv[1])
    print(width, height, palette)
    print("\n".join(rows))
