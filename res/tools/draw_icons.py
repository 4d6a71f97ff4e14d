#!/usr/bin/env python3
"""Draws the program's tool and dialog pictures as GIF files (our own simple drawings).

Each picture is described on a 20-unit grid by a few shapes, drawn at 1x (20 x 20) and 2x
(40 x 40, named *@2x.gif) with 4 x 4 supersampling. GIF keeps one transparent colour, so a
pixel is painted when a shape covers at least half of it. Run from anywhere:
    python3 res/tools/draw_icons.py
"""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

PALETTE = {
    "k": (32, 32, 32), "g": (128, 128, 128), "l": (200, 200, 200), "w": (255, 255, 255),
    "b": (30, 80, 200), "r": (200, 40, 40), "n": (20, 140, 40), "y": (240, 190, 40),
    "o": (230, 120, 20), "p": (130, 60, 170), "c": (40, 160, 190), "d": (0, 0, 130),
}
KEYS = list(PALETTE)

# 5 x 7 glyphs for the few letters the pictures use.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "f": ["00110", "01001", "01000", "11100", "01000", "01000", "01000"],
    "x": ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    "[": ["01110", "01000", "01000", "01000", "01000", "01000", "01110"],
    "]": ["01110", "00010", "00010", "00010", "00010", "00010", "01110"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "w": ["00000", "00000", "10001", "10001", "10101", "10101", "01010"],
}


class Canvas:
    def __init__(self, size, scale):
        self.size, self.scale, self.ss = size, scale, 4
        n = size * scale * self.ss
        self.n = n
        self.px = [[None] * n for _ in range(n)]

    def _fill(self, inside, colour):
        f = self.scale * self.ss
        for y in range(self.n):
            for x in range(self.n):
                if inside((x + 0.5) / f, (y + 0.5) / f):
                    self.px[y][x] = colour

    # Shapes in units of the 20-grid.
    def rect(self, x0, y0, x1, y1, c):
        self._fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, c)

    def frame(self, x0, y0, x1, y1, c, t=1.0):
        self._fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1 and
                   (x < x0 + t or x > x1 - t or y < y0 + t or y > y1 - t), c)

    def disc(self, cx, cy, r, c):
        self._fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def ring(self, cx, cy, r, c, t=1.2):
        self._fill(lambda x, y: (r - t) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def line(self, x0, y0, x1, y1, c, t=1.3):
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            u = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            return (x - x0 - u * dx) ** 2 + (y - y0 - u * dy) ** 2 <= (t / 2) ** 2
        self._fill(inside, c)

    def poly(self, pts, c):
        def inside(x, y):
            hit = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self._fill(inside, c)

    def path(self, pts, c, t=1.3):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], c, t)

    def curve(self, fn, x0, x1, c, t=1.3):
        pts = [(x, fn(x)) for x in [x0 + (x1 - x0) * i / 24 for i in range(25)]]
        self.path(pts, c, t)

    def text(self, s, x, y, c, h=7.0, slant=0.0):
        w = h / 7.0
        for k, ch in enumerate(s):
            rows = FONT[ch]
            for r, row in enumerate(rows):
                for col, bit in enumerate(row):
                    if bit == "1":
                        off = slant * (6 - r) * w
                        xx = x + k * 6 * w + col * w + off
                        yy = y + r * w
                        self.rect(xx, yy, xx + w, yy + w, c)

    def arrow(self, x0, y0, x1, y1, c, t=1.3, head=3.0):
        self.line(x0, y0, x1, y1, c, t)
        a = math.atan2(y1 - y0, x1 - x0)
        for s in (-1, 1):
            self.line(x1, y1, x1 - head * math.cos(a + s * 0.5), y1 - head * math.sin(a + s * 0.5), c, t)

    def pixels(self):
        m = self.size * self.scale
        out = []
        for Y in range(m):
            row = []
            for X in range(m):
                counts = {}
                for sy in range(self.ss):
                    for sx in range(self.ss):
                        v = self.px[Y * self.ss + sy][X * self.ss + sx]
                        counts[v] = counts.get(v, 0) + 1
                best = max(counts.items(), key=lambda kv: (kv[0] is not None, kv[1]))
                painted = sum(v for k, v in counts.items() if k is not None)
                if painted * 2 < self.ss * self.ss:
                    row.append(None)
                else:
                    row.append(max(((k, v) for k, v in counts.items() if k is not None),
                                   key=lambda kv: kv[1])[0])
            out.append(row)
        return out


