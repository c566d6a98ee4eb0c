#!/usr/bin/env python3
"""Checks the bullets, pick-ups, beams, effects, backdrop, HUD and font art.

    python3 tests/tools/art_world/check_art.py [SPRITE_DIR]

Reads shots/items/beams/fx/backdrop/hud/font.spr and checks what the game
relies on: every picture it names is there with a sensible size, the strip
pictures join seamlessly in any order and stay dark, enemy bullets are hot
with a white core and a dark rim, our shots are cool, beams are brightest in
the middle, and the font covers printable ASCII.  Prints one line per
problem; exit status 1 when there is any.
"""
import colorsys
import math
import os
import re
import sys

FILES = ["shots", "items", "beams", "fx", "backdrop", "hud", "font"]

# name: (min w, max w, min h, max h)
SIZES = {
    "bullet_player": (2, 4, 6, 10), "bullet_player_b": (3, 7, 6, 12), "bullet_drone": (2, 4, 4, 8),
    "bullet_enemy_a": (5, 9, 5, 9), "bullet_enemy_b": (3, 6, 6, 10), "bullet_boss_a": (9, 13, 9, 13),
    "bullet_boss_b": (5, 9, 5, 9),
    "item_coin": (10, 14, 10, 14), "item_power": (10, 14, 10, 14), "item_boom": (10, 14, 10, 14),
    "item_bluelaser": (10, 14, 10, 14), "item_redlaser": (10, 14, 10, 14), "item_shield": (10, 14, 10, 14),
    "beam_blue": (8, 12, 32, 32), "beam_red": (8, 12, 32, 32), "beam_yellow": (8, 12, 32, 32),
    "beam_purple": (8, 12, 32, 32), "beam_station": (8, 12, 32, 32), "shield": (36, 44, 36, 44),
    "flash": (16, 16, 16, 16), "beam_flare": (12, 20, 12, 20),
    "bg_0": (120, 120, 202, 202), "bg_1": (120, 120, 202, 202), "bg_2": (120, 120, 202, 202),
    "planet_0": (64, 112, 56, 112), "planet_1": (64, 112, 56, 112), "planet_2": (64, 112, 56, 112),
    "nebula_0": (80, 112, 80, 112), "nebula_1": (80, 112, 80, 112), "galaxy_0": (56, 80, 56, 80),
    "icon_life": (16, 16, 16, 16), "icon_bomb": (16, 16, 16, 16), "button_bomb": (36, 36, 36, 36),
    "button_pause": (14, 18, 14, 18), "panel": (24, 40, 24, 40), "button": (40, 56, 12, 20),
    "toggle_on": (14, 18, 14, 18), "toggle_off": (14, 18, 14, 18), "ad_banner": (56, 72, 12, 20),
    "bar_frame": (24, 24, 4, 4), "bar_fill": (22, 22, 2, 2), "title_logo": (80, 112, 16, 32),
    "hud_band": (1, 8, 40, 64), "fade": (1, 8, 16, 128), "banner_plate": (160, 160, 48, 48),
    "panel_tall": (160, 160, 184, 184), "panel_short": (160, 160, 136, 136), "divider": (140, 140, 2, 2),
    "button_continue": (120, 120, 32, 32), "button_advert": (128, 128, 32, 32),
    "advert_glow": (144, 144, 48, 48), "ribbon_gold": (160, 160, 24, 24),
}
SIZES.update({"explosion_%d" % k: (20, 28, 20, 28) for k in range(6)})

COLOUR = re.compile(r"^(\S)\s+([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$")


