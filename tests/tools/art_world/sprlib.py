"""Small toolkit for drawing our pixel art and writing it as .spr text.

A Canvas is a grid of palette characters ('.' = transparent) plus a map from
character to colour.  Generators draw by computing a value per pixel and
picking a colour from a ramp (a short list of characters from dark to
bright), so the pictures keep proper pixel-art shading bands instead of
thousands of colours.  `write_spr` turns canvases into the text format the
game reads (see resources/sprites/*.spr).
"""
import math
import random

# Characters a picture may use for colours.  '.' stays transparent; '#'
# and blanks never appear in a row.
SAFE_CHARS = ("abcdefghijklmnopqrstuvwxyz"
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
              "0123456789"
              "+-*=~^:;,!?@$%&<>/|()[]{}_'`\"")

BAYER4 = [[0, 8, 2, 10],
          [12, 4, 14, 6],
          [3, 11, 1, 9],
          [15, 7, 13, 5]]


def bayer(x, y):
    """Ordered-dither threshold in [0, 1) for pixel (x, y)."""
    return (BAYER4[y & 3][x & 3] + 0.5) / 16.0


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, v):
    t = clamp((v - e0) / (e1 - e0)) if e1 != e0 else (1.0 if v >= e1 else 0.0)
    return t * t * (3 - 2 * t)


def hexrgba(h):
    h = h.strip().lstrip('#')
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    a = int(h[6:8], 16) if len(h) == 8 else 255
    return (r, g, b, a)


def rgbahex(c):
    r, g, b, a = (int(round(clamp(v, 0, 255))) for v in c)
    if a >= 255:
        return "%02x%02x%02x" % (r, g, b)
    return "%02x%02x%02x%02x" % (r, g, b, a)


def mix(c0, c1, t):
    """Mix two colours given as hex strings or tuples; returns a hex string."""
    a = hexrgba(c0) if isinstance(c0, str) else c0
    b = hexrgba(c1) if isinstance(c1, str) else c1
    return rgbahex(tuple(a[i] + (b[i] - a[i]) * t for i in range(4)))


def with_alpha(c, alpha):
    r, g, b, _ = hexrgba(c)
    return rgbahex((r, g, b, alpha * 255 if alpha <= 1 else alpha))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]
        self.colors = {}           # char -> hex colour
        self._by_hex = {}          # hex colour -> char
        self._free = list(SAFE_CHARS)

    # colours -------------------------------------------------------------
    def color(self, hexcol, char=None):
        """Registers a colour and returns its character."""
        hexcol = rgbahex(hexrgba(hexcol))
        if hexcol in self._by_hex:
            return self._by_hex[hexcol]
        if char is None or char in self.colors:
            char = next(c for c in self._free if c not in self.colors)
        if char in self._free:
            self._free.remove(char)
        self.colors[char] = hexcol
        self._by_hex[hexcol] = char
        return char

    def ramp(self, hexcols, chars=None):
        """Registers a list of colours (dark to bright); returns their characters."""
        chars = chars or [None] * len(hexcols)
        return [self.color(c, ch) for c, ch in zip(hexcols, chars)]

    # pixels --------------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def set(self, x, y, ch):
        if ch is not None and self.inside(x, y):
            self.px[y][x] = ch

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else '.'

    def fill(self, fn):
        """fn(x, y) -> char or None for every pixel (None keeps the pixel)."""
        for y in range(self.h):
            for x in range(self.w):
                ch = fn(x, y)
                if ch is not None:
                    self.px[y][x] = ch

    def rect(self, x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, ch)

    def blit(self, rows, x0, y0, mapping):
        """Paints a small bitmap given as strings; mapping: bitmap char -> canvas char."""
        for j, row in enumerate(rows):
            for i, c in enumerate(row):
                if c in mapping and mapping[c] is not None:
                    self.set(x0 + i, y0 + j, mapping[c])

    def outline(self, ch, diagonal=False, only_on='.'):
        """Adds a 1-pixel outline of `ch` around every opaque pixel."""
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] != only_on:
                    continue
                nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
                if diagonal:
                    nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
                if any(self.get(x + dx, y + dy) not in ('.', ch) for dx, dy in nb):
                    marks.append((x, y))
        for x, y in marks:
            self.px[y][x] = ch

    def opaque(self, x, y):
        return self.get(x, y) != '.'

    def flip_h(self):
        for row in self.px:
            row.reverse()
        return self

    # output --------------------------------------------------------------
    def used_chars(self):
        seen = []
        for row in self.px:
            for c in row:
                if c != '.' and c not in seen:
                    seen.append(c)
        return seen

    def rows(self):
        return [''.join(r) for r in self.px]