def write_gif(path, rows):
    h, w = len(rows), len(rows[0])
    palette = [PALETTE[k] for k in KEYS] + [(255, 0, 255)]
    transparent = len(KEYS)
    while len(palette) < 256:
        palette.append((0, 0, 0))
    idx = [transparent if p is None else KEYS.index(p) for row in rows for p in row]
    # LZW with 9-bit codes only: a clear code before the table would need a tenth bit.
    codes, clear, end = [], 256, 257
    for i, v in enumerate(idx):
        if i % 250 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    for r, g, b in palette:
        out += bytes((r, g, b))
    out += bytes((0x21, 0xF9, 4, 1, 0, 0, transparent, 0))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0)
    out += bytes((8,))
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes((len(chunk),)) + chunk
    out += b"\x00\x3b"
    with open(path, "wb") as f:
        f.write(out)


def page(c, x0=4, x1=15):
    c.poly([(x0, 2), (x1 - 3, 2), (x1, 5), (x1, 18), (x0, 18)], "w")
    c.path([(x0, 2), (x1 - 3, 2), (x1, 5), (x1, 18), (x0, 18), (x0, 2)], "k", 1.0)
    c.path([(x1 - 3, 2), (x1 - 3, 5), (x1, 5)], "k", 1.0)


def axes(c, col="k"):
    c.line(3, 17, 18, 17, col, 1.0)
    c.line(3, 2, 3, 17, col, 1.0)


def diagram(c, x0=2, y0=3, x1=18, y1=17):
    c.rect(x0, y0, x1, y1, "w")
    c.frame(x0, y0, x1, y1, "k", 1.0)


def wave(x, base=10.0, amp=4.0):
    return base - amp * math.sin((x - 3) / 2.2)


def magnifier(c, cx=8, cy=8, r=5):
    c.disc(cx, cy, r, "w")
    c.ring(cx, cy, r, "k", 1.4)
    c.line(cx + r * 0.7, cy + r * 0.7, 18, 18, "k", 2.4)


DRAW = {}


def icon(name):
    def register(fn):
        DRAW[name] = fn
        return fn
    return register


@icon("new")
def _(c): page(c); c.disc(15, 15, 3, "y")
@icon("open")
def _(c):
    c.poly([(1, 5), (7, 5), (8, 7), (17, 7), (17, 17), (1, 17)], "y")
    c.poly([(4, 10), (19, 10), (17, 17), (1, 17)], "o")
    c.path([(1, 5), (7, 5), (8, 7), (17, 7), (17, 17), (1, 17), (1, 5)], "k", 1.0)
@icon("save")
def _(c):
    c.rect(2, 2, 18, 18, "b"); c.rect(5, 2, 15, 8, "w"); c.rect(6, 12, 14, 18, "l")
    c.rect(11, 3, 13, 7, "k"); c.frame(2, 2, 18, 18, "k", 1.0)
@icon("print")
def _(c):
    c.rect(5, 2, 15, 8, "w"); c.frame(5, 2, 15, 8, "k", 1.0)
    c.rect(2, 8, 18, 15, "g"); c.frame(2, 8, 18, 15, "k", 1.0)
    c.rect(5, 13, 15, 18, "w"); c.frame(5, 13, 15, 18, "k", 1.0); c.disc(15.5, 10.5, 1, "n")
@icon("setup")
def _(c):
    page(c, 2, 13)
    for k in range(8):
        a = k * math.pi / 4
        c.line(14 + 3 * math.cos(a), 14 + 3 * math.sin(a), 14 + 5.2 * math.cos(a), 14 + 5.2 * math.sin(a), "g", 1.8)
    c.disc(14, 14, 3.6, "g"); c.disc(14, 14, 1.5, "w")
