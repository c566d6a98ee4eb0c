#!/usr/bin/env python3
"""Where the ship is and how many bombs the HUD shows, in a screenshot.

    keys_shot_check.py SHOT.rgb WIDTH HEIGHT SPRITES_DIR [--min-x X] [--max-x X] [--bombs N]

SHOT.rgb is raw 8-bit RGB (ImageMagick's rgb:), a window of 9:16 (no bars).
The ship is found by the colours only its pictures use; its centre is given
in world units (x from -3.375 to 3.375 across the view). The bomb icons are
the three HUD slots; a slot counts as shown when icon-coloured pixels fill
it. Prints what it found; exits 1 when a bound given is not met.
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from menu_colours import pictures  # noqa: E402

HALF_HEIGHT = 6.0            # the camera's orthographic size, world units
CANVAS_W, CANVAS_H = 540, 960
BOMB_SLOTS = [(-237, 396), (-186, 396), (-135, 396)]  # canvas centres of the icons, 48 x 48
MIN_SHIP_PIXELS = 30


def sprite_colours(sprites):
    """{picture name: set of opaque RGB bytes} over every .spr file."""
    out = {}
    for path in sorted(sprites.glob("*.spr")):
        out.update(pictures(path))
    return out


def only(colours, mine):
    own = set().union(*(colours[n] for n in mine))
    others = set().union(*(c for n, c in colours.items() if n not in mine))
    return own - others


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("shot")
    ap.add_argument("w", type=int)
    ap.add_argument("h", type=int)
    ap.add_argument("sprites")
    ap.add_argument("--min-x", type=float)
    ap.add_argument("--max-x", type=float)
    ap.add_argument("--bombs", type=int)
    a = ap.parse_args()
    data = Path(a.shot).read_bytes()
    w, h = a.w, a.h
    if len(data) != w * h * 3:
        print(f"screenshot is {len(data)} bytes, not {w}x{h} RGB")
        return 1
    colours = sprite_colours(Path(a.sprites))
    ship = only(colours, {"ship", "ship_hit"})
    bomb = only(colours, {"icon_bomb"}) or colours["icon_bomb"]
    px_per_unit = h / (2 * HALF_HEIGHT)
    xs = []
    for y in range(h // 2, h):  # the ship flies in the lower half
        row = data[y * w * 3:(y + 1) * w * 3]
        for x in range(w):
            if row[x * 3:x * 3 + 3] in ship:
                xs.append(x)
    problems = []
    ship_x = None
    if len(xs) < MIN_SHIP_PIXELS:
        problems.append(f"only {len(xs)} ship-coloured pixels: no ship on screen")
    else:
        ship_x = (sum(xs) / len(xs) - w / 2) / px_per_unit
    shown = 0
    scale = w / CANVAS_W
    for cx, cy in BOMB_SLOTS:
        x0, y0 = int((cx + CANVAS_W / 2 - 24) * scale), int((CANVAS_H / 2 - cy - 24) * scale)
        n = sum(1 for y in range(y0, y0 + int(48 * scale)) for x in range(x0, x0 + int(48 * scale))
                if data[(y * w + x) * 3:(y * w + x) * 3 + 3] in bomb)
        shown += n > 100 * scale * scale
    print(f"ship at x = {ship_x if ship_x is None else round(ship_x, 2)} ({len(xs)} pixels, "
          f"{len(ship)} ship-only colours); bomb icons shown: {shown}")
    if ship_x is not None and a.min_x is not None and ship_x < a.min_x:
        problems.append(f"the ship is at x {ship_x:.2f}, left of {a.min_x}")
    if ship_x is not None and a.max_x is not None and ship_x > a.max_x:
        problems.append(f"the ship is at x {ship_x:.2f}, right of {a.max_x}")
    if a.bombs is not None and shown != a.bombs:
        problems.append(f"{shown} bomb icons shown, want {a.bombs}")
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