def pick(ramp, v, x=None, y=None, dither=False):
    """Character of `ramp` for a value v in [0, 1] (optionally dithered)."""
    n = len(ramp)
    f = clamp(v) * (n - 1)
    if dither and x is not None:
        i = int(math.floor(f + bayer(x, y)))
    else:
        i = int(math.floor(f + 0.5))
    return ramp[max(0, min(n - 1, i))]


class ValueNoise:
    """Smooth 2D value noise; period px/py (in lattice cells) makes it tile."""

    def __init__(self, seed, period_x=64, period_y=64):
        rnd = random.Random(seed)
        self.px, self.py = period_x, period_y
        self.grid = [[rnd.random() for _ in range(period_x)] for _ in range(period_y)]

    def _at(self, i, j):
        return self.grid[j % self.py][i % self.px]

    def __call__(self, x, y):
        i, j = math.floor(x), math.floor(y)
        fx, fy = x - i, y - j
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self._at(i, j) + (self._at(i + 1, j) - self._at(i, j)) * sx
        b = self._at(i, j + 1) + (self._at(i + 1, j + 1) - self._at(i, j + 1)) * sx
        return a + (b - a) * sy

    def fbm(self, x, y, octaves=4, lacunarity=2.0, gain=0.5):
        total, amp, norm, f = 0.0, 1.0, 0.0, 1.0
        for o in range(octaves):
            total += amp * self(x * f + o * 17.3, y * f + o * 9.1)
            norm += amp
            amp *= gain
            f *= lacunarity
        return total / norm


def write_spr(path, header, palettes, sprites):
    """Writes a sprite file.

    header: comment lines (without '#').
    palettes: list of (name, {char: hex}) shared by the sprites below.
    sprites: list of (name, canvas, ppu, palette_name or None, comment or None).
    Colours a picture needs that its palette lacks are written in its block.
    """
    out = []
    for line in header:
        out.append(("# " + line).rstrip())
    out.append("")
    pal_maps = {}
    for name, cmap in palettes:
        pal_maps[name] = cmap
        out.append("palette %s" % name)
        for ch, col in cmap.items():
            out.append("%s %s" % (ch, col))
        out.append("end")
        out.append("")
    for name, cv, ppu, pal, comment in sprites:
        base = pal_maps.get(pal, {})
        rows = cv.rows()
        width = len(rows[0])
        assert all(len(r) == width for r in rows), name
        assert all(r != "end" for r in rows), name
        used = cv.used_chars()
        if comment:
            out.append("# " + comment)
        head = "sprite %s" % name
        if ppu != 16:
            head += " ppu=%g" % ppu
        if pal:
            head += " palette=%s" % pal
        out.append(head)
        for ch in used:
            col = cv.colors[ch]
            if base.get(ch) != col:
                out.append("%s %s" % (ch, col))
        out.extend(rows)
        out.append("end")
        out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out).rstrip() + "\n")


def text_bitmap(font, text, spacing=1):
    """Lays out a string from a dict char -> list of rows (same height)."""
    glyphs = [font[c] for c in text]
    h = len(glyphs[0])
    rows = [''] * h
    for k, g in enumerate(glyphs):
        for j in range(h):
            rows[j] += g[j] + ('.' * spacing if k < len(glyphs) - 1 else '')
    return rows


def shade_ramp(base, steps, dark="05060f", light=None, gamma=1.0):
    """`steps` colours from near-black through `base` (middle) to `light`."""
    light = light or mix(base, "ffffff", 0.55)
    out = []
    for i in range(steps):
        t = (i / (steps - 1)) ** gamma
        out.append(mix(dark, base, t / 0.6) if t <= 0.6 else mix(base, light, (t - 0.6) / 0.4))
    return out


class Quantizer:
    """Maps free colours to the nearest of a fixed list (a planet's palette)."""

    def __init__(self, cv, hexcols):
        self.cv = cv
        self.cols = [hexrgba(h) for h in hexcols]
        self.chars = cv.ramp(hexcols)

    def __call__(self, rgb, x=None, y=None, spread=0.0):
        r, g, b = rgb[:3]
        if spread and x is not None:
            d = (bayer(x, y) - 0.5) * spread
            r, g, b = r + d, g + d, b + d
        best, bi = None, 0
        for i, c in enumerate(self.cols):
            dd = (c[0] - r) ** 2 * 0.3 + (c[1] - g) ** 2 * 0.59 + (c[2] - b) ** 2 * 0.11
            if best is None or dd < best:
                best, bi = dd, i
        return self.chars[bi]