@icon("preview")
def _(c):
    page(c, 2, 14)
    for y in (6, 9, 12):
        c.line(4, y, 11, y, "g", 0.8)
    c.disc(13, 12, 3.6, "w"); c.ring(13, 12, 3.6, "k", 1.2); c.line(15.5, 14.5, 19, 18, "k", 2.2)
@icon("cut")
def _(c):
    c.line(6, 2, 13, 13, "g", 1.6); c.line(14, 2, 7, 13, "g", 1.6)
    c.ring(6, 15, 3, "r", 1.4); c.ring(14, 15, 3, "r", 1.4)
@icon("copy")
def _(c):
    c.rect(2, 2, 12, 14, "w"); c.frame(2, 2, 12, 14, "k", 1.0)
    c.rect(8, 6, 18, 18, "w"); c.frame(8, 6, 18, 18, "k", 1.0)
    for y in (9, 12, 15):
        c.line(10, y, 16, y, "b", 0.8)
@icon("paste")
def _(c):
    c.rect(3, 3, 16, 18, "o"); c.frame(3, 3, 16, 18, "k", 1.0)
    c.rect(7, 1, 12, 5, "g"); c.rect(7, 8, 18, 19, "w"); c.frame(7, 8, 18, 19, "k", 1.0)
@icon("undo")
def _(c):
    c.path([(16, 15)] + [(10 + 6 * math.cos(a / 10), 10 - 6 * math.sin(a / 10)) for a in range(0, 32, 2)], "b", 2.0)
    c.poly([(1, 11), (8, 11), (4.5, 16)], "b")
@icon("redo")
def _(c):
    c.path([(4, 15)] + [(10 - 6 * math.cos(a / 10), 10 - 6 * math.sin(a / 10)) for a in range(0, 32, 2)], "b", 2.0)
    c.poly([(19, 11), (12, 11), (15.5, 16)], "b")
@icon("find")
def _(c): magnifier(c)
@icon("editfont")
def _(c): c.text("A", 1, 3, "k", 14); c.text("f", 12, 8, "b", 10)
@icon("fontbold")
def _(c):
    c.text("B", 4, 3, "k", 14); c.text("B", 5, 3, "k", 14)
@icon("italic")
def _(c): c.text("I", 4, 3, "k", 14, slant=0.35)
@icon("undrline")
def _(c): c.text("U", 5, 2, "k", 12); c.line(3, 17, 17, 17, "b", 1.5)
@icon("fheight")
def _(c):
    c.text("A", 1, 5, "k", 12)
    c.arrow(16, 10, 16, 2, "b", 1.2, 2.5); c.arrow(16, 10, 16, 18, "b", 1.2, 2.5)
@icon("labelentry")
def _(c): c.text("[", 0, 4, "k", 12); c.text("x", 6, 4, "b", 12); c.text("]", 11, 4, "k", 12)
@icon("macro")
def _(c): c.ring(10, 10, 8, "k", 1.2); c.poly([(7, 5), (16, 10), (7, 15)], "n")
@icon("help")
def _(c): c.disc(10, 10, 8.5, "b"); c.text("?", 6, 4.5, "w", 12)
@icon("funktion")
def _(c): c.text("f", 0, 5, "d", 10); c.text("(", 5, 5, "k", 10); c.text("x", 8.5, 5, "b", 10); c.text(")", 12, 5, "k", 10)
@icon("einzwert")
def _(c): c.text("x", 1, 4, "b", 8); c.text("=", 8, 4, "k", 8); c.rect(3, 13, 17, 18, "w"); c.frame(3, 13, 17, 18, "k", 1.0); c.line(5, 15.5, 12, 15.5, "n", 1.2)
@icon("solveinteract")
def _(c): c.text("x", 1, 2, "b", 8); c.text("=", 9, 2, "k", 8); c.arrow(4, 17, 15, 17, "r", 1.4, 3); c.poly([(12, 10), (18, 13), (14, 14)], "o")
@icon("umformen")
def _(c): c.text("=", 6, 2, "k", 8); c.arrow(3, 13, 17, 13, "r", 1.4, 3); c.arrow(17, 17, 3, 17, "b", 1.4, 3)
@icon("naeher")
def _(c):
    axes(c)
    for x, y in ((5, 13), (8, 12), (11, 8), (14, 7), (17, 3)):
        c.disc(x, y, 1.3, "r")
    c.curve(lambda x: 15 - (x - 3) * 0.8, 4, 18, "b", 1.0)
