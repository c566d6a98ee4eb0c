#!/usr/bin/env python3
"""Draws the title and end screens' art and every menu: resources/sprites/menus.spr.

    python3 tests/tools/art_world/make_menus.py [OUT_DIR]

Everything here is shown at the ships' pixel size: one picture pixel is five
units of the 540x960 canvas (a ship is 16 pixels at 80 units per world unit),
and the menus' text is the pixel font at size 40, five units a pixel too.
So each picture is drawn at exactly the size the scene data gives it (its
rect is the picture's size times five) and is never stretched.  Light comes
from the upper left like everywhere else in the game.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprlib import Canvas, bayer, clamp, mix, with_alpha, write_spr  # noqa: E402

LIGHT = (-0.62, -0.78)

# ---------------------------------------------------------------------------
# The logo.  Letters of our own, 10 or 11 pixels wide and 15 tall with strokes
# three pixels thick and cut corners, leaning forward a little.

LETTERS = {
    "S": ["..#########",
          ".##########",
          "###########",
          "###........",
          "###........",
          "###........",
          "##########.",
          ".##########",
          "..#########",
          "........###",
          "........###",
          "........###",
          "###########",
          "##########.",
          "#########.."],
    "T": ["###########",
          "###########",
          "###########",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###....",
          "....###...."],
    "A": ["...#####...",
          "..#######..",
          ".#########.",
          "####...####",
          "###.....###",
          "###.....###",
          "###.....###",
          "###########",
          "###########",
          "###########",
          "###.....###",
          "###.....###",
          "###.....###",
          "###.....###",
          "###.....###"],
    "R": ["#########..",
          "##########.",
          "###########",
          "###.....###",
          "###.....###",
          "###.....###",
          "###########",
          "##########.",
          "#########..",
          "###...###..",
          "###....###.",
          "###....###.",
          "###.....###",
          "###.....###",
          "###.....###"],
    "V": ["###.....###",
          "###.....###",
          "###.....###",
          "###.....###",
          "###.....###",
          "###.....###",
          "###.....###",
          "####...####",
          ".###...###.",
          ".####.####.",
          "..#######..",
          "..#######..",
          "...#####...",
          "....###....",
          ".....#....."],
    "E": ["###########",
          "###########",
          "###########",
          "###........",
          "###........",
          "###........",
          "#########..",
          "#########..",
          "#########..",
          "###........",
          "###........",
          "###........",
          "###########",
          "###########",
          "###########"],
    "I": ["#########",
          "#########",
          "#########",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "#########",
          "#########",
          "#########"],
    "L": ["###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###........",
          "###########",
          "###########",
          "###########"],
}

LEAN = 5  # one pixel to the right for every this many rows up

# The round-shouldered letters lose their middle column: the word fits the
# screen with room to spare.
for _c in "SREL":
    LETTERS[_c] = [r[:5] + r[6:] for r in LETTERS[_c]]


def logo():
    word = "STARVEIL"
    gap = 2
    letter_h = 15
    lean = (letter_h - 1) // LEAN
    total = sum(len(LETTERS[c][0]) for c in word) + gap * (len(word) - 1) + lean
    w, h = total + 4, letter_h + 10
    x0, y0 = 1, 3
    cv = Canvas(w, h)
    ink = [[False] * w for _ in range(h)]
    x = x0
    for c in word:
        rows = LETTERS[c]
        for j, r in enumerate(rows):
            shift = (letter_h - 1 - j) // LEAN
            for i, ch in enumerate(r):
                if ch == "#":
                    ink[y0 + j][x + i + shift] = True
        x += len(rows[0]) + gap

    def at(xx, yy):
        return 0 <= xx < w and 0 <= yy < h and ink[yy][xx]

    # Chrome: a pale sky down to the horizon, then a sharp step into a violet
    # ground that warms to pink and orange at the foot of the letters.
    sky = cv.ramp(["ffffff", "e8fcff", "c4f4ff", "96e4ff", "6ccaf8", "4aa4ec", "3a80dc"])
    ground = cv.ramp(["4a2aa0", "7436b8", "a444c4", "d852b8", "ff6aa8", "ff9a88"])
    rim, under = cv.color("ffffff"), cv.color("2a1a70")
    horizon = y0 + 7
    for yy in range(h):
        for xx in range(w):
            if not at(xx, yy):
                continue
            r = yy - y0
            if yy < horizon:
                ch = sky[min(len(sky) - 1, r)]
                if not at(xx, yy - 1):
                    ch = rim  # the lit top of a stroke
            else:
                ch = ground[min(len(ground) - 1, int((yy - horizon) / float(letter_h - 7) * len(ground)))]
                if not at(xx, yy + 1) and yy < y0 + letter_h - 1:
                    ch = under  # the shaded underside of a bar
            cv.set(xx, yy, ch)
    # A one-pixel drop shadow down and right, then the outline.
    shadow = cv.color("1a1050")
    marks = [(xx, yy) for yy in range(h) for xx in range(w)
             if not at(xx, yy) and at(xx - 1, yy - 1)]
    for xx, yy in marks:
        cv.set(xx, yy, shadow)
    cv.outline(cv.color("04040e"), diagonal=True)
    # The veil: a thin band of light sweeping under the word, fading out.
    veil = [cv.color(with_alpha("7ae8ff", a)) for a in (0.95, 0.75, 0.55, 0.38, 0.22)]
    base = y0 + letter_h + 3
    for xx in range(x0 + 2, w - 3):
        t = (xx - x0) / float(w - x0)
        yc = base + int(round(1.5 * math.sin(t * math.pi)))
        if cv.get(xx, yc) == ".":
            cv.set(xx, yc, veil[min(4, int(abs(t - 0.35) * 7))])
    star(cv, x0 + lean + 1, y0 - 1)
    star(cv, w - 4, base - 2, small=True)
    return cv


def star(cv, sx, sy, small=False):
    core, glow = cv.color("ffffff"), cv.color("bff6ff")
    dim = cv.color(with_alpha("7ae8ff", 0.55))
    cv.set(sx, sy, core)
    arms = 1 if small else 2
    for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
        cv.set(sx + dx, sy + dy, glow)
        if arms > 1:
            cv.set(sx + 2 * dx, sy + 2 * dy, dim)


# ---------------------------------------------------------------------------
# Plates, buttons and toggles: rounded rectangles with a dark outline, a
# bevelled rim lit from the upper left and a filled inside.

def rounded(w, h, r):
    def inside(x, y):
        qx = max(abs(x + 0.5 - w / 2.0) - (w / 2.0 - r), 0)
        qy = max(abs(y + 0.5 - h / 2.0) - (h / 2.0 - r), 0)
        return math.hypot(qx, qy) <= r + 0.01
    return [[inside(x, y) for x in range(w)] for y in range(h)]


def ring(mask, x, y, limit=4):
    """How many rings in from the outside a pixel lies, and the way out."""
    h, w = len(mask), len(mask[0])
    best, bx, by = 99, 0.0, 0.0
    for yy in range(y - limit, y + limit + 1):
        for xx in range(x - limit, x + limit + 1):
            if not (0 <= xx < w and 0 <= yy < h) or not mask[yy][xx]:
                d = max(abs(xx - x), abs(yy - y))
                if d < best or (d == best and math.hypot(xx - x, yy - y) < math.hypot(bx, by)):
                    best, bx, by = d, xx - x, yy - y
    n = math.hypot(bx, by) or 1.0
    return best, bx / n, by / n


def plate(w, h, r, outline, lit, dark, fill):
    cv = Canvas(w, h)
    mask = rounded(w, h, r)
    o, bl, bd = cv.color(outline), cv.color(lit), cv.color(dark)
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            d, nx, ny = ring(mask, x, y)
            if d <= 1:
                cv.set(x, y, o)
            elif d == 2:
                cv.set(x, y, bl if nx * LIGHT[0] + ny * LIGHT[1] > -0.2 else bd)
            else:
                cv.set(x, y, cv.color(fill(x, y, d)))
    return cv, mask


def panel(w, h):
    """Dark glass with a bright frame, an inner hairline and corner studs."""
    shades = [with_alpha(mix("24306a", "070b1e", (i / 6.0) ** 0.8), 0.93) for i in range(7)]

    def fill(x, y, d):
        if d == 3:
            return "0a1434f0"
        if d == 4 and y < h // 2:
            return with_alpha("5ab4e8", 0.45)
        v = clamp(y / float(h - 1)) ** 0.9 * 6
        return shades[max(0, min(6, int(math.floor(v + bayer(x, y) * 0.98))))]
    cv, _ = plate(w, h, 4, "02040e", "8ae0ff", "3a78b8", fill)
    stud = cv.color("d8f8ff")
    for x, y in [(4, 4), (w - 5, 4), (4, h - 5), (w - 5, h - 5)]:
        cv.set(x, y, stud)
    return cv


def button(w, h, top, low, lit, dark, outline, gloss, gloss_rows=None):
    """A raised button: a gradient face, a glossy band up top, a lip below."""
    gloss_rows = h // 5 + 1 if gloss_rows is None else gloss_rows

    def fill(x, y, d):
        c = mix(top, low, y / float(h - 1))
        if 3 <= y < 3 + gloss_rows and d > 3:
            c = gloss
        if y >= h - 4 and d > 2:
            c = mix(low, outline, 0.45)
        return c
    cv, _ = plate(w, h, 4, outline, lit, dark, fill)
    return cv


def blue_button(w, h):
    return button(w, h, "4a8cf0", "1a3a98", "b8e4ff", "1a2c6a", "040a24", "6aacff")


def red_button(w, h):
    return button(w, h, "e85a5a", "8a1a2a", "ffc8c0", "5a1020", "1e0408", "ff8a80")


def gold_button(w, h):
    """The rewarded advert's button: warm gold, its caption in dark ink on top."""
    # a thin gloss: three lines of caption fill the face
    return button(w, h, "ffe070", "e0900c", "fff4c0", "a05a08", "2a1400", "fff0a0", gloss_rows=1)


