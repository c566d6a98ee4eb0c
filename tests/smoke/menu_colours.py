#!/usr/bin/env python3
"""Counts what a screenshot of the game shows of the menus' pictures.

    menu_colours.py SHOT.rgb WIDTH HEIGHT SPRITES_DIR PICTURE=MIN|PICTURE<MAX ...

For each named picture of menus.spr, "FILE.PICTURE" of another file, or a
group ("enemies" for the enemy ships, "blue_button" and "red_button" for the buttons of each colour, which
share their colours), the pixels of the screenshot (raw 8-bit RGB from
ImageMagick) are counted that have a colour only that picture uses, opaque,
among all the game's pictures.
"NAME=MIN" wants at least MIN such pixels, "NAME<MAX" fewer than MAX.
Prints the counts; exits 1 with the reasons when a wish is not met.
"""
import re
import sys
from pathlib import Path

GROUPS = {
    "blue_button": ("menu_button", "menu_button_small"),
    "red_button": ("menu_button_quit", "menu_button_quit_small", "menu_button_reset"),
}
COLOUR_LINE = re.compile(r"^(\S) ([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})\s*(#.*)?$")


def pictures(path):
    """name -> set of opaque colours (bytes) of every picture in a .spr file."""
    out, name, colours, palettes, pal_name = {}, None, {}, {}, None
    for raw in path.read_text().splitlines():
        line = raw.strip()
        if not line or line.startswith("# "):
            continue
        parts = line.split()
        if name is None and pal_name is None:
            if parts[0] == "palette":
                pal_name, colours = parts[1], {}
            elif parts[0] == "sprite":
                name, colours = parts[1], {}
                for opt in parts[2:]:
                    if opt.startswith("palette="):
                        colours = dict(palettes.get(opt[8:], {}))
                out[name] = set()
            continue
        if line == "end":
            if pal_name is not None:
                palettes[pal_name] = colours
            pal_name = name = None
            continue
        m = COLOUR_LINE.match(line)
        if m:
            colours[m.group(1)] = m.group(2)
            continue
        if name is not None:
            for c in line:
                h = colours.get(c)
                if h and (len(h) == 6 or h[6:].lower() == "ff"):
                    out[name].add(bytes.fromhex(h[:6]))
    return out


def main():
    shot, w, h, sprites = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), Path(sys.argv[4])
    wishes = sys.argv[5:]
    every = {}
    for f in sorted(sprites.glob("*.spr")):
        for name, cols in pictures(f).items():
            every[(f.stem, name)] = cols
    # A group: one picture of menus.spr, or "enemies" for all enemy ships.
    def members(key):
        if key in GROUPS:
            return {("menus", n) for n in GROUPS[key]}
        if key == "enemies":
            return {k for k in every if k[0] == "enemies"}
        if "." in key:
            return {tuple(key.split(".", 1))}
        return {("menus", key)}
    unique = {}
    for wish in wishes:
        key = re.split(r"[=<]", wish)[0]
        group = members(key)
        if not group <= set(every):
            continue
        mine = set().union(*(every[k] for k in group))
        others = set().union(*(c for k, c in every.items() if k not in group))
        unique[key] = mine - others
    data = shot.read_bytes()
    if len(data) != w * h * 3:
        print(f"screenshot is {len(data)} bytes, not {w}x{h} RGB")
        return 1
    counts = {key: 0 for key in unique}
    lookup = {}
    for key, cols in unique.items():
        for c in cols:
            lookup[c] = key
    for i in range(0, len(data), 3):
        key = lookup.get(data[i:i + 3])
        if key:
            counts[key] += 1
    problems = []
    shown = []
    for wish in wishes:
        m = re.match(r"^([a-z_0-9.]+)([=<])(\d+)$", wish)
        if not m or m.group(1) not in unique:
            problems.append(f"cannot read the wish {wish!r}")
            continue
        key, op, n = m.group(1), m.group(2), int(m.group(3))
        shown.append(f"{key} {counts[key]}")
        if op == "=" and counts[key] < n:
            problems.append(f"{key}: {counts[key]} pixels of its own colours, want at least {n}")
        if op == "<" and counts[key] >= n:
            problems.append(f"{key}: {counts[key]} pixels of its own colours, want fewer than {n}")
    print(f"{shot.name}: " + ", ".join(shown))
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
