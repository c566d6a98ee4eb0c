#!/usr/bin/env python3
"""Draws the pick-ups: resources/sprites/items.spr.

Every pick-up is a solid, bevelled object with a light bevel on the upper
left, a dark outline and (for the power-ups) a big white letter or a picture
of what it gives, so it never reads as one of the glowing bullets:

  item_coin       gold coin with an embossed star
  item_power      orange chip with "P"
  item_boom       round bomb with a lit fuse and "B"
  item_bluelaser  steel cartridge with a window showing a steady blue beam
  item_redlaser   steel cartridge with a window showing a broken red beam
                  (the red laser blinks)
  item_shield     teal heater shield

The laser cartridges are grey steel boxes on purpose: red and blue round
shapes are what bullets look like, and no bullet is grey or square.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprlib import Canvas, clamp, write_spr  # noqa: E402

SIZE = 12
LIGHT = (-0.62, -0.78)       # light from the upper left (screen y grows down)

LETTERS = {
    "P": ["1111.",
          "11.11",
          "11.11",
          "1111.",
          "11...",
          "11..."],
    "B": ["1111.",
          "11.11",
          "1111.",
          "11.11",
          "11.11",
          "1111."],
}

STAR = ["..1..",
        ".111.",
        "11111",
        ".111.",
        ".1.1."]


def mask_from(fn):
    return [[bool(fn(x + 0.5, y + 0.5)) for x in range(SIZE)] for y in range(SIZE)]


def edge_info(mask, x, y):
    """Distance to the nearest outside pixel and the outward direction to it."""
    best, bdx, bdy = 99.0, 0.0, 0.0
    for yy in range(-1, SIZE + 1):
        for xx in range(-1, SIZE + 1):
            out = not (0 <= xx < SIZE and 0 <= yy < SIZE) or not mask[yy][xx]
            if out:
                d = math.hypot(xx - x, yy - y)
                if d < best:
                    best, bdx, bdy = d, xx - x, yy - y
    n = math.hypot(bdx, bdy) or 1.0
    return best, bdx / n, bdy / n


def shade_solid(cv, mask, ramp, outline, bevel=1.6, gloss=None, flat_top=0.55, groove=False):
    """Bevelled solid: lit edges face the light, the face darkens downward.

    groove: a sunken ring just inside the bevel (lit on the shadow side), as
    on the rim of a coin.
    """
    for y in range(SIZE):
        for x in range(SIZE):
            if not mask[y][x]:
                continue
            d, nx, ny = edge_info(mask, x, y)
            if d <= 1.01:
                cv.set(x, y, outline)
                continue
            facing = nx * LIGHT[0] + ny * LIGHT[1]             # -1 .. 1
            if d <= bevel:
                v = 0.5 + 0.5 * facing
            elif groove and d <= bevel + 1:
                v = 0.45 - 0.4 * facing
            else:
                v = flat_top - 0.35 * (y / SIZE) + 0.1 * (1 - x / SIZE)
                if gloss and math.hypot(x - gloss[0], y - gloss[1]) < gloss[2]:
                    v += 0.3
            cv.set(x, y, ramp[int(round(clamp(v) * (len(ramp) - 1)))])


def shade_sphere(cv, cx, cy, r, ramp, outline):
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            q = dx * dx + dy * dy
            if q > 1:
                continue
            if q > (1 - 1.0 / r) ** 2:
                cv.set(x, y, outline)
                continue
            nz = math.sqrt(1 - q)
            lam = (dx * LIGHT[0] + dy * LIGHT[1]) * 0.75 + nz * 0.5
            shine = max(0.0, lam) ** 6
            v = clamp(0.15 + 0.7 * lam + 0.6 * shine)
            cv.set(x, y, ramp[int(round(v * (len(ramp) - 1)))])


def letter(cv, rows, x0, y0, ink, shadow):
    cv.blit(rows, x0 + 1, y0 + 1, {"1": shadow})
    cv.blit(rows, x0, y0, {"1": ink})


def new_canvas(palette):
    cv = Canvas(SIZE, SIZE)
    for ch, col in palette.items():
        cv.color(col, ch)
    return cv


def coin():
    cv = new_canvas({"k": "4a2200", "a": "8a4a08", "b": "c07a14", "c": "eaa628",
                     "d": "ffd24a", "e": "fff2a8", "w": "ffffff"})
    c = 5.5
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > 6.1:
                continue
            facing = -(dx * LIGHT[0] + dy * LIGHT[1]) / max(r, 0.01)   # toward the light: > 0
            facing = -facing
            if r > 5.2:
                ch = "k"
            elif r > 3.9:           # raised rim
                ch = "e" if facing > 0.55 else "d" if facing > -0.2 else "b" if facing > -0.8 else "a"
            elif r > 3.0:           # the step down to the face
                ch = "b" if facing > 0.2 else "d" if facing < -0.2 else "c"
            else:                   # the face
                ch = "c" if dx + dy > -1.5 else "d"
            cv.set(x, y, ch)
    # embossed bar in the middle: lit left edge, shaded right edge
    for y in range(4, 8):
        cv.set(5, y, "e")
        cv.set(6, y, "b")
    cv.set(5, 3, "w")
    return cv


def chip(palette, glyph):
    cv = new_canvas(palette)

    def rounded(x, y, r=3.2):
        qx = max(abs(x - 6) - (6 - r), 0)
        qy = max(abs(y - 6) - (6 - r), 0)
        return math.hypot(qx, qy) <= r
    mask = mask_from(rounded)
    shade_solid(cv, mask, ["a", "b", "c", "d", "e"], "k", bevel=2.1, gloss=(3.5, 3.2, 1.2))
    # a gloss stripe across the top of the face
    for x in range(3, 9):
        if cv.get(x, 2) not in ("k", "."):
            cv.set(x, 2, "e")
    letter(cv, LETTERS[glyph], 3, 3, "w", "a")
    return cv


def cartridge(glow, dashed):
    """Steel box with a dark window; a beam of the laser's colour runs down it.

    glow: (deep, mid, bright) colours of the laser; dashed: the beam is
    broken into segments, as the blinking red beam is.
    """
    deep, mid, bright = glow
    cv = new_canvas({"k": "14161e", "a": "3a3f4c", "b": "5e6474", "c": "8c94a8",
                     "d": "bcc4d6", "e": "eef2fa", "w": "ffffff",
                     "n": deep, "g": mid, "h": bright})

    def rounded(x, y, r=2.4):
        qx = max(abs(x - 6) - (6 - r), 0)
        qy = max(abs(y - 6) - (6 - r), 0)
        return math.hypot(qx, qy) <= r
    mask = mask_from(rounded)
    shade_solid(cv, mask, ["a", "b", "c", "d", "e"], "k", bevel=2.1, flat_top=0.6)
    # the window: a dark slot with a shaded lip on its upper edge
    cv.rect(3, 2, 8, 9, "n")
    for x in range(3, 9):
        cv.set(x, 2, "k")
    lit = [y for y in range(3, 10) if not dashed or y not in (5, 8)]
    for y in range(3, 10):
        if y in lit:
            cv.set(4, y, "g")
            cv.set(5, y, "h")
            cv.set(6, y, "w")
            cv.set(7, y, "g")
        else:
            cv.set(5, y, "g")
            cv.set(6, y, "g")
    # rivets in the casing's corners
    for x, y in [(2, 1), (9, 1), (2, 10), (9, 10)]:
        if cv.get(x, y) not in ("k", "."):
            cv.set(x, y, "e" if y == 1 else "a")
    return cv


def bomb():
    cv = new_canvas({"k": "0a0a22", "a": "2c3070", "b": "4a54a8", "c": "6c7ad8",
                     "d": "9eacf8", "e": "dce4ff", "w": "ffffff",
                     "g": "8a8a9a", "f": "ffe060", "o": "ff8a20", "r": "ff3c20"})
    shade_sphere(cv, 5.6, 6.6, 5.4, ["a", "b", "c", "d", "e"], "k")
    # fuse cap and burning fuse
    cv.rect(7, 1, 8, 2, "g")
    cv.set(7, 1, "e")
    cv.set(9, 1, "k")
    cv.set(9, 0, "o")
    cv.set(10, 0, "f")
    cv.set(11, 1, "r")
    cv.set(10, 1, "w")
    letter(cv, LETTERS["B"], 3, 4, "w", "a")
    return cv


def shield():
    cv = new_canvas({"k": "02302a", "a": "045a4a", "b": "0c8a6e", "c": "1cbc92",
                     "d": "5ae8b8", "e": "c8fff0", "w": "ffffff"})

    def heater(x, y):
        if y < 0.6 or y > 11.7:
            return False
        hw = 5.5 if y <= 5.5 else 5.5 * math.sqrt(max(0.0, 1 - ((y - 5.5) / 6.3) ** 2))
        return abs(x - 6) <= hw
    mask = mask_from(heater)
    shade_solid(cv, mask, ["a", "b", "c", "d", "e"], "k", bevel=2.1, flat_top=0.5)
    # raised emblem: a chevron pointing up, lit from above
    # heraldic split: the right half of the face sits in shadow
    for y in range(3, 10):
        for x in range(6, 10):
            if cv.get(x, y) in ("c", "d"):
                cv.set(x, y, "b")
    letter(cv, ["..1..", ".111.", "11111", ".111.", "..1.."], 3, 3, "w", "a")
    return cv


def build():
    return [
        ("item_coin", coin(), 16, None, "coin: points"),
        ("item_power", chip({"k": "3c1000", "a": "9a2c04", "b": "d44c0c", "c": "ff7a1a",
                             "d": "ffb040", "e": "ffe6a0", "w": "ffffff"}, "P"), 16, None,
         "power chip: stronger volleys"),
        ("item_boom", bomb(), 16, None, "bomb: one more bomb in stock"),
        ("item_bluelaser", cartridge(("0a1a50", "2a78ff", "8ad0ff"), dashed=False), 16, None,
         "blue laser: a steady beam in a steel cartridge"),
        ("item_redlaser", cartridge(("400812", "e8203c", "ff9aa6"), dashed=True), 16, None,
         "red laser: a broken (blinking) beam in a steel cartridge"),
        ("item_shield", shield(), 16, None, "shield"),
    ]


def main(out_dir):
    write_spr(os.path.join(out_dir, "items.spr"), [
        "Starveil pick-ups.",
        "Generated by tests/tools/art_world/make_items.py; edit the script, not this file.",
    ], [], build())


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites"))