def advert_glow(w, h):
    """The blinking halo round the advert button: a golden ring, clear inside."""
    cv = Canvas(w, h)
    mask = rounded(w, h, 6)
    shades = [cv.color(with_alpha("ffd84a", a)) for a in (0.85, 0.55, 0.3)]
    core = cv.color("fff4b0")
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            d = ring(mask, x, y)[0]
            if d == 1:
                cv.set(x, y, shades[1])
            elif d == 2:
                cv.set(x, y, core if (x + y) % 6 == 0 else shades[0])
            elif d == 3:
                cv.set(x, y, shades[2])
    return cv


def toggle(w, h, on):
    """One half of an on/off pair: lit green when chosen, dim slate when not."""
    if on:
        return button(w, h, "4ad890", "1a7a48", "c8ffe0", "0e4a2a", "021a0c", "7affb8")
    return button(w, h, "3a4468", "1e2440", "7a88b0", "141a30", "04060e", "4a567a")


def ribbon(w, h):
    """The band a menu's title sits on: gold with notched tails."""
    cv = Canvas(w, h)
    face = cv.ramp(["fff0a0", "ffd860", "f0b030", "d08a18"])
    o, fold, tail = cv.color("2a1400"), cv.color("8a4a08"), cv.color("c07a14")
    notch = 4
    for y in range(h):
        for x in range(w):
            # tails on both ends with a V cut out of them
            edge = min(x, w - 1 - x)
            cut = abs(y - (h - 1) / 2.0) < (notch - edge) * 0.9
            if edge < notch and cut:
                continue
            if y in (0, h - 1) or (edge == 0) or (edge < notch and abs(y - (h - 1) / 2.0) < (notch - edge) * 0.9 + 1):
                cv.set(x, y, o)
            elif edge < notch + 3:
                cv.set(x, y, tail if edge >= notch else fold)
            else:
                t = (y - 1) / float(h - 3)
                cv.set(x, y, face[min(3, int(t * 4))])
            if edge == notch + 3 and 0 < y < h - 1:
                cv.set(x, y, fold)
    return cv


