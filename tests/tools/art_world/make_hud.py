#!/usr/bin/env python3
"""Draws the HUD and menu pieces: resources/sprites/hud.spr.

The HUD canvas is 540x960.  The HUD and panel pictures are drawn at three
canvas units a pixel (icons, buttons, plates), so they land on whole pixels
both at 540x960 (3x) and at 360x640 (2x).  Light comes from the upper left
like everywhere else in the game.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprlib import Canvas, bayer, clamp, mix, with_alpha, write_spr  # noqa: E402
from make_font import GLYPHS  # noqa: E402

LIGHT = (-0.62, -0.78)

FONT = dict(GLYPHS)


def glyph(ch, bold=False):
    rows = FONT[ch].split("/")
    if bold:   # thicken every stroke one pixel to the right
        rows = ["".join("#" if r[i] == "#" or (i > 0 and r[i - 1] == "#") else "."
                        for i in range(len(r))) + ("#" if r[-1] == "#" else ".") for r in rows]
    return rows


def text_rows(text, bold=False, gap=1):
    gl = [glyph(c, bold) for c in text]
    h = max(len(g) for g in gl)
    out = [""] * h
    for k, g in enumerate(gl):
        g = g + ["." * len(g[0])] * (h - len(g))
        for j in range(h):
            out[j] += g[j] + ("." * gap if k < len(gl) - 1 else "")
    return out


def rounded_mask(w, h, r):
    def inside(x, y):
        qx = max(abs(x + 0.5 - w / 2.0) - (w / 2.0 - r), 0)
        qy = max(abs(y + 0.5 - h / 2.0) - (h / 2.0 - r), 0)
        return math.hypot(qx, qy) <= r + 0.01
    return [[inside(x, y) for x in range(w)] for y in range(h)]


def edge_dist(mask, x, y, limit=4):
    """Distance (in rings) to the outside and the outward direction."""
    h, w = len(mask), len(mask[0])
    best, bx, by = 99.0, 0.0, 0.0
    for yy in range(y - limit, y + limit + 1):
        for xx in range(x - limit, x + limit + 1):
            out = not (0 <= xx < w and 0 <= yy < h) or not mask[yy][xx]
            if out:
                d = max(abs(xx - x), abs(yy - y))
                e = math.hypot(xx - x, yy - y)
                if d < best or (d == best and e < math.hypot(bx, by)):
                    best, bx, by = d, xx - x, yy - y
    n = math.hypot(bx, by) or 1.0
    return best, bx / n, by / n


def framed(w, h, r, outline, border_lit, border_dark, fill_fn, border=1):
    """A rounded plate: dark outline, bevelled border, then fill_fn(x, y)."""
    cv = Canvas(w, h)
    mask = rounded_mask(w, h, r)
    o = cv.color(outline)
    bl, bd = cv.color(border_lit), cv.color(border_dark)
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            d, nx, ny = edge_dist(mask, x, y)
            if d <= 1:
                cv.set(x, y, o)
            elif d <= 1 + border:
                cv.set(x, y, bl if nx * LIGHT[0] + ny * LIGHT[1] > -0.2 else bd)
            else:
                cv.set(x, y, cv.color(fill_fn(x, y)))
    return cv, mask


def ship_icon():
    """One life: the ship seen from above, bold and bright so it reads at 2x."""
    cv = Canvas(16, 16)
    pal = {"k": "060a1c", "w": "ffffff", "l": "cfe4ff", "m": "86a8e0", "d": "4a62a8",
           "c": "7ffcff", "b": "2ab0f0", "o": "ffd24a", "r": "ff6a1a"}
    for ch, col in pal.items():
        cv.color(col, ch)
    cv.blit([
        ".......kk.......",
        "......kwlk......",
        "......kwmk......",
        ".....kwccmk.....",
        ".....kwcbmk.....",
        ".....kwlmmk.....",
        "..k.kwllmmdk.k..",
        ".kwkkwlmmmdkkdk.",
        "kwlwkwlmmmdkdmdk",
        "kwllwllmmmddmmdk",
        "kwlllllmmmmmmmdk",
        "kwllkkllmmkkmmdk",
        ".kkk..kkkkk.kkk.",
        ".....krk..krk...",
        "......o....o....",
        "................",
    ], 0, 0, {c: c for c in pal})
    return cv


def bomb_picture(size, cx, cy, r, fuse=True, bright=False):
    cv = Canvas(size, size)
    if bright:   # the HUD's icon: a light steel ball that stands out on the dark band
        ramp = cv.ramp(["28306e", "4650a8", "6a7ad4", "98a8f0", "d4dcff"])
    else:
        ramp = cv.ramp(["1e2046", "34387a", "5058ac", "7e88d8", "c4ccff"])
    o = cv.color("0a0a1e")
    hi = cv.color("ffffff")
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            q = dx * dx + dy * dy
            if q > 1:
                continue
            if q > (1 - 1.0 / r) ** 2:
                cv.set(x, y, o)
                continue
            nz = math.sqrt(1 - q)
            lam = (dx * LIGHT[0] + dy * LIGHT[1]) * 0.75 + nz * 0.5
            v = clamp(0.1 + 0.75 * lam + 0.5 * max(0.0, lam) ** 8)
            cv.set(x, y, ramp[int(round(v * 4))])
    # a sharp glint on the upper left
    gx, gy = int(cx - r * 0.45), int(cy - r * 0.5)
    cv.set(gx, gy, hi)
    if r > 6:
        cv.set(gx + 1, gy, hi)
        cv.set(gx, gy + 1, ramp[4])
    if fuse:
        # the cap sits on the upper right of the ball; the spark flies off it
        cap = cv.color("c8cad8")
        capd = cv.color("6a6c80")
        k = 1 if r < 6 else 2
        cxp, cyp = int(cx + r * 0.58), int(cy - r * 0.8) - 1
        cv.rect(cxp, cyp, cxp + k - 1, cyp + k - 1, cap)
        cv.rect(cxp, cyp + k, cxp + k, cyp + k, capd)
        cv.rect(cxp + k, cyp, cxp + k, cyp + k, capd)
        spark = [cv.color(c) for c in ("ffffff", "ffe060", "ff8a20", "ff3c20")]
        sx, sy = cxp + k + 1, cyp - 1
        cv.set(sx, sy, spark[0])
        cv.set(sx - 1, sy, spark[1])
        cv.set(sx, sy + 1, spark[1])
        cv.set(sx + 1, sy, spark[1])
        cv.set(sx, sy - 1, spark[1])
        cv.set(sx + 1, sy - 1, spark[2])
        cv.set(sx + 1, sy + 1, spark[3])
        cv.set(sx - 1, sy - 1, spark[3])
    return cv


def bomb_icon():
    """One bomb in stock: a round bomb with a lit fuse, no letter on it."""
    return bomb_picture(16, 6.5, 9.5, 6.2, bright=True)


def button_bomb():
    """Round bomb button: glowing orange ring around a dark glass disc with a
    big lit bomb.  Drawn at 3x on the canvas (2x at 360 px wide)."""
    size = 36
    cv = Canvas(size, size)
    ring = cv.ramp(["6a1a08", "b83a0c", "ff7a1a", "ffc060", "fff0c0"])
    glass = cv.ramp(["0c0e24d8", "141a3ae0", "1c2650e8"])
    o = cv.color("10040a")
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > 17.8:
                continue
            lit = (dx * LIGHT[0] + dy * LIGHT[1]) / max(r, 0.01)   # > 0 toward the light
            if r > 17.0:
                cv.set(x, y, o)
            elif r > 14.2:
                v = 0.5 + 0.5 * lit + (0.12 if r > 16.2 else -0.05)
                cv.set(x, y, ring[int(round(clamp(v) * 4))])
            elif r > 13.3:
                cv.set(x, y, o)
            else:
                cv.set(x, y, glass[int(clamp(0.5 - 0.5 * lit * r / 13.3) * 2.99)])
    bomb = bomb_picture(24, 10.5, 13.5, 9.4, bright=True)
    for y in range(24):
        for x in range(24):
            ch = bomb.get(x, y)
            if ch != ".":
                cv.set(x + 6, y + 5, cv.color(bomb.colors[ch]))
    return cv


def button_pause():
    def fill(x, y):
        return mix("1a2450", "0c1230", y / 15.0) + "d0"
    cv, _ = framed(16, 16, 3, "04081a", "8ad8ff", "3a70b0", fill)
    bar, barsh = cv.color("f4faff"), cv.color("04081ad0")
    for bx in (5, 9):
        cv.rect(bx + 1, 5, bx + 2, 11, barsh)
        cv.rect(bx, 4, bx + 1, 10, bar)
    return cv


def panel():
    def fill(x, y):
        # deep glass, a touch lighter at the top
        return with_alpha(mix("1a2248", "080c20", clamp(y / 31.0) ** 0.7), 0.86)
    cv, mask = framed(32, 32, 4, "02040e", "7adcff", "3a82c0", fill, border=1)
    inner = cv.color("0a1838e0")
    # an inner hairline so the border reads as a bevelled frame
    for y in range(32):
        for x in range(32):
            if mask[y][x] and edge_dist(mask, x, y)[0] == 3:
                cv.set(x, y, inner)
    # corner studs
    stud = cv.color("c8f4ff")
    for x, y in [(4, 4), (27, 4), (4, 27), (27, 27)]:
        cv.set(x, y, stud)
    return cv


def button():
    def fill(x, y):
        t = y / 15.0
        if y == 3:
            return "6ab4ff"
        return mix("3a78e0", "1a3a90", t)
    cv, mask = framed(48, 16, 5, "040a24", "a8dcff", "1a2c6a", fill)
    # glossy top half
    gloss = cv.color("5a9cf4")
    for y in range(4, 7):
        for x in range(4, 44):
            if edge_dist(mask, x, y)[0] > 3:
                cv.set(x, y, gloss)
    return cv


def toggle(on):
    def fill(x, y):
        return mix("141c40", "0a0e24", y / 15.0) + "e0"
    lit, dark = ("7affb0", "2a9a60") if on else ("8a9cc0", "4a5678")
    cv, _ = framed(16, 16, 2, "02040e", lit, dark, fill)
    if on:
        tick = cv.color("b8ffd4")
        sh = cv.color("0a3a22")
        mark = ["........#",
                ".......##",
                "......##.",
                "#....##..",
                "##..##...",
                ".####....",
                "..##....."]
        cv.blit(mark, 4, 5, {"#": sh})
        cv.blit(mark, 3, 4, {"#": tick})
    return cv


def ad_banner():
    def fill(x, y):
        t = y / 15.0
        base = mix("ffd84a", "e08a10", t)
        # diagonal sheen stripes
        if (x + y) % 16 in (0, 1) and 3 <= y <= 12:
            base = mix(base, "fff4b0", 0.6)
        return base
    cv, mask = framed(64, 16, 4, "2a1400", "fff0a0", "a05a08", fill)
    ink, sh = cv.color("2a1006"), cv.color("fff4c8")
    # a play triangle and the word
    tri = ["#...", "##..", "###.", "####", "###.", "##..", "#..."]
    word = text_rows("AD", bold=True)
    total = len(tri[0]) + 3 + len(word[0])
    x0 = (64 - total) // 2
    y0 = 4
    cv.blit(tri, x0 + 1, y0 + 1, {"#": sh})
    cv.blit(tri, x0, y0, {"#": ink})
    cv.blit(word, x0 + len(tri[0]) + 3 + 1, y0 + 1, {"#": sh})
    cv.blit(word, x0 + len(tri[0]) + 3, y0, {"#": ink})
    return cv


def bar_frame():
    """The ship's health bar: a dark trough with a bright rim (24x4, the fill
    sits in its 22x2 inside)."""
    cv = Canvas(24, 4)
    o, rim, rimd, trough = (cv.color(c) for c in ("02040e", "b8e8ff", "4a7aa0", "0a0e22e0"))
    for x in range(24):
        for y in range(4):
            edge_x, edge_y = x in (0, 23), y in (0, 3)
            if edge_x and edge_y:
                continue                       # rounded corners
            if edge_x or edge_y:
                cv.set(x, y, rim if y == 0 or x == 0 else rimd)
            else:
                cv.set(x, y, trough)
    cv.set(1, 1, o)
    return cv


def bar_fill():
    """What is left of the ship's health: green with a light top row."""
    cv = Canvas(22, 2)
    top, low = cv.color("9affb0"), cv.color("2cc860")
    for x in range(22):
        cv.set(x, 0, top)
        cv.set(x, 1, low)
    cv.set(1, 0, cv.color("ffffff"))
    return cv


