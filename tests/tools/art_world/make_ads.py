#!/usr/bin/env python3
"""Draws the simulated advert card: resources/sprites/ads.spr.

The card is our own pretend advert for a pretend soda, "ASTRO FIZZ".  It has
to read at a glance as an advert and not as part of the game: warm, loud
colours where the game is dark and cool, a yellow "ADVERT" tag in the
corner and a round close button.  The background is stretched over the
whole 540x960 canvas (6 canvas units a pixel); the other pieces are drawn at
3 to 5 units a pixel.  Light comes from the upper left like everywhere else.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprlib import Canvas, bayer, clamp, write_spr  # noqa: E402
from make_font import GLYPHS  # noqa: E402

LIGHT = (-0.62, -0.78)
FONT = dict(GLYPHS)


def text_rows(text, gap=1):
    gl = [FONT[c].split("/") for c in text]
    h = max(len(g) for g in gl)
    out = [""] * h
    for k, g in enumerate(gl):
        g = g + ["." * len(g[0])] * (h - len(g))
        for j in range(h):
            out[j] += g[j] + ("." * gap if k < len(gl) - 1 else "")
    return out


def card_background():
    """A sunburst in magenta and orange inside a yellow frame, opaque all over:
    nothing of the game may show through."""
    w, h = 90, 160
    cv = Canvas(w, h)
    warm = cv.ramp(["3a0a3a", "5c1050", "8a1c5a", "c03a5a", "e8664a", "ff9a40"])
    ray = cv.ramp(["6a1456", "9a2460", "d04a5c", "f47c48", "ffb050"])
    frame = cv.ramp(["5a2a00", "c87a10", "ffd040", "fff0a0"])
    ink = cv.color("1a0418")
    cx, cy = w / 2.0, 52.0   # the burst sits behind the product
    for y in range(h):
        for x in range(w):
            # vertical warmth: dark at the bottom where the texts are
            t = clamp(1.0 - (y / (h - 1.0)) ** 1.2)
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            glow = clamp(1.0 - r / 70.0)
            v = 0.15 + 0.55 * t * 0.6 + 0.45 * glow
            if math.sin(a * 9) > 0.35 and r > 6:
                # rays fade out with distance
                cv.set(x, y, ray[int(clamp(v + bayer(x, y) * 0.15 - 0.05) * (len(ray) - 1) + 0.5)])
            else:
                cv.set(x, y, warm[int(clamp(v + bayer(x, y) * 0.18 - 0.1) * (len(warm) - 1) + 0.5)])
    # the frame: outline, a bevelled gold band, an inner dark line
    for y in range(h):
        for x in range(w):
            d = min(x, y, w - 1 - x, h - 1 - y)
            if d == 0:
                cv.set(x, y, ink)
            elif d <= 2:
                lit = (x < w / 2.0 and y < h * 0.7) or y < 3
                cv.set(x, y, frame[3 if d == 1 and lit else 2 if lit else 1])
            elif d == 3:
                cv.set(x, y, frame[0])
    # a dark plate at the bottom for the texts and the countdown
    for y in range(104, h - 5):
        for x in range(6, w - 6):
            edge = y == 104 or x in (6, w - 7)
            cv.set(x, y, cv.color("2a0826") if edge else cv.color("1c061c" if (x + y) % 2 else "200822"))
    return cv


def advert_mark():
    """A yellow tag with the word ADVERT in dark ink."""
    word = text_rows("ADVERT")
    w, h = len(word[0]) + 6, len(word) + 4
    cv = Canvas(w, h)
    o = cv.color("2a1406")
    body = cv.ramp(["e8a010", "ffd040", "fff090"])
    for y in range(h):
        for x in range(w):
            corner = (x in (0, w - 1)) and (y in (0, h - 1))
            if corner:
                continue
            if x in (0, w - 1) or y in (0, h - 1):
                cv.set(x, y, o)
            else:
                cv.set(x, y, body[2 if y == 1 else 0 if y == h - 2 else 1])
    cv.blit(word, 3, 2, {"#": cv.color("2a1006")})
    return cv


def close_button():
    """A dark round button with a white cross."""
    size = 16
    cv = Canvas(size, size)
    o = cv.color("0a020a")
    disc = cv.ramp(["2a0a28", "4a1640", "6a2458"])
    rim = cv.color("ffd040")
    white = cv.color("fff8f0")
    shade = cv.color("1a0418")
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > 7.9:
                continue
            if r > 7.1:
                cv.set(x, y, o)
            elif r > 6.1:
                cv.set(x, y, rim)
            else:
                lit = (dx * LIGHT[0] + dy * LIGHT[1]) / 6.0
                cv.set(x, y, disc[int(round(clamp(0.5 + lit) * 2))])
    for k in range(-3, 4):
        for (x, y) in ((c + k, c + k), (c + k, c - k)):
            cv.set(int(round(x + 0.5)) + 1, int(round(y + 0.5)) + 1, shade)
    for k in range(-3, 4):
        for (x, y) in ((c + k, c + k), (c + k, c - k)):
            cv.set(int(round(x + 0.5)), int(round(y + 0.5)), white)
    return cv


def soda_can():
    """ASTRO FIZZ: a teal can with a ringed planet and a star, and bubbles."""
    w, h = 40, 64
    cv = Canvas(w, h)
    o = cv.color("0a0610")
    body = cv.ramp(["0a3a48", "10607a", "1a8aa0", "3ab8c0", "8ae8e0", "e0fff8"])
    metal = cv.ramp(["4a4e60", "8a90a8", "c4cadc", "f4f8ff"])
    band = cv.ramp(["c8b094", "f0e2c4", "fff8ea"])
    band_edge = cv.color("6a1440")
    planet = cv.ramp(["c06a10", "ffa030", "ffd870"])
    ring = cv.color("d02a6a")
    ring_dark = cv.color("7a1448")
    star = cv.color("ffffff")
    x0, x1 = 6, 33          # the can's sides
    top, bottom = 8, 58
    cxm = (x0 + x1) / 2.0
    half = (x1 - x0) / 2.0
    for y in range(top, bottom + 1):
        for x in range(x0, x1 + 1):
            u = (x + 0.5 - cxm) / (half + 0.5)       # -1 .. 1 across the can
            nz = math.sqrt(max(0.0, 1 - u * u))
            lam = clamp(-u * 0.62 * 0.9 + nz * 0.6)  # lit from the left
            if x in (x0, x1):
                cv.set(x, y, o)
                continue
            if y in (24, 44):   # the label band, edged
                cv.set(x, y, band_edge)
            elif 24 < y < 44:
                cv.set(x, y, band[int(clamp(lam + bayer(x, y) * 0.2 - 0.1) * 2 + 0.5)])
            elif y < top + 4 or y > bottom - 4:   # the metal rims
                cv.set(x, y, metal[int(clamp(lam) * 3 + 0.5)])
            else:
                cv.set(x, y, body[int(clamp(lam * 1.05 + bayer(x, y) * 0.15 - 0.05) * 5 + 0.5)])
    # top and bottom ellipses
    for x in range(x0, x1 + 1):
        u = (x + 0.5 - cxm) / (half + 0.5)
        e = int(round(2.2 * math.sqrt(max(0.0, 1 - u * u))))
        for y in range(top - e, top + 1):
            cv.set(x, y, metal[2] if y > top - e else o)
        cv.set(x, top - e, o)
        for y in range(bottom, bottom + e + 1):
            cv.set(x, y, metal[1])
        cv.set(x, bottom + e, o)
    # the ring pull
    cv.rect(int(cxm) - 2, top - 2, int(cxm) + 1, top - 1, metal[3])
    cv.set(int(cxm) - 1, top - 2, o)
    # a ringed planet on the label: the ring's far half, the planet, the near half
    pcx, pcy, pr = cxm - 1, 34.0, 6.0
    tilt = math.radians(-14)

    def ring_points(front):
        pts = []
        for i in range(160):
            t = 2 * math.pi * i / 160
            if (math.sin(t) > 0) != front:
                continue
            ex, ey = 11.0 * math.cos(t), 2.6 * math.sin(t)
            x = pcx + ex * math.cos(tilt) - ey * math.sin(tilt)
            y = pcy + ex * math.sin(tilt) + ey * math.cos(tilt)
            pts.append((int(math.floor(x + 0.5)), int(math.floor(y + 0.5))))
        return pts
    for x, y in ring_points(False):
        if x0 < x < x1:
            cv.set(x, y, ring_dark)
    for y in range(24, 45):
        for x in range(x0 + 1, x1):
            dx, dy = (x + 0.5 - pcx) / pr, (y + 0.5 - pcy) / pr
            q = dx * dx + dy * dy
            if q <= 1:
                lam = clamp((dx * LIGHT[0] + dy * LIGHT[1]) * 0.7 + math.sqrt(1 - q) * 0.5)
                cv.set(x, y, planet[int(lam * 2 + 0.5)])
    for x, y in ring_points(True):
        if x0 < x < x1:
            cv.set(x, y, ring)
    # a star on the upper body, and a white gleam down the lit side
    sx, sy = int(cxm) + 5, 17
    for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1), (2, 0), (-2, 0), (0, 2), (0, -2)):
        cv.set(sx + dx, sy + dy, star)
    for y in range(top + 4, bottom - 3):
        if not 24 <= y <= 44:
            cv.set(x0 + 4, y, body[5])
    # bubbles rising beside the can
    bub = cv.color("e0fff8")
    bub2 = cv.color("8ae8e0")
    for bx, by, r in ((2, 40, 1), (3, 28, 1), (1, 18, 0), (37, 46, 1), (36, 33, 0), (38, 22, 1),
                      (35, 12, 0), (4, 8, 0)):
        if r == 0:
            cv.set(bx, by, bub)
        else:
            for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                cv.set(bx + dx, by + dy, bub2)
            cv.set(bx - 1, by - 1, bub)
    return cv


def timer_back():
    cv = Canvas(32, 4)
    o, i = cv.color("1a0418"), cv.color("3a1030e0")
    for y in range(4):
        for x in range(32):
            cv.set(x, y, o if y in (0, 3) or x in (0, 31) else i)
    return cv


def timer_fill():
    cv = Canvas(32, 4)
    for y, col in enumerate(["fff0a0", "ffd040", "f0a020", "a05a08"]):
        ch = cv.color(col)
        for x in range(32):
            cv.set(x, y, ch)
    return cv


def build():
    return [
        ("ad_card_bg", card_background(), 16, None, "advert card background (stretched over the screen)"),
        ("ad_mark", advert_mark(), 16, None, "the ADVERT tag"),
        ("ad_close", close_button(), 16, None, "the advert's close button"),
        ("ad_product", soda_can(), 16, None, "our pretend product: a can of ASTRO FIZZ"),
        ("ad_timer_back", timer_back(), 16, None, "countdown bar, empty"),
        ("ad_timer_fill", timer_fill(), 16, None, "countdown bar, the time left (cut from the left)"),
    ]


def main(out_dir):
    write_spr(os.path.join(out_dir, "ads.spr"), [
        "Starveil's simulated advert card.",
        "Generated by tests/tools/art_world/make_ads.py; edit the script, not this file.",
    ], [], build())


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites"))
