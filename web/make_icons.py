#!/usr/bin/env python3
"""The page's icons and its loading screen's logo, drawn from our own pixel
art: our fighter on deep space with a few stars, and the title logo, scaled
up by whole pixels so they stay crisp.

    python3 web/make_icons.py SPRITES_DIR OUT_DIR

Writes icon-192.png, icon-512.png (both fit a round mask: the ship keeps
inside the middle 60 %), apple-touch-icon.png (180 px) and logo.png.
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SPR2PNG = os.path.join(HERE, "..", "tests", "tools", "spr2png.py")

SPACE = (0x0b, 0x0a, 0x1e)
# Stars in sixteenths of the icon: (x, y, size in icon pixels / 64, colour).
STARS = [(2.5, 3.0, 1, (0xdd, 0xe8, 0xf5)), (13.0, 2.2, 1, (0x9a, 0xf2, 0xff)),
         (12.2, 12.8, 1, (0xff, 0xe6, 0xa8)), (3.4, 12.0, 1, (0x9f, 0xb4, 0xd6)),
         (7.0, 1.4, 0.6, (0x5d, 0x74, 0xa8)), (14.4, 8.4, 0.6, (0x5d, 0x74, 0xa8))]


def load_spr2png():
    spec = importlib.util.spec_from_file_location("spr2png", SPR2PNG)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def find_picture(spr, sprites_dir, name):
    palettes, errors = {}, []
    for file in sorted(os.listdir(sprites_dir)):
        if not file.endswith(".spr"):
            continue
        with open(os.path.join(sprites_dir, file), encoding="utf-8") as f:
            for pic in spr.parse_spr(f.read(), file, palettes, errors):
                if pic.name == name:
                    return pic
    raise SystemExit("make_icons: no picture named %s in %s" % (name, sprites_dir))


def draw_icon(spr, ship, size):
    canvas = spr.Canvas(size, size, SPACE)
    for sx, sy, s, colour in STARS:
        dot = max(1, round(size * s / 64))
        canvas.rect(round(sx * size / 16), round(sy * size / 16), dot, dot, colour + (255,))
    scale = max(1, (size * 6 // 10) // max(ship.width, ship.height))
    x0 = (size - ship.width * scale) // 2
    y0 = (size - ship.height * scale) // 2
    for j, row in enumerate(ship.pixels):
        for i, c in enumerate(row):
            if c[3]:
                canvas.rect(x0 + i * scale, y0 + j * scale, scale, scale, c)
    return canvas.png()


def draw_logo(spr, logo, scale=4):
    canvas = spr.Canvas(logo.width * scale, logo.height * scale, SPACE)
    for j, row in enumerate(logo.pixels):
        for i, c in enumerate(row):
            if c[3]:
                canvas.rect(i * scale, j * scale, scale, scale, c)
    return canvas.png()


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    sprites_dir, out_dir = argv
    spr = load_spr2png()
    ship = find_picture(spr, sprites_dir, "ship")
    os.makedirs(out_dir, exist_ok=True)
    for name, size in (("icon-192.png", 192), ("icon-512.png", 512), ("apple-touch-icon.png", 180)):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(draw_icon(spr, ship, size))
    with open(os.path.join(out_dir, "logo.png"), "wb") as f:
        f.write(draw_logo(spr, find_picture(spr, sprites_dir, "title_logo")))


if __name__ == "__main__":
    main(sys.argv[1:])