def hud_band():
    """Dark band behind the HUD at the top of the screen: whatever flies under
    it, the score and icons read.  Stretched across the canvas."""
    cv = Canvas(4, 50)
    for y in range(50):
        a = 0.86 if y < 34 else 0.86 * (1 - (y - 33) / 17.0)
        ch = cv.color(with_alpha(mix("080a20", "04050f", y / 49.0), a))
        for x in range(4):
            cv.set(x, y, ch)
    return cv


def fade_screen():
    """The full-screen fade: deep space, a touch lighter at the top."""
    cv = Canvas(2, 64)
    for y in range(64):
        ch = cv.color(mix("0c0e26", "020208", y / 63.0))
        cv.set(0, y, ch)
        cv.set(1, y, ch)
    return cv


def glass_plate(w, h, r=5, edge="8ae0ff", edge_dark="3a82c0", alpha=0.92):
    """A menu plate: dark glass with a bevelled bright frame, an inner hairline
    and corner studs.  Drawn at its real size (no stretching)."""
    # eight shades from the lit top to the deep bottom, dithered between them
    shades = [with_alpha(mix("26326a", "080c20", (i / 7.0) ** 0.8), alpha) for i in range(8)]

    def fill(x, y):
        v = clamp(y / float(h - 1)) ** 0.9 * 7
        i = int(math.floor(v + bayer(x, y) * 0.98))
        return shades[max(0, min(7, i))]
    cv, mask = framed(w, h, r, "02040e", edge, edge_dark, fill, border=1)
    inner = cv.color("0a1838e8")
    hair = cv.color(with_alpha("5ab4e8", 0.5))
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            d = edge_dist(mask, x, y)[0]
            if d == 3:
                cv.set(x, y, inner)
            elif d == 4 and y < 8:     # a lit hairline under the top edge only
                cv.set(x, y, hair)
    stud = cv.color("d8f8ff")
    for x, y in [(5, 5), (w - 6, 5), (5, h - 6), (w - 6, h - 6)]:
        cv.set(x, y, stud)
    return cv


