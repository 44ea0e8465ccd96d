#!/usr/bin/env python3
"""Draws the game's sprites as PNG files under OUTDIR/sprites/ (see docs/art.md):

    sprites/arcade/  the animals in four colours and four looks, the pipe, the bomb, the
                     spawn pad (white, tinted by the scene)
    sprites/coins/   the coin
    sprites/ui/      panel and button backgrounds, icons (white, tinted by the scene, except
                     the coin)
    sprites/app/     the game's own icon at 192 and 512 pixels, for the browser build

Every shape is a signed distance function; pixels on an edge are supersampled, so edges are
smooth at any size. Standard library only, and the same bytes on every run.

    tools/make_sprites.py OUTDIR [--stored]

--stored leaves the game's sprites uncompressed inside their PNG files (deflate's stored blocks),
for the browser's data file: it is sent compressed as a whole, and brotli makes far less of the
plain pixels than the PNGs' own deflate does. The app icons, which are served on their own,
stay compressed.
"""

import concurrent.futures
import math
import os
import struct
import sys
import zlib

# ---- shapes: signed distances in drawing units (negative inside), with a bounding box ----


class Shape:
    def __init__(self, distance, box):
        self.distance = distance  # (x, y) -> signed distance, y pointing down
        self.box = box  # (x0, y0, x1, y1)

    def __or__(self, other):
        a, b = self.distance, other.distance
        return Shape(lambda x, y: min(a(x, y), b(x, y)), _box_union(self.box, other.box))

    def __and__(self, other):
        a, b = self.distance, other.distance
        return Shape(lambda x, y: max(a(x, y), b(x, y)), _box_meet(self.box, other.box))

    def __sub__(self, other):
        a, b = self.distance, other.distance
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.box)


def _box_union(p, q):
    return (min(p[0], q[0]), min(p[1], q[1]), max(p[2], q[2]), max(p[3], q[3]))


def _box_meet(p, q):
    return (max(p[0], q[0]), max(p[1], q[1]), min(p[2], q[2]), min(p[3], q[3]))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    def distance(x, y):
        # Less than the true distance away from the centre (exact for a circle): enough for
        # the edge test, which supersamples whatever it cannot tell.
        return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)

    return Shape(distance, (cx - rx, cy - ry, cx + rx, cy + ry))


def rounded_box(cx, cy, w, h, r):
    hw, hh = w / 2 - r, h / 2 - r

    def distance(x, y):
        qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r

    return Shape(distance, (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2))


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def distance(x, y):
        t = min(max(((x - ax) * dx + (y - ay) * dy) / length2, 0), 1)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r

    box = (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)
    return Shape(distance, box)