@icon("berechn")
def _(c): axes(c); c.curve(wave, 4, 18, "b"); c.line(14, 3, 14, 9, "n", 2); c.line(11, 6, 17, 6, "n", 2)
@icon("aktualis")
def _(c):
    axes(c); c.curve(wave, 4, 18, "b")
    c.path([(12 + 4 * math.cos(a / 5), 6 + 4 * math.sin(a / 5)) for a in range(0, 26, 2)], "n", 1.4)
@icon("aktualal")
def _(c):
    axes(c); c.curve(wave, 4, 18, "b"); c.curve(lambda x: wave(x, 12, 2.5), 4, 18, "r")
    c.path([(14 + 3.5 * math.cos(a / 5), 5 + 3.5 * math.sin(a / 5)) for a in range(0, 26, 2)], "n", 1.4)
@icon("darstell")
def _(c): diagram(c); c.line(4, 14, 16, 14, "g", 0.8); c.line(5, 5, 5, 15, "g", 0.8); c.curve(lambda x: 11 - 3 * math.sin(x / 2), 5, 16, "b", 1.2)
@icon("fourier")
def _(c):
    c.path([(2, 14), (2, 6), (10, 6), (10, 14), (18, 14), (18, 6)], "r", 1.2)
    c.curve(lambda x: 10 - 4.5 * math.sin((x - 2) * math.pi / 8), 2, 18, "b", 1.2)
@icon("diag2")
def _(c):
    diagram(c, 2, 2, 18, 9); diagram(c, 2, 11, 18, 18)
    c.curve(lambda x: 6 - 2 * math.sin(x / 2), 3, 17, "b", 1.0); c.curve(lambda x: 15 - 2 * math.cos(x / 2), 3, 17, "r", 1.0)
@icon("legoben")
def _(c): diagram(c); c.rect(4, 4, 16, 7, "y"); c.frame(4, 4, 16, 7, "k", 0.8); c.curve(lambda x: 13 - 2 * math.sin(x / 2), 4, 16, "b", 1.2)
@icon("autox")
def _(c): c.text("X", 6, 1, "k", 9); c.arrow(10, 14, 2, 14, "b", 1.4, 3); c.arrow(10, 14, 18, 14, "b", 1.4, 3)
@icon("autoy")
def _(c): c.text("Y", 1, 6, "k", 9); c.arrow(14, 10, 14, 2, "b", 1.4, 3); c.arrow(14, 10, 14, 18, "b", 1.4, 3)
@icon("increase")
def _(c):
    c.frame(6, 6, 14, 14, "g", 1.0)
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        c.arrow(10 + dx * 3, 10 + dy * 3, 10 + dx * 8, 10 + dy * 8, "n", 1.4, 3)
@icon("decrease")
def _(c):
    c.frame(6, 6, 14, 14, "g", 1.0)
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        c.arrow(10 + dx * 9, 10 + dy * 9, 10 + dx * 4, 10 + dy * 4, "r", 1.4, 3)
@icon("zoomin")
def _(c): magnifier(c); c.line(5, 8, 11, 8, "b", 1.6); c.line(8, 5, 8, 11, "b", 1.6)
@icon("postproc")
def _(c): c.text("P", 1, 1, "p", 9); axes(c); c.curve(lambda x: 14 - 0.04 * (x - 3) ** 2, 4, 18, "b")
@icon("marke")
def _(c): c.line(10, 1, 10, 19, "r", 1.2); c.line(1, 10, 19, 10, "r", 1.2); c.ring(10, 10, 4, "k", 1.2)
@icon("min")
def _(c): axes(c); c.curve(lambda x: 15 - 0.16 * (x - 11) ** 2, 4, 18, "b"); c.poly([(8, 8), (14, 8), (11, 12.5)], "r")
@icon("max")
def _(c): axes(c); c.curve(lambda x: 4 + 0.16 * (x - 11) ** 2, 4, 18, "b"); c.poly([(8, 11.5), (14, 11.5), (11, 7)], "r")
@icon("spitze")
def _(c): axes(c); c.curve(lambda x: 11 - 5 * math.sin((x - 3) / 2.5), 4, 18, "b"); c.line(14.5, 2, 14.5, 16, "r", 1.0); c.disc(14.5, 16.1 - 5.0, 1.6, "r")
@icon("links")
def _(c): c.line(3, 3, 3, 17, "k", 1.8); c.arrow(17, 10, 5, 10, "r", 1.8, 4)
@icon("rechts")
def _(c): c.line(17, 3, 17, 17, "k", 1.8); c.arrow(3, 10, 15, 10, "r", 1.8, 4)
@icon("graphopt")
def _(c):
    axes(c); c.curve(wave, 4, 18, "b", 1.3)
    c.poly([(12, 17), (19, 7), (20, 9), (13.5, 18)], "o"); c.poly([(12, 17), (13.5, 18), (11, 19)], "k")
