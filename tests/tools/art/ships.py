#!/usr/bin/env python3
"""Draws our ship and its escort drone into resources/sprites/ships.spr.

    python3 tests/tools/art/ships.py [OUT.spr]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import Canvas, Picture, from_text, write_spr  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

OUTLINE = "0b1030"
HULL = ["34406e", "5d74a8", "9fb4d6", "dde8f5", "ffffff"]
BLUE = ["16235e", "2543a8", "3a7ce6", "78c0ff", "c8f0ff"]
CANOPY = ["0a3350", "12739a", "2cc0de", "9af2ff", "ffffff"]
FLAME = ["1f5fd0", "3fa8ff", "a8ecff", "ffffff"]


def ship():
    c = Canvas(16, 16)
    # main wings: a delta swept back to blue tips
    wing = c.poly_mask([(7.5, 5.0), (1.0, 11.5), (1.0, 13.0), (7.5, 13.0)])
    c.shade(wing, HULL, bevel=1.6, bias=0.3)
    # wingtip cannons
    guns = c.rect_mask(1, 8, 3, 14)
    c.shade(guns, BLUE, bevel=1.0)
    # fuselage, pointed nose at the top
    body = c.poly_mask([(8.0, 0.4), (9.7, 4.0), (10.4, 9.0), (10.0, 14.0),
                        (6.0, 14.0), (5.6, 9.0), (6.3, 4.0)], mirror=False)
    c.shade(body, HULL, bevel=2.2, seam=1, bias=0.5)
    # canopy
    cp = c.ellipse_mask(8.0, 6.0, 1.3, 2.3, mirror=False)
    c.shade(cp, CANOPY, bevel=1.4, bias=0.4)
    # blue stripes along the wings
    c.line(3, 12, 5, 10, BLUE[2])
    c.set(6, 9, BLUE[2])
    c.replace(None, None)
    c.outline(OUTLINE)
    # twin nozzles and their flames
    for x in (6, 9):
        c.set(x, 14, BLUE[1], mirror=False)
        c.set(x, 15, FLAME[2] + "e0", mirror=False)
    c.set(7, 14, HULL[1], mirror=False)
    c.set(8, 14, HULL[0], mirror=False)
    return c


def drone():
    """A little diamond pod with a glowing eye; it fires from the top."""
    rows = [
        "....",
        "...b",
        "..bb",
        ".bbc",
        ".bbc",
        "..bb",
        "...f",
        "....",
    ]
    parts = dict(
        b=dict(ramp=BLUE, bevel=1.5, bias=0.6, under="c"),
        c=dict(ramp=CANOPY, bevel=1.0, bias=0.8),
    )
    return from_text(rows, parts, fixed={"f": FLAME[2]}, outline=OUTLINE)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "sprites",
                                                             "ships.spr")
    write_spr(out, """
Our ship and its escort drones. Cool whites and blues: ours, not theirs.
Made by tests/tools/art/ships.py; change the script and run it again.
""", [
        Picture("ship", ship(), OUTLINE, note="our fighter, nose up, 16x16"),
        Picture("drone", drone(), OUTLINE, note="escort drone, 8x8", hit=False),
    ])


if __name__ == "__main__":
    main()
