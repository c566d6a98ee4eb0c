#!/usr/bin/env python3
"""Draws the rotating station and its core into resources/sprites/station.spr.

    python3 tests/tools/art/station.py [OUT.spr]

The station spins, so it is lit from straight above (no side the light comes
from) and built with four-fold symmetry: a wheel with four arms ending in
docking pods, a hub, and a socket in the middle where the core sits.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import Canvas, Picture, write_spr  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

OUT = "10081a"
OVERHEAD = (-0.28, -0.36, 0.89)
HULL = ["1a1a2a", "33344c", "565a74", "8a8ea8", "c8cad8"]
PANEL = ["200c18", "46142a", "7a2038", "b03a4a", "e88a80"]
HAZARD = ["4a1a08", "8c3410", "d2601c", "ff9a3c", "ffe0a0"]
LIGHT_R = ["3a0000", "7a0a0a", "d02020", "ff7060", "ffe0d0"]
CORE = ["5a0c00", "b02a00", "f06a10", "ffb040", "fff0b0", "ffffff"]


def polar(cx, cy, r, a):
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def rotated_rect(cx, cy, a, r0, r1, half_w):
    """A bar from radius r0 to r1 along angle a, half_w wide on each side."""
    ca, sa = math.cos(a), math.sin(a)
    nx, ny = -sa, ca
    return [(cx + r0 * ca + half_w * nx, cy + r0 * sa + half_w * ny),
            (cx + r1 * ca + half_w * nx, cy + r1 * sa + half_w * ny),
            (cx + r1 * ca - half_w * nx, cy + r1 * sa - half_w * ny),
            (cx + r0 * ca - half_w * nx, cy + r0 * sa - half_w * ny)]


def octagon(cx, cy, r, rot=math.pi / 8):
    return [polar(cx, cy, r, rot + k * math.pi / 4) for k in range(8)]


def shade(c, m, rmp, **kw):
    kw.setdefault("light", OVERHEAD)
    kw.setdefault("highlight", 0.985)
    kw.setdefault("bias", 0.0)
    c.shade(m, rmp, **kw)


def station():
    S = 64
    c = Canvas(S, S, sym=False)
    cx = cy = S / 2
    # the base disc: eight hull segments with seams between them
    disc = c.poly_mask(octagon(cx, cy, 31.0), False)
    shade(c, disc, HULL, bevel=3.0, bias=-0.8)
    for k in range(8):
        a = k * math.pi / 4
        x0, y0 = polar(cx - 0.5, cy - 0.5, 14, a)
        x1, y1 = polar(cx - 0.5, cy - 0.5, 29, a)
        c.line(int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1)), HULL[1], False)
    # running lights round the rim, red and amber in turn
    for k in range(16):
        a = k * math.pi / 8 + math.pi / 16
        x, y = polar(cx - 0.5, cy - 0.5, 27.6, a)
        c.set(int(round(x)), int(round(y)), (LIGHT_R if k % 2 else HAZARD)[3], False)
    # the raised ring
    ring = c.minus(c.ellipse_mask(cx, cy, 24.5, 24.5, False),
                   c.ellipse_mask(cx, cy, 17.5, 17.5, False))
    shade(c, ring, PANEL, bevel=2.5, seam=0)
    # eight modules on the ring: turrets and docking bays in turn
    for k in range(8):
        a = k * math.pi / 4
        px, py = polar(cx, cy, 21.5, a)
        if k % 2 == 0:
            barrel = c.poly_mask(rotated_rect(cx, cy, a, 21.0, 30.5, 1.1), False)
            shade(c, barrel, HULL, bevel=1.0, bias=-0.2, seam=0)
            tur = c.ellipse_mask(px, py, 4.4, 4.4, False)
            shade(c, tur, HULL, bevel=3.0, seam=0, highlight=0.97)
            c.set(int(px) - 1, int(py) - 1, LIGHT_R[3], False)
        else:
            bay = c.poly_mask(rotated_rect(cx, cy, a, 17.5, 26.5, 3.8), False)
            shade(c, bay, HULL, bevel=1.6, seam=0)
            slot = c.poly_mask(rotated_rect(cx, cy, a, 19.5, 24.5, 1.8), False)
            c.fill(slot, "0a0610")
            lx, ly = polar(cx - 0.5, cy - 0.5, 24.2, a)
            c.set(int(round(lx)), int(round(ly)), LIGHT_R[4], False)
    # the hub, its hazard chevrons and the socket for the core
    hub = c.poly_mask(octagon(cx, cy, 14.5, 0.0), False)
    shade(c, hub, HULL, bevel=3.0, seam=0, bias=0.3)
    band = c.minus(c.ellipse_mask(cx, cy, 12.6, 12.6, False),
                   c.ellipse_mask(cx, cy, 10.4, 10.4, False))
    for y in range(S):
        for x in range(S):
            if band[y][x]:
                ang = math.atan2(y + 0.5 - cy, x + 0.5 - cx)
                c.px[y][x] = HAZARD[3] if int((ang + math.pi) / (math.pi / 12)) % 2 \
                    else HULL[0]
    sock = c.ellipse_mask(cx, cy, 9.6, 9.6, False)
    shade(c, sock, ["0a0610", "140a1c", "22122c", "341c40", "4a2a58"], bevel=2.0, bias=0.0,
          seam=0)
    c.outline(OUT)
    return c


def core():
    S = 24
    c = Canvas(S, S, sym=False)
    cx = cy = S / 2
    c.glow(cx, cy, 12.0, CORE[2], alpha=120)
    rim = c.ellipse_mask(cx, cy, 9.5, 9.5, False)
    shade(c, rim, HULL, bevel=2.0)
    # four clamps on the rim
    for k in range(4):
        a = k * math.pi / 2
        clamp = c.poly_mask(rotated_rect(cx, cy, a, 6.5, 10.8, 2.0), False)
        shade(c, clamp, HULL, bevel=1.0, bias=0.2)
    orb = c.ellipse_mask(cx, cy, 7.0, 7.0, False)
    # a hot glow: white in the middle, red at the rim
    for y in range(S):
        for x in range(S):
            if orb[y][x]:
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / 7.0
                idx = 5 - min(5, int(d * 6.0))
                c.px[y][x] = CORE[idx]
    # energy streaks, four-fold
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        for r in (3.0, 4.2, 5.4):
            x, y = polar(cx - 0.5, cy - 0.5, r, a)
            c.set(int(round(x)), int(round(y)), CORE[4], False)
    c.outline(OUT)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "sprites",
                                                             "station.spr")
    write_spr(out, """
The rotating station and the glowing core that sits on top of it.
Made by tests/tools/art/station.py; change the script and run it again.
""", [
        Picture("station", station(), OUT, note="the station, seen from above; it spins"),
        Picture("station_core", core(), OUT, note="its core, drawn over the middle", hit=False),
    ])


if __name__ == "__main__":
    main()