@icon("sm_help_panel")
def _(c): c.disc(10, 10, 8.5, "b"); c.text("?", 6, 4.5, "w", 12)
@icon("sm_close_panel")
def _(c): c.line(4, 4, 16, 16, "k", 2.6); c.line(16, 4, 4, 16, "k", 2.6)


def about_picture(c):
    c.disc(10, 10, 9.5, "w"); c.ring(10, 10, 9.5, "d", 1.0)
    c.line(3, 13, 17, 13, "g", 0.6); c.line(5, 3, 5, 17, "g", 0.6)
    c.curve(lambda x: 10 - 5 * math.sin((x - 3) / 2) * math.exp(-(x - 3) / 14), 3, 17, "b", 1.2)
    c.text("Q", 11, 2, "n", 5)


def toolkit_picture(c):
    c.rect(1, 5, 9, 13, "r"); c.rect(7, 7, 15, 15, "b"); c.rect(11, 3, 19, 11, "y")
    c.text("w", 2, 15, "k", 4); c.text("x", 7, 15, "k", 4)


def main():
    for name, draw in DRAW.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            if name.startswith("sm_") and scale == 1:
                size, s = 12, 0.6
            else:
                size, s = 20, 1.0
            canvas = Canvas(size if scale == 1 else 20, scale)
            if name.startswith("sm_") and scale == 1:
                # The panels' small buttons: the same drawing at 12 x 12.
                canvas = Canvas(20, 1)
                draw(canvas)
                rows = canvas.pixels()
                rows = [[rows[int(y / 12 * 20)][int(x / 12 * 20)] for x in range(12)] for y in range(12)]
                write_gif(os.path.join(OUT, f"gif_{name}.gif"), rows)
                continue
            draw(canvas)
            write_gif(os.path.join(OUT, f"gif_{name}{suffix}.gif"), canvas.pixels())
    for name, draw, scale in (("qm5sm", about_picture, 2), ("wxwin", toolkit_picture, 2)):
        canvas = Canvas(20, scale)
        draw(canvas)
        write_gif(os.path.join(OUT, f"gif_{name}.gif"), canvas.pixels())
    for name, draw in (("app_qm", about_picture), ("doc_qm", lambda c: (page(c, 3, 17), c.curve(lambda x: 12 - 3 * math.sin(x / 1.5), 5, 15, "b", 1.2)))):
        canvas = Canvas(20, 2)
        draw(canvas)
        write_gif(os.path.join(OUT, f"{name}.gif"), canvas.pixels())


if __name__ == "__main__":
    main()