def build():
    return [
        ("logo_starveil", logo(), "the game's name on the title"),
        ("menu_panel_3", panel(88, 72), "plate of a menu of three buttons (440x360)"),
        ("menu_panel_settings", panel(104, 110), "plate of the settings menu (520x550)"),
        ("menu_panel_confirm", panel(104, 64), "plate of the reset confirmation (520x320)"),
        ("menu_panel_end", panel(104, 100), "plate of the end menu (520x500)"),
        ("menu_panel_reward", panel(104, 64), "plate of the reward panel (520x320)"),
        ("menu_button", blue_button(72, 16), "a menu button (360x80)"),
        ("menu_button_small", blue_button(40, 16), "a short button, side by side in pairs (200x80)"),
        ("menu_button_quit", red_button(72, 16), "the button that leaves the game (360x80)"),
        ("menu_button_quit_small", red_button(40, 16), "a short red button (200x80)"),
        ("menu_button_reset", red_button(96, 16), "the wide red button of the progress reset (480x80)"),
        ("menu_button_advert", gold_button(100, 36), "the rewarded advert's button (500x180)"),
        ("menu_advert_glow", advert_glow(104, 40), "its blinking halo (520x200)"),
        ("menu_toggle_on", toggle(20, 16, True), "a chosen setting (100x80)"),
        ("menu_toggle_off", toggle(20, 16, False), "the setting not chosen (100x80)"),
        ("menu_ribbon", ribbon(96, 15), "the band under a menu's title (480x75)"),
    ]


def main(out_dir):
    write_spr(os.path.join(out_dir, "menus.spr"), [
        "Starveil title, end screen and menus: the logo, plates, buttons and toggles.",
        "Shown at five canvas units a pixel, the ships' pixel size; never stretched.",
        "Generated by tests/tools/art_world/make_menus.py; edit the script, not this file.",
    ], [], [(name, cv, 16, None, comment) for name, cv, comment in build()])


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites"))
