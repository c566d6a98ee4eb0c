#!/usr/bin/env python3
"""Is the focus frame round one control of a screenshot and not round another?

    focus_ring_check.py SHOT.rgb WIDTH HEIGHT FOCUSED OTHER

FOCUSED and OTHER are controls as "x,y,w,h" in canvas units (540 x 960,
origin at the centre, y up), for a 9:16 window. Counts the warm gold pixels
of the frame's core (dimmed as the frame breathes) in the ring just outside
each control; the focused one must have many, the other few.
"""
import sys
from pathlib import Path

MIN_FRAME = 400  # of the ring's pixels at one pixel per canvas unit


def ring(data, w, h, control):
    cx, cy, cw, ch = control
    s = w / 540.0
    n = 0
    y0, y1 = int((480 - cy - ch / 2 - 12) * s), int((480 - cy + ch / 2 + 12) * s)
    ix0, ix1 = int((270 + cx - cw / 2 + 4) * s), int((270 + cx + cw / 2 - 4) * s)
    iy0, iy1 = int((480 - cy - ch / 2 + 4) * s), int((480 - cy + ch / 2 - 4) * s)
    x0, x1 = int((270 + cx - cw / 2 - 12) * s), int((270 + cx + cw / 2 + 12) * s)
    for y in range(max(y0, 0), min(y1, h)):
        for x in range(max(x0, 0), min(x1, w)):
            if ix0 <= x < ix1 and iy0 <= y < iy1:
                continue  # the control itself
            r, g, b = data[(y * w + x) * 3:(y * w + x) * 3 + 3]
            n += r > 130 and g > 90 and b + 60 < r
    return n


def main():
    shot, w, h = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    focused = [float(v) for v in sys.argv[4].split(",")]
    other = [float(v) for v in sys.argv[5].split(",")]
    data = shot.read_bytes()
    if len(data) != w * h * 3:
        print(f"screenshot is {len(data)} bytes, not {w}x{h} RGB")
        return 1
    a, b = ring(data, w, h, focused), ring(data, w, h, other)
    print(f"frame pixels round the focused control {a}, round the other {b}")
    if a < MIN_FRAME or b * 4 > a:
        print("FAIL: no focus frame round the focused control alone")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
