#!/usr/bin/env python3
"""Draws the arcade's sprites into content/sprites/arcade/: the animals in their four colours,
each in the four looks the animals can show (an animal, a football, a pokeball, a pool ball),
the white pad of a spawn point (tinted by the scene), the pipe and the bomb the player must
dodge. Standard library only: run it again after a change, and keep the PNGs it writes beside
the scene data.

    tools/make_sprites.py
"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "arcade")

COLOURS = {
    "red": (220, 60, 60),
    "blue": (60, 110, 220),
    "green": (60, 170, 80),
    "yellow": (240, 200, 40),
}
WHITE = (255, 255, 255)
BLACK = (25, 25, 30)
SIZE = 64


def png(path, width, height, pixel):
    """Writes an RGBA PNG; pixel(x, y) gives (r, g, b, a) with y pointing down."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def inside(x, y, cx, cy, r):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def opaque(rgb):
    return (*rgb, 255)


CLEAR = (0, 0, 0, 0)
C = SIZE / 2


def animal(colour):
    dark = tuple(c // 2 for c in colour)

    def pixel(x, y):
        for ex in (C - 15, C + 15):  # pupils, eyes, then the head and its ears
            if inside(x, y, ex, C - 2, 3):
                return opaque(BLACK)
            if inside(x, y, ex, C - 2, 6):
                return opaque(WHITE)
        if inside(x, y, C, C + 9, 4):
            return opaque(dark)
        if inside(x, y, C, C + 4, 24):
            return opaque(colour)
        for ex in (C - 17, C + 17):
            if inside(x, y, ex, C - 20, 9):
                return opaque(dark)
        return CLEAR

    return pixel


def football(colour):
    def pixel(x, y):
        if not inside(x, y, C, C, 30):
            return CLEAR
        if not inside(x, y, C, C, 28):
            return opaque(BLACK)
        dx, dy = x + 0.5 - C, y + 0.5 - C
        # A pentagon in the middle and five patches around it.
        angle = math.atan2(dy, dx)
        sector = (angle + math.pi / 2) % (2 * math.pi / 5) - math.pi / 5
        if math.hypot(dx, dy) * math.cos(sector) <= 9:
            return opaque(colour)
        for k in range(5):
            a = -math.pi / 2 + math.pi / 5 + k * 2 * math.pi / 5
            if inside(x, y, C + 24 * math.cos(a), C + 24 * math.sin(a), 7):
                return opaque(colour)
        return opaque(WHITE)

    return pixel


def pokeball(colour):
    def pixel(x, y):
        if not inside(x, y, C, C, 30):
            return CLEAR
        if inside(x, y, C, C, 6):
            return opaque(WHITE)
        if inside(x, y, C, C, 10) or abs(y + 0.5 - C) <= 3 or not inside(x, y, C, C, 28):
            return opaque(BLACK)
        return opaque(colour if y < C else WHITE)

    return pixel


def poolball(colour):
    def pixel(x, y):
        if not inside(x, y, C, C, 30):
            return CLEAR
        if inside(x, y, C, C, 9):
            return opaque(BLACK if inside(x, y, C, C - 2, 3) else WHITE)
        return opaque(colour if abs(y + 0.5 - C) <= 16 else WHITE)

    return pixel


def pipe(x, y):
    rim, body, shine = (20, 110, 40), (40, 160, 60), (120, 210, 130)
    if y < 14:
        return opaque(shine if 6 <= x < 14 else rim)
    if 8 <= x < 120:
        return opaque(shine if 16 <= x < 24 else body)
    return CLEAR


def spawn_pad(x, y):
    if inside(x, y, C, C, 30) and not inside(x, y, C, C, 22):
        return opaque(WHITE)
    if inside(x, y, C, C, 10):
        return (255, 255, 255, 160)
    return CLEAR


def bomb(x, y):
    if inside(x, y, C + 14, C - 26, 4):
        return opaque((255, 150, 30))
    if abs(x + 0.5 - (C + 10)) <= 2 and C - 24 <= y < C - 14:
        return opaque((140, 90, 40))
    if inside(x, y, C - 8, C - 4, 5):
        return opaque((110, 110, 120))
    if inside(x, y, C, C + 4, 24):
        return opaque(BLACK)
    return CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    looks = {"animal": animal, "football": football, "pokeball": pokeball, "poolball": poolball}
    for look, draw in looks.items():
        for name, colour in COLOURS.items():
            png(os.path.join(OUT, f"{look}_{name}.png"), SIZE, SIZE, draw(colour))
    png(os.path.join(OUT, "spawn.png"), SIZE, SIZE, spawn_pad)
    png(os.path.join(OUT, "pipe.png"), 128, 64, pipe)
    png(os.path.join(OUT, "bomb.png"), SIZE, SIZE, bomb)


if __name__ == "__main__":
    main()