def polygon(points):
    n = len(points)

    def distance(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            (ax, ay), (bx, by) = points[i - 1], points[i]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = min(max((wx * ex + wy * ey) / (ex * ex + ey * ey), 0), 1)
            best = min(best, math.hypot(wx - t * ex, wy - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def regular(cx, cy, r, sides, turn=-math.pi / 2, inner=None):
    """A regular polygon, or a star when `inner` (the radius of its inner corners) is given."""
    points = []
    for i in range(sides):
        a = turn + 2 * math.pi * i / sides
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        if inner is not None:
            b = a + math.pi / sides
            points.append((cx + inner * math.cos(b), cy + inner * math.sin(b)))
    return polygon(points)


def ring(cx, cy, r, width):
    return circle(cx, cy, r + width / 2) - circle(cx, cy, r - width / 2)


def below(y0):
    """The half-plane under the line y = y0 (y points down)."""
    return Shape(lambda x, y: y0 - y, (-1e3, y0, 1e3, 1e3))


def above(y0):
    return Shape(lambda x, y: y - y0, (-1e3, -1e3, 1e3, y0))


# ---- paints: a colour, or a colour that changes over the shape ----


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def rgb(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


WHITE = rgb("#FFFFFF")
INK = rgb("#2B2530")
SHADOW = rgb("#000000", 0.18)


def lighter(c, t):
    return mix(c, (1, 1, 1, c[3]), t)


def darker(c, t):
    return mix(c, (0, 0, 0, c[3]), t)


def sphere_light(cx, cy, r, base):
    """A ball lit from the upper left: lighter there, darker at the lower right."""
    lit, dim = lighter(base, 0.35), darker(base, 0.28)

    def paint(x, y):
        t = ((x - cx) * 0.55 + (y - cy) * 0.83) / r  # -1 at the light, +1 away from it
        return mix(lit, dim, (t + 1) / 2)

    return paint


def vertical(top, y0, bottom, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / (y1 - y0))


# ---- the picture ----

SAMPLES = 4  # per side, on edge pixels


class Picture:
    """An RGBA picture; shapes are given in drawing units, `scale` pixels each."""

    def __init__(self, width, height, scale):
        self.scale = scale
        self.w, self.h = round(width * scale), round(height * scale)
        self.px = [0.0] * (self.w * self.h * 4)  # premultiplied red, green, blue, alpha

    def fill(self, shape, paint):
        """Paints the shape over the picture. Distances never exceed the true distance to the
        edge, so a pixel at distance d is known to have neighbours up to d away on the same
        side of the edge: those are skipped, or painted whole, without asking again."""
        s = self.scale
        edge = 1.0 / s  # a pixel whose centre is nearer the edge than this is supersampled
        step = 1.0 / (s * SAMPLES)
        offsets = [(i + 0.5) * step - 0.5 / s for i in range(SAMPLES)]
        x0, y0, x1, y1 = shape.box
        distance = shape.distance
        first, last = max(0, math.floor(x0 * s) - 1), min(self.w, math.ceil(x1 * s) + 1)
        for py in range(max(0, math.floor(y0 * s) - 1), min(self.h, math.ceil(y1 * s) + 1)):
            y = (py + 0.5) / s
            px, inside_until = first, first
            while px < last:
                x = (px + 0.5) / s
                if px < inside_until:
                    cover = 1.0
                else:
                    d = distance(x, y)
                    if d >= edge:
                        px += 1 + int((d - edge) * s)
                        continue
                    if d <= -edge:
                        cover = 1.0
                        inside_until = px + 1 + int((-d - edge) * s)
                    else:
                        hits = sum(distance(x + u, y + v) < 0 for v in offsets for u in offsets)
                        cover = hits / (SAMPLES * SAMPLES)
                if cover > 0:
                    self._blend(px, py, paint(x, y) if callable(paint) else paint, cover)
                px += 1

    def _blend(self, px, py, colour, cover):
        r, g, b, a = colour
        a *= cover
        i = (py * self.w + px) * 4
        keep = 1 - a
        p = self.px
        p[i] = r * a + p[i] * keep
        p[i + 1] = g * a + p[i + 1] * keep
        p[i + 2] = b * a + p[i + 2] * keep
        p[i + 3] = a + p[i + 3] * keep

    def save(self, path, level=9):
        rows = bytearray()
        p = self.px
        for py in range(self.h):
            rows.append(0)  # no filter
            for px in range(self.w):
                i = (py * self.w + px) * 4
                a = p[i + 3]
                if a <= 0:
                    rows.extend(b"\0\0\0\0")
                    continue
                rows.extend(min(255, round(c / a * 255)) for c in p[i : i + 3])
                rows.append(min(255, round(a * 255)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", header))
            f.write(chunk(b"IDAT", zlib.compress(bytes(rows), level)))
            f.write(chunk(b"IEND", b""))


# ---- the arcade: world sprites at 100 pixels to a world unit ----

COLOURS = {
    "red": rgb("#E5484D"),
    "blue": rgb("#3E7BFA"),
    "green": rgb("#3DBE5A"),
    "yellow": rgb("#F5C518"),
}
LOOK = 112  # every look of an animal has the same size, so a change of look keeps its place
C = LOOK / 2
BALL = 46  # the radius of every look's round body: a little over the collider's 45


def ball_shine(pic, cx, cy, r):
    """The highlight and rim shade that make a flat disc read as a ball."""
    pic.fill(ellipse(cx - r * 0.38, cy - r * 0.45, r * 0.3, r * 0.18), rgb("#FFFFFF", 0.55))
    pic.fill(ring(cx, cy, r - 1.5, 3), rgb("#000000", 0.22))


def animal(colour, pic=None):
    pic = pic or Picture(LOOK, LOOK, 1)
    inner = lighter(colour, 0.55)
    dark = darker(colour, 0.45)
    head_y = C + 4
    for side in (-1, 1):  # ears behind the head
        ex = C + side * 30
        pic.fill(circle(ex, head_y - 34, 15), sphere_light(ex, head_y - 34, 15, colour))
        pic.fill(circle(ex, head_y - 34, 8), inner)
    pic.fill(circle(C, head_y, BALL - 2), sphere_light(C, head_y, BALL - 2, colour))
    pic.fill(ellipse(C, head_y + 16, 21, 15), lighter(colour, 0.75))  # the muzzle
    for side in (-1, 1):
        ex = C + side * 17
        pic.fill(ellipse(ex, head_y - 6, 6.5, 8), INK)
        pic.fill(circle(ex + 2, head_y - 9, 2.4), WHITE)
        pic.fill(ellipse(C + side * 29, head_y + 10, 7, 4.5), rgb("#FF6F91", 0.45))  # cheeks
    pic.fill(ellipse(C, head_y + 9, 5.5, 4), INK)  # the nose
    smile = ring(C, head_y + 12, 9, 2.6) & below(head_y + 15)
    pic.fill(smile, dark)
    pic.fill(ellipse(C - 17, head_y - 24, 12, 6), rgb("#FFFFFF", 0.35))
    return pic


def app_icon(size):
    """The game's icon for a phone's home screen: the yellow animal on a dark rounded square,
    `size` pixels a side."""
    pic = Picture(LOOK, LOOK, size / LOOK)
    pic.fill(rounded_box(C, C, LOOK, LOOK, LOOK * 0.2), rgb("#10131C"))
    return animal(COLOURS["yellow"], pic)


def football(colour):
    pic = Picture(LOOK, LOOK, 1)
    body = circle(C, C, BALL)
    pic.fill(body, sphere_light(C, C, BALL, lighter(rgb("#F4F4F4"), 0.2)))
    seam = darker(rgb("#9A9A9A"), 0.1)
    patches = [regular(C, C, 14, 5)]
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        vx, vy = C + 14 * math.cos(a), C + 14 * math.sin(a)
        px, py = C + 40 * math.cos(a + math.pi / 5), C + 40 * math.sin(a + math.pi / 5)
        pic.fill(capsule(vx, vy, C + 30 * math.cos(a), C + 30 * math.sin(a), 1.2) & body, seam)
        patches.append(regular(px, py, 14, 5, turn=a + math.pi / 5 + math.pi))
    for patch in patches:
        pic.fill(patch & body, sphere_light(C, C, BALL, colour))
    ball_shine(pic, C, C, BALL)
    return pic


def starball(colour):
    """A ball in the colour with a white five-pointed star on its face."""
    pic = Picture(LOOK, LOOK, 1)
    body = circle(C, C, BALL)
    pic.fill(body, sphere_light(C, C, BALL, colour))
    pic.fill(regular(C, C, 34, 5, inner=14) & body, WHITE)
    ball_shine(pic, C, C, BALL)
    return pic


# The pool balls' own numbers for these colours: 1 yellow, 2 blue, 3 red, 6 green.
POOL_NUMBER = {"yellow": "1", "blue": "2", "red": "3", "green": "6"}
# Seven-segment digits: segments a (top) to g (middle), as in a clock display.
DIGIT_SEGMENTS = {"1": "bc", "2": "abged", "3": "abgcd", "6": "afgedc"}


def number_shape(text, cx, cy, height, stroke):
    hx, hy = height * 0.275, height / 2
    ends = {
        "a": ((-hx, -hy), (hx, -hy)),
        "b": ((hx, -hy), (hx, 0)),
        "c": ((hx, 0), (hx, hy)),
        "d": ((-hx, hy), (hx, hy)),
        "e": ((-hx, 0), (-hx, hy)),
        "f": ((-hx, -hy), (-hx, 0)),
        "g": ((-hx, 0), (hx, 0)),
    }
    shape = None
    for segment in DIGIT_SEGMENTS[text]:
        (ax, ay), (bx, by) = ends[segment]
        if text == "1":  # a one stands in the middle
            ax, bx = 0, 0
        part = capsule(cx + ax, cy + ay, cx + bx, cy + by, stroke / 2)
        shape = part if shape is None else shape | part
    return shape


def poolball(colour, name):
    pic = Picture(LOOK, LOOK, 1)
    body = circle(C, C, BALL)
    pic.fill(body, sphere_light(C, C, BALL, rgb("#F7F5EE")))
    band = rounded_box(C, C, 2 * BALL + 4, BALL * 1.15, 0)
    pic.fill(body & band, sphere_light(C, C, BALL, colour))
    pic.fill(circle(C, C, 18), rgb("#FBFAF5"))
    pic.fill(number_shape(POOL_NUMBER[name], C, C, 18, 4.2), INK)
    ball_shine(pic, C, C, BALL)
    return pic


def pipe():
    """The catching pipe, its mouth up: 1.5 by 0.9 units, around its 1.2 by 0.6 trigger."""
    pic = Picture(150, 90, 1)
    green, rim = rgb("#3CB55A"), rgb("#2E9A49")

    def tube(x0, x1, base):
        lit, dim = lighter(base, 0.45), darker(base, 0.3)
        return lambda x, y: mix(lit, dim, abs((x - (x0 + 0.3 * (x1 - x0))) / (x1 - x0)) * 1.4)

    pic.fill(rounded_box(75, 60, 120, 60, 6), tube(15, 135, green))
    pic.fill(rounded_box(75, 34, 120, 6, 2), rgb("#000000", 0.22))  # under the lip
    pic.fill(rounded_box(75, 18, 146, 32, 9), tube(2, 148, rim))
    pic.fill(rounded_box(75, 11, 126, 9, 4.5), darker(rgb("#1E6B33"), 0.2))  # the opening
    pic.fill(rounded_box(36, 60, 8, 44, 4), rgb("#FFFFFF", 0.35))
    return pic


def bomb():
    pic = Picture(LOOK, LOOK, 1)
    r = 40
    pic.fill(circle(C, C, r), sphere_light(C, C, r, rgb("#34343E")))
    pic.fill(ellipse(C - 14, C - 16, 11, 7), rgb("#FFFFFF", 0.35))
    pic.fill(ring(C, C, r - 1.5, 3), rgb("#000000", 0.3))
    cap = polygon([(C + 17, C - 43), (C + 31, C - 33), (C + 24, C - 24), (C + 10, C - 34)])
    pic.fill(cap, rgb("#6A6A75"))
    pic.fill(capsule(C + 24, C - 40, C + 31, C - 48, 2.2), rgb("#8B5A2B"))  # the fuse
    pic.fill(regular(C + 34, C - 50, 10, 6, inner=4), rgb("#FFB02E"))
    pic.fill(circle(C + 34, C - 50, 3.5), rgb("#FFF2A8"))
    return pic


def heart():
    """A life of the arcade, white with a soft bevel: tinted red by the scene."""
    c = ICON / 2
    shape = circle(c - 12, c - 6, 15) | circle(c + 12, c - 6, 15) | polygon(
        [(c - 26.5, c - 1), (c + 26.5, c - 1), (c, c + 26)])
    pic = Picture(ICON, ICON, 2)
    pic.fill(shape, vertical(WHITE, 4, rgb("#D0D0D0"), 60))
    pic.fill(circle(c - 13, c - 9, 5), rgb("#FFFFFF", 0.7))
    return pic


def spawn_pad():
    pic = Picture(96, 96, 1)
    pic.fill(ring(48, 48, 40, 10), WHITE)
    pic.fill(circle(48, 48, 14), rgb("#FFFFFF", 0.6))
    return pic


# ---- coins and the UI: drawn twice as fine as the world, for the 1080 x 1920 canvas ----


def coin(size=64, scale=2):
    pic = Picture(size, size, scale)
    c, r = size / 2, size / 2 - 2
    gold, edge = rgb("#F7C331"), rgb("#C98A12")
    pic.fill(circle(c, c + 1.5, r), edge)
    pic.fill(circle(c, c, r - 1), sphere_light(c, c, r, gold))
    pic.fill(ring(c, c, r * 0.74, 2.2), darker(gold, 0.25))
    pic.fill(regular(c, c + 0.5, r * 0.46, 5, inner=r * 0.2), lighter(gold, 0.45))
    pic.fill(ellipse(c - r * 0.35, c - r * 0.5, r * 0.28, r * 0.14), rgb("#FFFFFF", 0.6))
    return pic


def panel(width, height, radius, scale=2):
    """A white rounded card, a shade darker at the bottom; the scene tints it."""
    pic = Picture(width, height, scale)
    pic.fill(rounded_box(width / 2, height / 2 + 1.5, width - 2, height - 3, radius), SHADOW)
    face = rounded_box(width / 2, height / 2 - 0.5, width - 2, height - 3, radius)
    pic.fill(face, vertical(WHITE, 0, rgb("#E6E6E6"), height))
    return pic


def button(width, height, radius, scale=2):
    """A white button with a darker rim underneath and a shine on top; the scene tints it."""
    pic = Picture(width, height, scale)
    rim = 6
    pic.fill(rounded_box(width / 2, height / 2, width, height, radius), rgb("#BDBDBD"))
    face = rounded_box(width / 2, (height - rim) / 2, width - 2, height - rim - 1, radius - 1)
    pic.fill(face, vertical(WHITE, 0, rgb("#EDEDED"), height - rim))
    shine = rounded_box(width / 2, height * 0.2, width - 3 * radius, height * 0.14, height * 0.07)
    pic.fill(shine, rgb("#FFFFFF", 0.8))
    return pic


ICON = 64  # icons are 128 pixels: drawn on 64 units, at scale 2


def icon(*shapes):
    pic = Picture(ICON, ICON, 2)
    for shape in shapes:
        pic.fill(shape, WHITE)
    return pic


def arrow(direction):
    """An arrow pointing left (-1) or right (+1)."""
    d = direction
    c = ICON / 2
    head = polygon([(c + d * 22, c), (c - d * 2, c - 22), (c - d * 2, c + 22)])
    shaft = rounded_box(c - d * 10, c, 26, 14, 3)
    return icon(head | shaft)


def home():
    c = ICON / 2
    roof = polygon([(c, 8), (c + 27, 32), (c - 27, 32)])
    house = rounded_box(c, 40, 36, 30, 3)
    door = rounded_box(c, 47, 10, 16, 2)
    return icon((roof | house) - door, rounded_box(c + 13, 18, 6, 12, 1))


def back():
    """A return arrow: along the top to the left, from a turn on the right."""
    c = ICON / 2
    right_half = Shape(lambda x, y: c + 4 - x, (c + 4, 0, ICON, ICON))
    turn = ring(c + 4, c + 4, 14, 8) & right_half
    top = rounded_box(c - 2, c - 10, 12, 8, 0)
    bottom = rounded_box(c - 4, c + 18, 16, 8, 0)
    head = polygon([(c - 24, c - 10), (c - 6, c - 24), (c - 6, c + 4)])
    return icon(turn | top | bottom | head)


def tap():
    """A hand tapping: the index finger up, and two rings where it touches."""
    c = ICON / 2
    finger = capsule(c - 2, 18, c - 2, 38, 6)
    palm = rounded_box(c + 5, 45, 30, 24, 9)
    knuckles = capsule(c + 6, 33, c + 6, 40, 5) | capsule(c + 15, 35, c + 15, 42, 5)
    thumb = capsule(c - 12, 38, c - 6, 48, 5)
    waves = (ring(c - 2, 14, 13, 3) - circle(c - 2, 26, 15)) & above(14)
    return icon(finger | palm | knuckles | thumb, waves)


def check():
    c = ICON / 2
    return icon(capsule(c - 18, c + 1, c - 5, c + 14, 5) | capsule(c - 5, c + 14, c + 20, c - 14, 5))


def star():
    """A star for the sign-in days, white with a soft bevel: tinted gold or grey."""
    c = ICON / 2
    pic = Picture(ICON, ICON, 2)
    outer = regular(c, c + 2, 29, 5, inner=12.5)
    pic.fill(outer, vertical(WHITE, 4, rgb("#D0D0D0"), 60))
    pic.fill(regular(c, c + 2, 17, 5, inner=7.5), rgb("#FFFFFF", 0.7))
    return pic


def pause():
    c = ICON / 2
    return icon(rounded_box(c - 10, c, 12, 40, 3), rounded_box(c + 10, c, 12, 40, 3))


def play():
    c = ICON / 2
    return icon(polygon([(c - 14, c - 22), (c + 22, c), (c - 14, c + 22)]))


def crossed(shape):
    """A shape struck through from top left to bottom right: switched off."""
    c = ICON / 2
    bar = capsule(c - 24, c - 24, c + 24, c + 24, 4)
    return icon(shape - capsule(c - 24, c - 24, c + 24, c + 24, 9), bar)


def speaker(waves=True):
    """A loudspeaker, with the sound coming out of it when it is on."""
    c = ICON / 2
    box = rounded_box(c - 16, c, 12, 18, 2)
    cone = polygon([(c - 12, c - 9), (c + 4, c - 22), (c + 4, c + 22), (c - 12, c + 9)])
    right = Shape(lambda x, y: c + 8 - x, (c + 8, 0, ICON, ICON))
    sound = (ring(c + 4, c, 12, 4) | ring(c + 4, c, 22, 4)) & right
    return (box | cone | sound) if waves else (box | cone)


def note():
    """A pair of quavers joined by their beam."""
    c = ICON / 2
    heads = ellipse(c - 12, c + 16, 8, 6) | ellipse(c + 14, c + 12, 8, 6)
    stems = rounded_box(c - 6, c - 2, 4, 36, 1) | rounded_box(c + 20, c - 6, 4, 36, 1)
    beam = polygon([(c - 8, c - 20), (c + 22, c - 26), (c + 22, c - 18), (c - 8, c - 12)])
    return heads | stems | beam


def gear():
    """A cog for the settings: eight teeth round a ring."""
    c = ICON / 2
    teeth = regular(c, c, 28, 8, inner=22) | circle(c, c, 23)
    return icon(teeth - circle(c, c, 10))


ICONS = {
    "gear": gear,
    "music_on": lambda: icon(note()),
    "music_off": lambda: crossed(note()),
    "sound_on": lambda: icon(speaker()),
    "sound_off": lambda: crossed(speaker(waves=False)),
    "pause": pause,
    "play": play,
    "home": home,
    "back": back,
    "arrow_left": lambda: arrow(-1),
    "arrow_right": lambda: arrow(1),
    "check": check,
    "star": star,
    "tap": tap,
    "coin": coin,
}


def sprites():
    """Every sprite, by its path under the output folder."""
    out = {}
    for name, colour in COLOURS.items():
        out[f"sprites/arcade/animal_{name}.png"] = lambda c=colour: animal(c)
        out[f"sprites/arcade/football_{name}.png"] = lambda c=colour: football(c)
        out[f"sprites/arcade/starball_{name}.png"] = lambda c=colour: starball(c)
        out[f"sprites/arcade/poolball_{name}.png"] = lambda c=colour, n=name: poolball(c, n)
    out["sprites/arcade/pipe.png"] = pipe
    out["sprites/arcade/bomb.png"] = bomb
    out["sprites/arcade/spawn.png"] = spawn_pad
    out["sprites/arcade/heart.png"] = heart
    out["sprites/coins/coin.png"] = lambda: coin(56, 2)
    out["sprites/ui/panel.png"] = lambda: panel(256, 256, 20)
    out["sprites/ui/panel_wide.png"] = lambda: panel(320, 80, 20)
    out["sprites/ui/button.png"] = lambda: button(210, 70, 22)
    for name, draw in ICONS.items():
        out[f"sprites/ui/icon_{name}.png"] = draw
    for size in (192, 512):  # the browser build's home-screen icons, not the game's
        out[f"sprites/app/icon_{size}.png"] = lambda s=size: app_icon(s)
    return out


def draw_one(job):
    path, folder, stored = job
    level = 0 if stored and not path.startswith("sprites/app/") else 9
    sprites()[path]().save(os.path.join(folder, path), level)


def main(argv):
    if len(argv) not in (2, 3) or argv[2:] not in ([], ["--stored"]):
        sys.exit("usage: make_sprites.py OUTDIR [--stored]")
    jobs = [(path, argv[1], argv[2:] == ["--stored"]) for path in sprites()]
    # Each sprite is drawn on its own, so a few processes share the work; the bytes are the same.
    with concurrent.futures.ProcessPoolExecutor(min(4, os.cpu_count() or 1)) as pool:
        list(pool.map(draw_one, jobs))


if __name__ == "__main__":
    main(sys.argv)
