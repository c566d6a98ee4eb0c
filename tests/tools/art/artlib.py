"""Little drawing kit for our ship art.

A Canvas holds one picture as a grid of colours. Parts are drawn as shapes
(polygons, ellipses, rectangles, lines), most of them mirrored about the
vertical centre line since our ships are symmetric. Each part is shaded on
its own: a height field is built from the distance to the part's edge, and a
light from the upper left picks a shade from the part's colour ramp (darkest
first, the last entry is the specular highlight). After the parts, an outline
is put around the whole silhouette and small details (lights, windows, panel
lines) are painted by hand.

write_spr() turns a list of pictures into the text of a .spr file: one
palette per ship, the ship's picture, and its hit-flash picture (same rows,
colours pushed towards white by overriding the palette).
"""
import math

LIGHT = (-0.55, -0.75, 0.9)
_l = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _l for c in LIGHT)


def hex_rgb(h):
    h = h.lstrip("#")
    a = int(h[6:8], 16) if len(h) == 8 else 255
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def rgb_hex(c):
    r, g, b = (max(0, min(255, int(round(v)))) for v in c[:3])
    a = int(round(c[3])) if len(c) > 3 else 255
    return "%02x%02x%02x" % (r, g, b) + ("" if a == 255 else "%02x" % a)


def mix(c1, c2, t):
    a, b = hex_rgb(c1), hex_rgb(c2)
    return rgb_hex(tuple(a[i] + (b[i] - a[i]) * t for i in range(4)))


def _inside_poly(px, py, pts):
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py):
            x = xi + (py - yi) * (xj - xi) / (yj - yi)
            if px < x:
                inside = not inside
        j = i
    return inside


