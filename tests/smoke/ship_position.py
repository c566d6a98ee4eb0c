#!/usr/bin/env python3
"""Where the ship is in a screenshot of the game.

    ship_position.py SHOT.rgb WIDTH HEIGHT SPRITES_DIR

Finds the pixels (raw 8-bit RGB from ImageMagick) whose colour only the
ship's picture uses among all the game's pictures, below the HUD band (the
life icons up there are small ships too), and prints their centre "X Y" in
pixels from the top left and their count. Exits 1 when no ship is seen.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from menu_colours import pictures  # noqa: E402


def main():
    shot, w, h, sprites = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), Path(sys.argv[4])
    every = {}
    for f in sorted(sprites.glob("*.spr")):
        for name, cols in pictures(f).items():
            every[(f.stem, name)] = cols
    ship = every[("ships", "ship")]
    others = set().union(*(c for k, c in every.items() if k != ("ships", "ship") and k[1] != "ship_hit"))
    own = ship - others
    if not own:
        print("the ship has no colour of its own")
        return 1
    data = shot.read_bytes()
    top = h // 8  # below the HUD band
    xs = ys = n = 0
    for y in range(top, h):
        row = data[(y * w) * 3:(y * w + w) * 3]
        for x in range(w):
            if row[x * 3:x * 3 + 3] in own:
                xs += x
                ys += y
                n += 1
    if n < 8:
        print("no ship seen (%d pixels)" % n)
        return 1
    print("%.1f %.1f %d" % (xs / n, ys / n, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
