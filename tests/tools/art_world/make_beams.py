#!/usr/bin/env python3
"""Draws the beams and the shield bubble: resources/sprites/beams.spr.

Beams are vertical strips that the game stretches lengthwise: every row has
the same cross-section (white-hot middle, coloured body, soft see-through
glow at the sides), with a faint ripple that repeats every 32 rows.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprlib import Canvas, clamp, hexrgba, rgbahex, write_spr  # noqa: E402


def gradient(stops, steps):
    """Samples colour stops [(t, 'RRGGBBAA'), ...] into `steps` colours."""
    out = []
    for i in range(steps):
        t = i / (steps - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                f = (t - t0) / (t1 - t0) if t1 > t0 else 0
                a, b = hexrgba(c0), hexrgba(c1)
                out.append(rgbahex(tuple(a[k] + (b[k] - a[k]) * f for k in range(4))))
                break
    return out


def beam(width, stops, height=32, core=0.16):
    """Each column gets its own colour from the cross-section; only the faint
    outer glow ripples along the beam."""
    cv = Canvas(width, height)
    ramp = gradient(stops, 33)
    c = (width - 1) / 2.0
    half = width / 2.0
    for y in range(height):
        ripple = 0.06 * math.sin(2 * math.pi * y / height) + 0.03 * math.sin(4 * math.pi * y / height + 1)
        for x in range(width):
            u = abs(x - c) / half                       # 0 middle .. ~1 edge
            v = 1.0 if u < core else (1 - u) ** 1.2
            if u > 0.6:
                v = clamp(v + ripple * 0.5)
            cv.set(x, y, cv.color(ramp[int(round(clamp(v) * 16)) * 2]))
    return cv


def shield(size=40):
    """A round translucent bubble: thin bright rim, glassy middle, highlights."""
    cv = Canvas(size, size)
    rim = cv.ramp(["1c8c9c70", "2ccfd0a0", "6cf4f0c8", "c8fffae8"])
    body = cv.ramp(["0e5a6a14", "12707e20", "188a962e", "20a2ac40", "2cbac254", "40d0d46c"])
    hi = cv.ramp(["d8fffab0", "ffffffe8"])
    c = (size - 1) / 2.0
    R = size / 2.0 - 0.3
    for y in range(size):
        for x in range(size):
            dx, dy = (x - c) / R, (y - c) / R
            r = math.hypot(dx, dy)
            if r > 1.0:
                continue
            if r > 0.93:
                # outer rim, brighter toward the light (upper left)
                lit = (-dx - dy) / (r * 1.414)
                v = 0.55 + 0.45 * lit
                cv.set(x, y, rim[int(clamp(v) * 3.999)])
                continue
            # fresnel: the glass thickens toward the edge, in rings
            v = clamp((r ** 2.5) * 1.05)
            cv.set(x, y, body[int(v * (len(body) - 1) + 0.5)])
            # highlight arc on the upper left and a small glint lower right
            ang = math.atan2(dy, dx)
            if 0.7 < r < 0.86 and -2.75 < ang < -1.65:
                cv.set(x, y, hi[1] if (-2.4 < ang < -2.0 and r < 0.82) else hi[0])
            if 0.74 < r < 0.84 and 0.5 < ang < 1.0:
                cv.set(x, y, hi[0])
    # a small round glint inside the arc
    for gx, gy, ch in [(12, 12, hi[1]), (13, 12, hi[0]), (12, 13, hi[0])]:
        cv.set(gx, gy, ch)
    return cv


def flare(size=16):
    """A muzzle flare: a white-hot heart with four soft spikes, in greys so a
    beam can tint it with its own colour."""
    cv = Canvas(size, size)
    ramp = cv.ramp(["ffffff18", "ffffff40", "ffffff78", "f4f4ffb0", "ffffffe0", "ffffff"])
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = (x - c) / c, (y - c) / c
            r = math.hypot(dx, dy)
            glow = clamp(1 - r) ** 1.6
            spike = max(clamp(1 - abs(dx) * 6) * clamp(1 - abs(dy)), clamp(1 - abs(dy) * 6) * clamp(1 - abs(dx)))
            v = clamp(glow * 1.1 + spike * 0.55)
            if v < 0.06:
                continue
            cv.set(x, y, ramp[min(len(ramp) - 1, int(v * len(ramp)))])
    return cv


def build():
    return [
        ("beam_blue", beam(10, [(0.0, "1040ff00"), (0.25, "1a5cff50"), (0.5, "2a8cffb0"),
                                (0.75, "7cd0ffe8"), (1.0, "ffffffff")]), 16, None,
         "our blue laser"),
        ("beam_red", beam(10, [(0.0, "ff100000"), (0.25, "ff201850"), (0.5, "ff3a24b8"),
                               (0.75, "ff9a70ec"), (1.0, "ffffffff")]), 16, None,
         "our red laser (it blinks)"),
        ("beam_yellow", beam(12, [(0.0, "ffa00000"), (0.25, "ffb01048"), (0.5, "ffcc20b0"),
                                  (0.75, "fff080e8"), (1.0, "ffffffff")]), 16, None,
         "the boss's yellow beam"),
        ("beam_purple", beam(12, [(0.0, "6010ff00"), (0.25, "7a20ff50"), (0.5, "a040ffb8"),
                                  (0.75, "d8a0ffec"), (1.0, "ffffffff")]), 16, None,
         "the boss's purple beam"),
        ("beam_station", beam(8, [(0.0, "ff106000"), (0.25, "ff207050"), (0.5, "ff3a8cb8"),
                                  (0.75, "ffa0ccec"), (1.0, "ffffffff")], core=0.2), 16, None,
         "the station's beams: hot pink"),
        ("shield", shield(), 16, None, "our shield bubble"),
        ("beam_flare", flare(), 16, None, "the flare where an enemy beam leaves its muzzle"),
    ]


def main(out_dir):
    write_spr(os.path.join(out_dir, "beams.spr"), [
        "Starveil beams and the shield bubble.",
        "Generated by tests/tools/art_world/make_beams.py; edit the script, not this file.",
    ], [], build())


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites"))