class Canvas:
    def __init__(self, w, h, sym=True):
        self.w, self.h = w, h
        self.sym = sym
        self.px = [[None] * w for _ in range(h)]   # colour hex or None

    # ---- masks -------------------------------------------------------
    def _mask(self, test, mirror):
        m = [[False] * self.w for _ in range(self.h)]
        for y in range(self.h):
            for x in range(self.w):
                cx, cy = x + 0.5, y + 0.5
                if test(cx, cy) or (mirror and test(self.w - cx, cy)):
                    m[y][x] = True
        return m

    def poly_mask(self, pts, mirror=None):
        mirror = self.sym if mirror is None else mirror
        return self._mask(lambda x, y: _inside_poly(x, y, pts), mirror)

    def ellipse_mask(self, cx, cy, rx, ry, mirror=None):
        mirror = self.sym if mirror is None else mirror
        return self._mask(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                          mirror)

    def rect_mask(self, x0, y0, x1, y1, mirror=None):
        """Pixels x0..x1-1, y0..y1-1."""
        mirror = self.sym if mirror is None else mirror
        return self._mask(lambda x, y: x0 <= x < x1 and y0 <= y < y1, mirror)

    def capsule_mask(self, x0, y0, x1, y1, r, mirror=None):
        """A stroke of radius r from (x0, y0) to (x1, y1), round ends."""
        mirror = self.sym if mirror is None else mirror

        def test(x, y):
            dx, dy = x1 - x0, y1 - y0
            ll = dx * dx + dy * dy
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= r * r
        return self._mask(test, mirror)

    def ring_mask(self, cx, cy, r0, r1):
        return self._mask(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1,
                          False)

    @staticmethod
    def union(*masks):
        h, w = len(masks[0]), len(masks[0][0])
        return [[any(m[y][x] for m in masks) for x in range(w)] for y in range(h)]

    @staticmethod
    def minus(a, b):
        return [[a[y][x] and not b[y][x] for x in range(len(a[0]))] for y in range(len(a))]

    # ---- shading ------------------------------------------------------
    def _distance(self, m):
        """Chamfer distance from each inside pixel to the nearest outside one."""
        INF = 1e9
        h, w = self.h, self.w
        d = [[(INF if m[y][x] else 0.0) for x in range(w)] for y in range(h)]

        def get(x, y):
            if 0 <= x < w and 0 <= y < h:
                return d[y][x]
            return 0.0
        s2 = 1.414
        for y in range(h):
            for x in range(w):
                if d[y][x]:
                    d[y][x] = min(d[y][x], get(x - 1, y) + 1, get(x, y - 1) + 1,
                                  get(x - 1, y - 1) + s2, get(x + 1, y - 1) + s2)
        for y in range(h - 1, -1, -1):
            for x in range(w - 1, -1, -1):
                if d[y][x]:
                    d[y][x] = min(d[y][x], get(x + 1, y) + 1, get(x, y + 1) + 1,
                                  get(x + 1, y + 1) + s2, get(x - 1, y + 1) + s2)
        return d

    def shade(self, m, rmp, bevel=2.5, flat=0.0, bias=0.0, highlight=0.93, seam=False,
              light=None, only=None):
        """Paints mask m with colours of ramp rmp, shaded as a bevelled body.

        bevel: width of the rounded edge in pixels (big: dome, small: plate).
        bias: shifts all shades (+ lighter, - darker), in ramp steps.
        highlight: how well lit a pixel must be to get the highlight (last colour).
        seam: darken the edge where this part lies on an earlier part (True:
              darkest shade, a number: that shade).
        only: paint just these pixels of m (m is shaded as one body).
        """
        lx, ly, lz = light or LIGHT
        d = self._distance(m)
        hgt = [[0.0] * self.w for _ in range(self.h)]
        for y in range(self.h):
            for x in range(self.w):
                if m[y][x]:
                    t = min(d[y][x] - 0.5, bevel) / bevel
                    hgt[y][x] = math.sqrt(max(0.0, 1 - (1 - t) ** 2)) * bevel * (1 - flat)

        def H(x, y):
            if 0 <= x < self.w and 0 <= y < self.h and m[y][x]:
                return hgt[y][x]
            return -0.6

        n_diffuse = len(rmp) - 1
        for y in range(self.h):
            for x in range(self.w):
                if not m[y][x] or (only is not None and not only[y][x]):
                    continue
                gx = (H(x + 1, y) - H(x - 1, y)) / 2
                gy = (H(x, y + 1) - H(x, y - 1)) / 2
                nx, ny, nz = -gx, -gy, 1.0
                ln = math.sqrt(nx * nx + ny * ny + nz * nz)
                L = (nx * lx + ny * ly + nz * lz) / ln
                v = 0.12 + 0.95 * max(0.0, L)
                idx = int(math.floor(v * n_diffuse + bias - 0.55))
                idx = max(0, min(n_diffuse - 1, idx))
                if L >= highlight and bias >= 0:
                    idx = n_diffuse
                if seam is not False and d[y][x] < 1.5 and self._touches_old(m, x, y):
                    idx = 0 if seam is True else seam
                self.px[y][x] = rmp[idx]

    def _touches_old(self, m, x, y):
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            xx, yy = x + dx, y + dy
            if 0 <= xx < self.w and 0 <= yy < self.h and not m[yy][xx] and \
                    self.px[yy][xx] is not None:
                return True
        return False

    def fill(self, m, colour):
        for y in range(self.h):
            for x in range(self.w):
                if m[y][x]:
                    self.px[y][x] = colour

    def gradient_v(self, m, rmp, top=0.0, bottom=1.0):
        """Vertical ramp across the mask's rows: rmp[0] at the top."""
        ys = [y for y in range(self.h) if any(m[y])]
        if not ys:
            return
        y0, y1 = ys[0], ys[-1]
        for y in range(self.h):
            for x in range(self.w):
                if m[y][x]:
                    t = 0 if y1 == y0 else (y - y0) / (y1 - y0)
                    t = top + (bottom - top) * t
                    self.px[y][x] = rmp[max(0, min(len(rmp) - 1, int(t * len(rmp))))]

    # ---- hand painting -------------------------------------------------
    def set(self, x, y, colour, mirror=None):
        mirror = self.sym if mirror is None else mirror
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour
            if mirror:
                self.px[y][self.w - 1 - x] = colour

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def line(self, x0, y0, x1, y1, colour, mirror=None, only_on=True):
        """Bresenham line; with only_on it paints only over existing pixels."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            if not only_on or self.get(x0, y0) is not None:
                self.set(x0, y0, colour, mirror)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def stamp(self, x0, y0, rows, legend, mirror=None):
        """Paints hand-drawn rows; characters not in legend are skipped."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in legend:
                    self.set(x0 + i, y0 + j, legend[ch], mirror)

    def replace(self, old, new):
        for row in self.px:
            for i, c in enumerate(row):
                if c == old:
                    row[i] = new

    def recolour_mask(self, m, mapping):
        for y in range(self.h):
            for x in range(self.w):
                if m[y][x] and self.px[y][x] in mapping:
                    self.px[y][x] = mapping[self.px[y][x]]

    def outline(self, colour, diagonal=False, inner_colour=None):
        """Puts a line of colour around the silhouette (on empty pixels).

        With inner_colour, pixels that would poke out as single corners get
        the softer inner colour, so round shapes stay round.
        """
        add = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] is not None:
                    continue
                n4 = sum(1 for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                         if self._solid(x + dx, y + dy))
                n8 = sum(1 for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1))
                         if self._solid(x + dx, y + dy))
                if n4 or (diagonal and n8):
                    add.append((x, y))
        for x, y in add:
            self.px[y][x] = colour

    def _solid(self, x, y):
        c = self.get(x, y)
        return c is not None and hex_rgb(c)[3] == 255

    def glow(self, cx, cy, r, colour, alpha=110):
        """A soft see-through halo on empty pixels (engine flames, emitters)."""
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] is not None:
                    continue
                dd = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if dd <= r:
                    a = int(alpha * (1 - dd / (r + 0.5)))
                    if a > 8:
                        c = hex_rgb(colour)
                        self.px[y][x] = rgb_hex((c[0], c[1], c[2], a))

    def check_bounds(self, name, outline):
        """Warns when the body touches the picture's border (outline clipped)."""
        edge = [self.px[0], self.px[-1], [r[0] for r in self.px], [r[-1] for r in self.px]]
        for e in edge:
            if any(c is not None and c != outline and hex_rgb(c)[3] == 255 for c in e):
                print("note: %s touches its border" % name)
                return