def divider(w=140):
    """A thin engraved line between the rows of a panel."""
    cv = Canvas(w, 2)
    for x in range(w):
        t = 1 - abs((x + 0.5) / w * 2 - 1)      # brightest in the middle
        cv.set(x, 0, cv.color(with_alpha("0a1230", 0.9)))
        cv.set(x, 1, cv.color(with_alpha("5ab4e8", clamp(0.15 + 0.7 * t))))
    return cv


def wide_button(w, h, top, low, edge, edge_dark, outline, gloss):
    def fill(x, y):
        return mix(top, low, y / float(h - 1))
    cv, mask = framed(w, h, 6, outline, edge, edge_dark, fill, border=1)
    g = cv.color(gloss)
    for y in range(4, 4 + h // 5):
        for x in range(w):
            if mask[y][x] and edge_dist(mask, x, y)[0] > 3:
                cv.set(x, y, g)
    # a darker lip along the bottom so it stands up off the panel
    lip = cv.color(mix(low, outline, 0.45))
    for x in range(w):
        for y in (h - 4, h - 3):
            if mask[y][x] and edge_dist(mask, x, y)[0] > 2:
                cv.set(x, y, lip)
    return cv


def button_continue():
    """The big blue button that goes on to the next stage (360x96 on the canvas)."""
    return wide_button(120, 32, "4a8cf0", "1a3a98", "b8e4ff", "1a2c6a", "040a24", "6aacff")


def button_advert():
    """The rewarded-advert button: warm gold, a play sign on its left (the
    caption is a text on top, right of the sign)."""
    cv = wide_button(128, 32, "ffe070", "e0900c", "fff4c0", "a05a08", "2a1400", "fff0a0")
    ink, sh = cv.color("2a1006"), cv.color("fff6d0")
    tri = ["##.....", "####...", "######.", "#######", "######.", "####...", "##....."]
    tri = [r for r in tri for _ in (0, 1)]          # twice as tall
    tri = ["".join(c * 2 for c in r) for r in tri]  # and wide
    y0 = (32 - len(tri)) // 2 - 1
    cv.blit(tri, 11, y0 + 1, {"#": sh})
    cv.blit(tri, 10, y0, {"#": ink})
    return cv


def advert_glow():
    """The blinking halo round the advert button: a golden ring, clear inside."""
    w, h = 144, 48
    cv = Canvas(w, h)
    ramp = [cv.color(with_alpha("ffd84a", a)) for a in (0.18, 0.34, 0.55, 0.8)]
    core = cv.color("fff4b0")
    inner = rounded_mask(w - 16, h - 16, 6)
    outer = rounded_mask(w, h, 14)
    for y in range(h):
        for x in range(w):
            if not outer[y][x]:
                continue
            ix, iy = x - 8, y - 8
            if 0 <= ix < w - 16 and 0 <= iy < h - 16 and inner[iy][ix]:
                continue
            # distance (in pixels) from the inner edge, 0..8
            d = 8
            for k in range(1, 9):
                jx, jy = ix, iy
                near = False
                for ddx in (-k, 0, k):
                    for ddy in (-k, 0, k):
                        qx, qy = jx + ddx, jy + ddy
                        if 0 <= qx < w - 16 and 0 <= qy < h - 16 and inner[qy][qx]:
                            near = True
                if near:
                    d = k
                    break
            if d <= 1:
                cv.set(x, y, core)
            else:
                cv.set(x, y, ramp[max(0, 3 - (d - 2) // 2)])
    return cv


def ribbon(w=160, h=24, top="ffd860", low="d07810", edge="fff2b0", dark="7a3a04", outline="1a0a02"):
    """A title ribbon with notched ends (its text is drawn on top)."""
    cv = Canvas(w, h)
    o, e, d = cv.color(outline), cv.color(edge), cv.color(dark)
    notch = h // 2
    for y in range(h):
        cut = abs(y + 0.5 - h / 2.0)              # the notch: a V cut into each end
        inset = int(round(notch - cut)) // 2
        for x in range(inset, w - inset):
            if y in (0, h - 1) or x in (inset, w - 1 - inset):
                cv.set(x, y, o)
            elif y == 1:
                cv.set(x, y, e)
            elif y == h - 2:
                cv.set(x, y, d)
            else:
                cv.set(x, y, cv.color(mix(top, low, (y - 2) / float(h - 4))))
    return cv


def banner_plate():
    """Behind the stage banner: a band of dark glass with bright rules above and
    below, its ends fading out (480x144 on the canvas)."""
    w, h = 160, 48
    cv = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            end = min(x, w - 1 - x) / 24.0          # 0 at the ends, 1 after 24 px
            a = round(clamp(end) * 6) / 6.0           # a few steps keep the palette small
            if a <= 0:
                continue
            if y in (2, h - 3):
                col, aa = "8ae8ff", a
            elif y in (3, h - 4):
                col, aa = "2a70b0", a * 0.9
            elif 4 <= y <= h - 5:
                t = round(abs(y + 0.5 - h / 2.0) / (h / 2.0) * 4) / 4.0
                col, aa = mix("0e1636", "060a1e", t), a * 0.82
            else:
                continue
            cv.set(x, y, cv.color(with_alpha(col, aa)))
    return cv


def title_logo():
    w, h = 96, 24
    cv = Canvas(w, h)
    word = "STARVEIL"
    # letters are the font's capitals at twice the size
    big = []
    for ch in word:
        rows = FONT[ch].split("/")
        big.append(["".join(c * 2 for c in r) for r in rows for _ in (0, 1)])
    gap = 2
    total = sum(len(b[0]) for b in big) + gap * (len(big) - 1)
    x0, y0 = (w - total) // 2, 3
    ink = [[False] * w for _ in range(h)]
    x = x0
    for b in big:
        for j, r in enumerate(b):
            for i, c in enumerate(r):
                if c == "#":
                    ink[y0 + j][x + i] = True
        x += len(b[0]) + gap
    grad = cv.ramp(["ffffff", "c8f8ff", "7ae8ff", "3ab4f4", "2a78e0", "3a4cc8", "5a34b0"])
    out = cv.color("060616")
    shadow = cv.color("1a0c3a")

    def at(xx, yy):
        return 0 <= xx < w and 0 <= yy < h and ink[yy][xx]
    for yy in range(h):
        for xx in range(w):
            if at(xx, yy):
                t = clamp((yy - y0) / 13.0)
                idx = int(round(t * (len(grad) - 1)))
                if not at(xx, yy - 1):           # lit top edge of a stroke
                    idx = idx - 2
                elif not at(xx, yy + 1):         # underside of a stroke
                    idx = idx + 1
                cv.set(xx, yy, grad[max(0, min(len(grad) - 1, idx))])
    # drop shadow, then the outline around letters and shadow
    for yy in range(h - 1, -1, -1):
        for xx in range(w - 1, -1, -1):
            if not at(xx, yy) and (at(xx - 1, yy - 2) or at(xx, yy - 2) or at(xx - 1, yy - 1)):
                cv.set(xx, yy, shadow)
    cv.outline(out, diagonal=True)
    # a thin comet trail under the word
    trail = [cv.color(with_alpha("7ae8ff", a)) for a in (0.85, 0.65, 0.5, 0.36, 0.24, 0.14)]
    for xx in range(x0 + 2, x0 + total - 2):
        t = (xx - x0) / float(total)
        cv.set(xx, y0 + 17, trail[min(5, int(t * 6))])
        if t < 0.34:
            cv.set(xx, y0 + 18, trail[min(5, int(t * 6) + 3)])
    # a glint in the empty corner of the final L
    sx, sy = x0 + total - 4, y0 + 3
    star = cv.color("ffffff")
    glow = cv.color("9af0ff")
    dim = cv.color(with_alpha("7ae8ff", 0.5))
    cv.set(sx, sy, star)
    for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
        cv.set(sx + dx, sy + dy, glow)
        cv.set(sx + 2 * dx, sy + 2 * dy, dim)
    return cv


def build():
    return [
        ("icon_life", ship_icon(), 16, None, "one life left: a small ship (48x48 on the canvas)"),
        ("icon_bomb", bomb_icon(), 16, None, "one bomb in stock (48x48 on the canvas)"),
        ("button_bomb", button_bomb(), 16, None, "the bomb button (108x108 on the canvas)"),
        ("button_pause", button_pause(), 16, None, "pause"),
        ("panel", panel(), 16, None, "menu panel: dark glass with a bright frame (stretched)"),
        ("button", button(), 16, None, "menu button"),
        ("toggle_on", toggle(True), 16, None, "check box, ticked"),
        ("toggle_off", toggle(False), 16, None, "check box, empty"),
        ("ad_banner", ad_banner(), 16, None, "advert offer banner"),
        ("bar_frame", bar_frame(), 16, None, "health bar frame"),
        ("bar_fill", bar_fill(), 16, None, "health bar fill (cut from the left)"),
        ("title_logo", title_logo(), 16, None, "the game's name"),
        ("hud_band", hud_band(), 16, None, "dark band behind the HUD (stretched across)"),
        ("fade", fade_screen(), 16, None, "full-screen fade (stretched)"),
        ("banner_plate", banner_plate(), 16, None, "behind the stage banner"),
        ("panel_tall", glass_plate(160, 184), 16, None, "results panel with the advert offer"),
        ("panel_short", glass_plate(160, 136), 16, None, "results panel without it, reward panel"),
        ("divider", divider(), 16, None, "line between the rows of a panel"),
        ("button_continue", button_continue(), 16, None, "continue to the next stage"),
        ("button_advert", button_advert(), 16, None, "watch a rewarded advert"),
        ("advert_glow", advert_glow(), 16, None, "blinking halo round the advert button"),
        ("ribbon_gold", ribbon(), 16, None, "title ribbon of the results and reward panels"),
    ]


def main(out_dir):
    write_spr(os.path.join(out_dir, "hud.spr"), [
        "Starveil HUD and menu pieces.",
        "Generated by tests/tools/art_world/make_hud.py; edit the script, not this file.",
    ], [], build())


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites"))