def parse(path, problems):
    pics, palettes = {}, {}
    mode, name, colours, rows, ppu = None, None, {}, [], 16.0
    for no, raw in enumerate(open(path).read().splitlines(), 1):
        line = raw.strip()
        where = "%s:%d" % (os.path.basename(path), no)
        if not line or (line.startswith("#") and (mode != "sprite" or line.startswith("# "))):
            continue
        if line == "end":
            if mode == "palette":
                palettes[name] = colours
            elif mode == "sprite":
                if not rows or any(len(r) != len(rows[0]) for r in rows):
                    problems.append("%s: picture %s has ragged or no rows" % (where, name))
                else:
                    pics[name] = {"ppu": ppu, "rows": rows, "colours": colours}
            mode = None
            continue
        if mode is None:
            parts = line.split()
            if parts[0] in ("palette", "sprite") and len(parts) > 1:
                mode, name, colours, rows, ppu = parts[0], parts[1], {}, [], 16.0
                for opt in parts[2:]:
                    if opt.startswith("ppu="):
                        ppu = float(opt[4:])
                    elif opt.startswith("palette="):
                        colours = dict(palettes.get(opt[8:], {}))
            else:
                problems.append("%s: unexpected line" % where)
            continue
        m = COLOUR.match(line)
        if m:
            colours[m.group(1)] = m.group(2).lower()
            continue
        if mode == "palette" or " " in line:
            problems.append("%s: bad line %r" % (where, line))
            continue
        for c in line:
            if c != "." and c not in colours:
                problems.append("%s: unknown colour %r in %s" % (where, c, name))
        rows.append(line)
    if mode:
        problems.append("%s: block not closed" % os.path.basename(path))
    return pics


def rgba(pic, x, y):
    c = pic["rows"][y][x]
    h = pic["colours"].get(c)
    if h is None:
        return (0, 0, 0, 0)
    v = [int(h[i:i + 2], 16) for i in range(0, len(h), 2)]
    return tuple(v) if len(v) == 4 else tuple(v) + (255,)


def pixels(pic):
    for y in range(len(pic["rows"])):
        for x in range(len(pic["rows"][0])):
            p = rgba(pic, x, y)
            if p[3] > 0:
                yield x, y, p


