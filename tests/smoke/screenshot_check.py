#!/usr/bin/env python3
"""Checks a screenshot of the game window (raw 8-bit RGB, from ImageMagick).

    screenshot_check.py SHOT.rgb WIDTH HEIGHT SPRITES_DIR

The 9:16 view must sit centred in the window on whole pixels with pure black
bars round it, be covered by the backdrop (no black pixels inside), and show
enemy ships: pixels of colours that only the enemy pictures use.
Prints what it found; exits 1 with the reasons when a check fails.
"""
import re
import sys
from pathlib import Path

COLOUR_LINE = re.compile(r"^(\S) ([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})\s*(#.*)?$")
MIN_ENEMY_PIXELS = 40


def view_rect(w, h):
    """The letterboxed 9:16 rectangle, as the renderer places it (top-left origin)."""
    if w > h * 9 / 16:
        vh, vw = h, int(h * 9 / 16 + 0.5)
    else:
        vw, vh = w, int(w * 16 / 9 + 0.5)
    vw, vh = min(vw, w), min(vh, h)
    x, y_bottom = (w - vw) // 2, (h - vh) // 2
    return x, h - y_bottom - vh, vw, vh


def opaque_colours(path):
    colours = set()
    for line in path.read_text().splitlines():
        m = COLOUR_LINE.match(line.strip())
        if m and (len(m.group(2)) == 6 or m.group(2)[6:].lower() == "ff"):
            colours.add(bytes.fromhex(m.group(2)[:6]))
    return colours


def enemy_only_colours(sprites):
    enemy = opaque_colours(sprites / "enemies.spr")
    for other in sprites.glob("*.spr"):
        if other.name != "enemies.spr":
            enemy -= opaque_colours(other)
    return enemy


def main():
    shot, w, h, sprites = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), Path(sys.argv[4])
    data = shot.read_bytes()
    if len(data) != w * h * 3:
        print(f"screenshot is {len(data)} bytes, not {w}x{h} RGB")
        return 1
    vx, vy, vw, vh = view_rect(w, h)
    enemy = enemy_only_colours(sprites)
    lit_bars, dark_view, enemy_pixels = 0, 0, 0
    first_lit_bar = None
    for y in range(h):
        row = data[y * w * 3:(y + 1) * w * 3]
        inside_rows = vy <= y < vy + vh
        for x in range(w):
            p = row[x * 3:x * 3 + 3]
            if inside_rows and vx <= x < vx + vw:
                if p == b"\0\0\0":
                    dark_view += 1
                elif p in enemy:
                    enemy_pixels += 1
            elif p != b"\0\0\0":
                lit_bars += 1
                first_lit_bar = first_lit_bar or (x, y, p.hex())
    print(f"{w}x{h}: view {vw}x{vh} at {vx},{vy}; bar pixels lit {lit_bars}; "
          f"black pixels in the view {dark_view}; enemy-coloured pixels {enemy_pixels} "
          f"({len(enemy)} enemy-only colours)")
    problems = []
    if lit_bars:
        problems.append(f"the bars round the 9:16 view are not black (first at {first_lit_bar})")
    if dark_view:
        problems.append(f"{dark_view} black pixels inside the view: the backdrop does not cover it, "
                        "or the view is not where a centred 9:16 rectangle belongs")
    if enemy_pixels < MIN_ENEMY_PIXELS:
        problems.append(f"only {enemy_pixels} enemy-coloured pixels: no enemy ships on screen")
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
