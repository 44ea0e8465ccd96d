#!/usr/bin/env python3
"""The pixels of a PNG as the desktop player writes it (8-bit RGBA, not interlaced), for the
scripts that look at its screenshots without an image library.
  png_pixels.py colours FILE       how many distinct colours (of every third pixel)
  png_pixels.py differ FILE FILE   how many pixels differ between two pictures of one size"""
import struct
import sys
import zlib


def pixels(path):
    """The width, the height and the rows of RGBA bytes."""
    raw = open(path, "rb").read()
    assert raw[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(raw):
        length, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert (depth, ctype) == (8, 6), "expected 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    data, stride, bpp = zlib.decompress(idat), width * 4, 4
    prev, rows = bytearray(stride), []
    for y in range(height):
        kind = data[y * (stride + 1)]
        line = bytearray(data[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


if __name__ == "__main__":
    if sys.argv[1] == "colours":
        _, _, rows = pixels(sys.argv[2])
        print(len({row[i:i + 3] for row in rows for i in range(0, len(row), 4 * 3)}))
    elif sys.argv[1] == "differ":
        (w1, h1, one), (w2, h2, two) = pixels(sys.argv[2]), pixels(sys.argv[3])
        assert (w1, h1) == (w2, h2), "pictures of different sizes"
        print(sum(a[i:i + 4] != b[i:i + 4] for a, b in zip(one, two) for i in range(0, len(a), 4)))