def lum(p):
    return (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0


def hue(pic):
    """The hue (degrees) of a picture's saturated mid-tones, weighted by saturation."""
    x = y = 0.0
    for _, _, c in pixels(pic):
        h, l, s = colorsys.rgb_to_hls(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0)
        if s > 0.4 and 0.2 < l < 0.85:
            x += math.cos(h * 2 * math.pi) * s
            y += math.sin(h * 2 * math.pi) * s
    return math.degrees(math.atan2(y, x)) % 360


def outline_dark(pic):
    """True when every opaque pixel beside a see-through one (or the border) is dark."""
    rows = pic["rows"]
    h, w = len(rows), len(rows[0])
    for y in range(h):
        for x in range(w):
            if rgba(pic, x, y)[3] == 0:
                continue
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if not (0 <= nx < w and 0 <= ny < h) or rgba(pic, nx, ny)[3] == 0:
                    if lum(rgba(pic, x, y)) >= 0.3:
                        return False
    return True


def check(sprite_dir):
    problems = []
    pics = {}
    for f in FILES:
        path = os.path.join(sprite_dir, f + ".spr")
        if not os.path.exists(path):
            problems.append("missing %s.spr" % f)
            continue
        for n, p in parse(path, problems).items():
            if n in pics:
                problems.append("%s defined twice" % n)
            pics[n] = p

    for n, (w0, w1, h0, h1) in SIZES.items():
        p = pics.get(n)
        if not p:
            problems.append("missing picture %s" % n)
            continue
        w, h = len(p["rows"][0]), len(p["rows"])
        if not (w0 <= w <= w1 and h0 <= h <= h1):
            problems.append("%s is %dx%d, expected %d-%d x %d-%d" % (n, w, h, w0, w1, h0, h1))

    # the strip: same single colour on the first and last rows of every picture,
    # nothing bright near those rows, and dark overall
    edge = set()
    for n in ("bg_0", "bg_1", "bg_2"):
        p = pics.get(n)
        if not p:
            continue
        h = len(p["rows"])
        for y in (0, 1, h - 2, h - 1):
            edge |= {rgba(p, x, y) for x in range(len(p["rows"][0]))}
        for x, y, c in pixels(p):
            if (y < 3 or y >= h - 3) and lum(c) > 0.12:
                problems.append("%s: bright pixel at the edge row %d" % (n, y))
                break
        mean = sum(lum(c) for _, _, c in pixels(p)) / (len(p["rows"]) * len(p["rows"][0]))
        if mean > 0.12:
            problems.append("%s is too bright (mean %.3f)" % (n, mean))
    if len(edge) > 1:
        problems.append("strip edges use %d colours; they must share one" % len(edge))

    # enemy bullets: hot colours, a white core and a dark rim
    for n in ("bullet_enemy_a", "bullet_enemy_b", "bullet_boss_a", "bullet_boss_b"):
        p = pics.get(n)
        if not p:
            continue
        cs = [c for _, _, c in pixels(p)]
        if not any(lum(c) > 0.9 for c in cs):
            problems.append("%s has no white core" % n)
        if not any(lum(c) < 0.15 and c[3] == 255 for c in cs):
            problems.append("%s has no dark rim" % n)
        if not any(c[0] > 200 and c[0] > c[2] + 60 for c in cs) and \
                not any(c[0] > 200 and c[2] > 150 and c[1] < 100 for c in cs):
            problems.append("%s is not a hot colour" % n)
    # our shots: cool
    for n in ("bullet_player", "bullet_player_b", "bullet_drone"):
        p = pics.get(n)
        if p and any(c[0] > c[2] + 20 and c[0] > c[1] for _, _, c in pixels(p)):
            problems.append("%s has warm pixels" % n)

    # beams: the middle column is the brightest and most opaque, edges fade
    for n in ("beam_blue", "beam_red", "beam_yellow", "beam_purple", "beam_station"):
        p = pics.get(n)
        if not p:
            continue
        w = len(p["rows"][0])
        for y in range(len(p["rows"])):
            mid, side = rgba(p, w // 2, y), rgba(p, 0, y)
            if not (mid[3] == 255 and side[3] < 128 and lum(mid) > lum(side)):
                problems.append("%s row %d: the middle must be bright and the edge soft" % (n, y))
                break

    # boss bullets fly through the pick-ups they knock loose: a hue no pick-up
    # wears and a dark outline all round keep them apart
    items = ("item_coin", "item_power", "item_boom", "item_bluelaser", "item_redlaser", "item_shield")
    for n in ("bullet_boss_a", "bullet_boss_b"):
        p = pics.get(n)
        if not p:
            continue
        if not outline_dark(p):
            problems.append("%s has a light pixel on its outline" % n)
        for m in items:
            q = pics.get(m)
            if not q:
                continue
            d = abs(hue(p) - hue(q)) % 360
            if min(d, 360 - d) < 40:
                problems.append("%s (hue %.0f) is too close in colour to %s (hue %.0f)" % (n, hue(p), m, hue(q)))

    # font: printable ASCII, 8 rows, white ink, equal digits
    digit_w = set()
    for code in range(0x20, 0x7f):
        n = "glyph_%02x" % code
        p = pics.get(n)
        if not p:
            problems.append("font lacks %s (%r)" % (n, chr(code)))
            continue
        if len(p["rows"]) != 8 or p["ppu"] != 8:
            problems.append("%s must be 8 rows at ppu=8" % n)
        if any(c[:3] != (255, 255, 255) for _, _, c in pixels(p)):
            problems.append("%s ink is not white" % n)
        if code != 0x20 and not any(True for _ in pixels(p)):
            problems.append("%s is blank" % n)
        if chr(code).isdigit():
            digit_w.add(len(p["rows"][0]))
    if len(digit_w) > 1:
        problems.append("digits have different widths %s" % sorted(digit_w))
    return problems


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    d = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites")
    found = check(d)
    for line in found:
        print(line)
    print("%d problem(s)" % len(found))
    sys.exit(1 if found else 0)