def from_text(rows, parts, fixed=None, mirror=True, odd=False, outline=None, order=None):
    """A picture drawn as text: each character names a part or a fixed colour.

    rows: with mirror, the left half of each row (for odd widths the centre
          column is the half's last character and odd=True); else full rows.
    parts: char -> dict(ramp=..., bevel=..., bias=..., seam=..., highlight=...)
           each part is shaded as one body.
    fixed: char -> colour painted as is, after shading (lights, windows...).
    Parts are painted in the order of `order` (default: dict order).
    Returns the Canvas; the outline is added when outline is given.
    """
    fixed = fixed or {}
    if mirror:
        full = [r + (r[:-1][::-1] if odd else r[::-1]) for r in rows]
    else:
        full = list(rows)
    w = max(len(r) for r in full)
    full = [r.ljust(w, ".") for r in full]
    c = Canvas(w, len(full), sym=False)
    for ch in (order or list(parts)):
        part = dict(parts[ch])
        rmp = part.pop("ramp")
        under = part.pop("under", "")
        m = [[row[x] == ch for x in range(w)] for row in full]
        if under:
            # shade as if the listed neighbouring parts were one body with it
            big = [[row[x] == ch or row[x] in under for x in range(w)] for row in full]
            tmp = Canvas(w, len(full), sym=False)
            tmp.shade(big, rmp, **part)
            for y in range(len(full)):
                for x in range(w):
                    if m[y][x]:
                        c.px[y][x] = tmp.px[y][x]
        else:
            c.shade(m, rmp, **part)
    for y, row in enumerate(full):
        for x, ch in enumerate(row):
            if ch in fixed:
                c.px[y][x] = fixed[ch]
    if outline:
        c.outline(outline)
        for y, row in enumerate(full):
            for x, ch in enumerate(row):
                if ch in fixed:
                    c.px[y][x] = fixed[ch]
    return c


CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def hit_colour(c, outline):
    """The hit-flash colour of c: pale, nearly white; outline stays a little darker."""
    rgba = hex_rgb(c)
    if c == outline:
        base = mix(c, "ffffff", 0.3)
    else:
        lum = (0.3 * rgba[0] + 0.59 * rgba[1] + 0.11 * rgba[2]) / 255
        base = mix(c, "ffffff", 0.72 + 0.2 * lum)
    r, g, b, _ = hex_rgb(base)
    return rgb_hex((r, g, b, rgba[3]))


class Picture:
    def __init__(self, name, canvas, outline, ppu=16, note="", hit=True):
        self.name, self.canvas, self.outline, self.ppu, self.note = \
            name, canvas, outline, ppu, note
        self.hit = hit


def write_spr(path, header, pictures):
    out = []
    for line in header.strip().splitlines():
        out.append("# " + line if line else "#")
    out.append("")
    for pic in pictures:
        cv = pic.canvas
        cv.check_bounds(pic.name, pic.outline)
        chars = {}
        for row in cv.px:
            for c in row:
                if c is not None and c not in chars:
                    if len(chars) >= len(CHARS):
                        raise SystemExit("%s: too many colours" % pic.name)
                    chars[c] = CHARS[len(chars)]
        if pic.note:
            out.append("# " + pic.note)
        out.append("palette %s_pal" % pic.name)
        for c, ch in chars.items():
            out.append("%s %s" % (ch, c))
        out.append("end")
        out.append("")
        rows = ["".join("." if c is None else chars[c] for c in row) for row in cv.px]
        out.append("sprite %s ppu=%g palette=%s_pal" % (pic.name, pic.ppu, pic.name))
        out.extend(rows)
        out.append("end")
        out.append("")
        if not pic.hit:
            continue
        out.append("# the 0.1 s hit flash: the same rows, palette pushed towards white")
        out.append("sprite %s_hit ppu=%g palette=%s_pal" % (pic.name, pic.ppu, pic.name))
        for c, ch in chars.items():
            out.append("%s %s" % (ch, hit_colour(c, pic.outline)))
        out.extend(rows)
        out.append("end")
        out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out))
    print("wrote %s (%d pictures)" % (path, 2 * len(pictures)))
