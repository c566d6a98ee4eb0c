#!/usr/bin/env python3
"""Draws the backdrop: resources/sprites/backdrop.spr.

bg_0, bg_1, bg_2 are 120x202 pictures (7.5 x 12.625 units) of deep space
that scroll in a strip, 12 units apart, and follow each other in any order:
each one starts and ends in the same base colour over its top and bottom
rows, and its clouds and stars keep clear of those edges.  They reach past
the view (6.75 x 12) on every side by more than the camera shake (0.3), so a
shake never shows the black behind them, and neighbours overlap only in
their plain edge rows.  They stay dark and calm so bullets always stand out.

The decorations (planet_0..2, nebula_0..1, galaxy_0) are shown one at a time
over the strip, never scaled: they are drawn at the size they show, so their
pixels are the ships' pixels. They are muted on purpose.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprlib import (Canvas, Quantizer, ValueNoise, bayer, clamp, hexrgba, mix,  # noqa: E402
                    shade_ramp, smoothstep, with_alpha, write_spr)

BG_W, BG_H = 120, 202
BASE = "090a1a"          # the colour every strip picture starts and ends with
EDGE = 22                # rows at top and bottom kept to the plain base

STAR_COLOURS = {
    "dim": "2c3460",
    "cool": "5a6cae",
    "blue": "8ea4f0",
    "white": "d8e2ff",
    "warm": "f0dca8",
    "warm_dim": "6a5a48",
}


def strip_picture(seed, tint, accent, clouds=0.55):
    cv = Canvas(BG_W, BG_H)
    steps = 9
    ramp = cv.ramp([mix(BASE, tint, (i / (steps - 1)) ** 1.2) if i < steps - 2 else
                    mix(tint, accent, (i - steps + 3) / 2.0 * 0.6) for i in range(steps)])
    noise = ValueNoise(seed, 12, 24)
    wisp = ValueNoise(seed + 1, 27, 48)
    for y in range(BG_H):
        # 0 on the edge rows, rising to 1 in the middle of the picture
        w = smoothstep(0, 1, clamp((min(y, BG_H - 1 - y) - 2) / (BG_H / 2.0 - EDGE)))
        for x in range(BG_W):
            n = noise.fbm(x / 18.0, y / 18.0, 4)
            m = wisp.fbm(x / 9.0 + 3, y / 14.0, 3)
            v = w * (0.28 + clouds * smoothstep(0.35, 0.8, n) + 0.18 * smoothstep(0.55, 0.85, m))
            i = int(math.floor(clamp(v) * (steps - 1) + bayer(x, y) * 0.98))
            cv.set(x, y, ramp[max(0, min(steps - 1, i))])
    stars(cv, random.Random(seed * 31 + 5))
    return cv


def stars(cv, rnd):
    col = {k: cv.color(v) for k, v in STAR_COLOURS.items()}
    taken = set()

    def free(x, y, r):
        if y - r < 3 or y + r > BG_H - 4 or x - r < 1 or x + r > BG_W - 2:
            return False
        return all((x + dx, y + dy) not in taken for dx in range(-r - 2, r + 3)
                   for dy in range(-r - 2, r + 3))

    def put(x, y, ch):
        cv.set(x, y, ch)
        taken.add((x, y))

    def place(r):
        for _ in range(200):
            x, y = rnd.randrange(BG_W), rnd.randrange(BG_H)
            if free(x, y, r):
                return x, y
        return None

    # many faint specks
    for _ in range(70):
        p = place(0)
        if p:
            put(p[0], p[1], col[rnd.choice(["dim", "dim", "dim", "cool", "warm_dim"])])
    # single bright pixels
    for _ in range(16):
        p = place(0)
        if p:
            put(p[0], p[1], col[rnd.choice(["blue", "cool", "warm"])])
    # small crosses: bright middle, dim arms
    for _ in range(7):
        p = place(1)
        if p:
            x, y = p
            mid, arm = rnd.choice([("white", "cool"), ("warm", "warm_dim"), ("blue", "dim")])
            put(x, y, col[mid])
            for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
                put(x + dx, y + dy, col[arm])
    # one or two sparkles with long faint arms
    for _ in range(2):
        p = place(3)
        if p:
            x, y = p
            put(x, y, col["white"])
            for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
                put(x + dx, y + dy, col["blue"])
                put(x + 2 * dx, y + 2 * dy, col["cool"])
                put(x + 3 * dx, y + 3 * dy, col["dim"])


# --- planets --------------------------------------------------------------

LIGHT = (-0.74, -0.46, 0.49)   # toward the light: upper left, out of the screen


def sphere_pixels(w, h, cx, cy, r):
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            q = dx * dx + dy * dy
            if q <= 1.0:
                yield x, y, dx, dy, math.sqrt(1 - q)


def lambert(dx, dy, dz):
    return dx * LIGHT[0] + dy * LIGHT[1] + dz * LIGHT[2]


def planet_rocky(size=52):
    """A cratered blue-grey moon."""
    cv = Canvas(size, size)
    rock = shade_ramp("36425a", 8, dark="0e1022", light="6c7890")
    q = Quantizer(cv, rock)
    noise = ValueNoise(3, 16, 16)
    rnd = random.Random(9)
    craters = [(rnd.uniform(-0.7, 0.7), rnd.uniform(-0.7, 0.7), rnd.uniform(0.08, 0.2)) for _ in range(9)]
    c = size / 2.0
    R = size / 2.0 - 0.5
    for x, y, dx, dy, dz in sphere_pixels(size, size, c, c, R):
        lit = lambert(dx, dy, dz)
        tex = noise.fbm(dx * 3 + 5, dy * 3 + 5, 4)
        alb = 0.75 + 0.35 * (tex - 0.5)
        shade = 0.0
        for ux, uy, ur in craters:
            d = math.hypot(dx - ux, dy - uy) / ur
            if d < 1.0:
                # crater bowl: the wall toward the light is in shadow
                shade -= 0.45 * ((dx - ux) * LIGHT[0] + (dy - uy) * LIGHT[1]) / ur
                alb -= 0.14
            elif d < 1.25:
                shade += 0.12    # raised rim
        v = clamp(0.95 * max(0.0, lit) * alb + shade * max(0.0, lit + 0.1))
        rgb = hexrgba(rock[0])
        top = hexrgba(rock[-1])
        col = tuple(rgb[i] + (top[i] - rgb[i]) * v for i in range(3))
        cv.set(x, y, q(col, x, y, spread=5))
    # a thin atmosphere-free lit rim on the light side
    return cv


def planet_ringed(w=64, h=48):
    """A banded gas giant wrapped in a tilted ring."""
    cv = Canvas(w, h)
    body_cols = (shade_ramp("5c4430", 6, dark="120e1e", light="9c8264") +
                 shade_ramp("44384a", 5, dark="120e1e", light="7c6e84")[1:])
    ring_cols = shade_ramp("4c4658", 5, dark="100c1c", light="8a8498")
    q = Quantizer(cv, body_cols)
    qr = Quantizer(cv, ring_cols)
    noise = ValueNoise(21, 16, 16)
    cx, cy, R = w / 2.0, h / 2.0, 15.5 * w / 64.0
    tilt = -0.28                       # ring slope
    ry_scale = 0.3                     # ring seen from slightly above
    ring_in, ring_out = 1.3, 1.95

    def ring_at(x, y):
        # position in the ring's plane, in planet radii
        px, py = (x + 0.5 - cx) / R, (y + 0.5 - cy) / R
        ca, sa = math.cos(tilt), math.sin(tilt)
        u = px * ca + py * sa
        v = (-px * sa + py * ca) / ry_scale
        return math.hypot(u, v), v

    def ring_colour(x, y, rr):
        band = 0.55 + 0.3 * math.sin(rr * 19) + 0.15 * math.sin(rr * 47)
        if 1.62 < rr < 1.68:
            return None                # the gap in the ring
        base = hexrgba(ring_cols[0])
        top = hexrgba(ring_cols[-1])
        lit = clamp(band * 0.9 - 0.25 * ((x - cx) / (w / 2.0)))
        return qr(tuple(base[i] + (top[i] - base[i]) * lit for i in range(3)), x, y, spread=8)

    # ring behind the planet first
    for y in range(h):
        for x in range(w):
            rr, v = ring_at(x, y)
            if ring_in <= rr <= ring_out and v < 0:
                ch = ring_colour(x, y, rr)
                if ch:
                    cv.set(x, y, ch)
    for x, y, dx, dy, dz in sphere_pixels(w, h, cx, cy, R):
        lit = lambert(dx, dy, dz)
        lat = dy * math.cos(tilt) - dx * math.sin(tilt)
        turb = noise.fbm(dx * 4 + 3, lat * 7 + 1, 3)
        band = 0.5 + 0.5 * math.sin(lat * 11 + turb * 3)
        warm = band > 0.45
        v = clamp(0.95 * max(0.0, lit) * (0.8 + 0.25 * band))
        ramp = body_cols[:6] if warm else [body_cols[0]] + body_cols[6:]
        base, top = hexrgba(ramp[0]), hexrgba(ramp[-1])
        col = tuple(base[i] + (top[i] - base[i]) * v for i in range(3))
        cv.set(x, y, q(col, x, y, spread=5))
    # the planet's shadow falls on the ring behind it (lower right), then the front ring
    for y in range(h):
        for x in range(w):
            rr, v = ring_at(x, y)
            if ring_in <= rr <= ring_out and v >= 0:
                ch = ring_colour(x, y, rr)
                if ch:
                    cv.set(x, y, ch)
    return cv


def planet_ice(size=56):
    """A violet ice giant with soft bands, a thin atmosphere and a storm."""
    cv = Canvas(size, size)
    cols = shade_ramp("332e6a", 8, dark="0e0c22", light="6e6aa8")
    halo = cv.ramp([with_alpha("5a60b0", 0.3), with_alpha("5a60b0", 0.14)])
    q = Quantizer(cv, cols)
    noise = ValueNoise(33, 16, 16)
    c = size / 2.0
    R = size / 2.0 - 2.5
    # thin haze around the lit limb
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - c) / R, (y + 0.5 - c) / R
            r = math.hypot(dx, dy)
            if 1.0 < r <= 1.0 + 2.2 / R and (dx * LIGHT[0] + dy * LIGHT[1]) / r > 0.05:
                cv.set(x, y, halo[0] if r <= 1.0 + 1.1 / R else halo[1])
    for x, y, dx, dy, dz in sphere_pixels(size, size, c, c, R):
        lit = lambert(dx, dy, dz)
        turb = noise.fbm(dx * 3 + 1, dy * 6 + 2, 3)
        band = 0.5 + 0.5 * math.sin(dy * 8 + turb * 2.5)
        storm = math.hypot((dx - 0.25) / 0.22, (dy - 0.3) / 0.12)
        alb = 0.78 + 0.22 * band
        if storm < 1:
            alb += 0.25 * (1 - storm)
        v = clamp(max(0.0, lit) * alb + 0.12 * (1 - dz) * max(0.0, lit))
        base, top = hexrgba(cols[0]), hexrgba(cols[-1])
        col = tuple(base[i] + (top[i] - base[i]) * v for i in range(3))
        cv.set(x, y, q(col, x, y, spread=5))
    return cv


# --- clouds and galaxy ------------------------------------------------------

def nebula(seed, colours, size=64, max_alpha=0.5):
    """Soft see-through cloud: density from warped noise, fading out well
    before the picture's border, with brighter filaments in the thick parts."""
    cv = Canvas(size, size)
    levels = 7
    ramp = []
    for i in range(levels):
        t = (i + 1) / levels
        col = mix(colours[0], colours[1], t) if t < 0.6 else mix(colours[1], colours[2], (t - 0.6) / 0.4)
        ramp.append(cv.color(with_alpha(col, max_alpha * (0.1 + 0.9 * t ** 1.3))))
    noise = ValueNoise(seed, 16, 16)
    warp = ValueNoise(seed + 7, 16, 16)
    fil = ValueNoise(seed + 3, 16, 16)
    c = (size - 1) / 2.0
    k = size / 64.0  # the cloud's shapes grow with the picture
    for y in range(size):
        for x in range(size):
            wx = warp.fbm(x / 16.0 / k, y / 16.0 / k, 2) - 0.5
            wy = warp.fbm(x / 16.0 / k + 9, y / 16.0 / k + 4, 2) - 0.5
            n = noise.fbm(x / 14.0 / k + wx * 1.8, y / 14.0 / k + wy * 1.8, 5)
            r = math.hypot(x - c, (y - c) * 1.2) / (size / 2.0)
            fall = 1 - smoothstep(0.15, 0.95, r + (n - 0.5) * 0.9)
            d = fall * smoothstep(0.3, 0.75, n)
            # thin bright filaments where a ridge of the second noise runs
            ridge = 1 - abs(fil.fbm(x / 10.0 / k + wx * 2, y / 10.0 / k + wy * 2, 3) - 0.5) * 2
            d += 0.35 * smoothstep(0.88, 0.98, ridge) * d
            f = d * levels
            if f < 1.0:
                if f > 0.55 and bayer(x, y) < 0.5:
                    cv.set(x, y, ramp[0])
                continue
            i = int(math.floor(f + bayer(x, y) * 0.8)) - 1
            cv.set(x, y, ramp[max(0, min(levels - 1, i))])
    return cv


def galaxy(size=48):
    """A two-armed spiral seen at a slant, with a warm core."""
    cv = Canvas(size, size)
    arm = [cv.color(with_alpha(c, a)) for c, a in
           [("4a5090", 0.22), ("5a66b0", 0.34), ("7a88d0", 0.48), ("a8b4ec", 0.62)]]
    core = [cv.color(with_alpha(c, a)) for c, a in
            [("c8b8d8", 0.7), ("f0e0c8", 0.85), ("fff8e8", 0.95)]]
    knot = cv.color(with_alpha("d0d8ff", 0.8))
    halo = cv.color(with_alpha("3a4078", 0.14))
    noise = ValueNoise(44, 16, 16)
    c = (size - 1) / 2.0
    tilt = 0.5
    squash = 0.55
    for y in range(size):
        for x in range(size):
            px, py = x - c, y - c
            u = px * math.cos(tilt) + py * math.sin(tilt)
            v = (-px * math.sin(tilt) + py * math.cos(tilt)) / squash
            r = math.hypot(u, v) / (size / 2.0)
            if r > 1.0:
                continue
            th = math.atan2(v, u)
            spiral = math.cos(2 * (th - 3.4 * math.log(r + 0.05)))
            armv = smoothstep(0.2, 0.95, spiral) * (1 - smoothstep(0.45, 1.0, r))
            n = noise.fbm(x / 5.0 * 48.0 / size, y / 5.0 * 48.0 / size, 3)
            b = armv * (0.6 + 0.7 * (n - 0.3)) + 0.35 * math.exp(-r * 7)
            cb = math.exp(-(r / 0.13) ** 2)
            if cb > 0.25:
                cv.set(x, y, core[min(2, int((cb - 0.25) / 0.75 * 3))])
                continue
            if b > 0.12:
                cv.set(x, y, arm[min(3, int((b - 0.12) / 0.55 * 4 + bayer(x, y) * 0.6))])
            elif r < 0.75 and math.exp(-r * 2.6) * (0.7 + 0.6 * n) > 0.33 + 0.12 * bayer(x, y):
                cv.set(x, y, halo)
    rnd = random.Random(45)
    for _ in range(7):
        a = rnd.uniform(0, 2 * math.pi)
        rr = rnd.uniform(0.3, 0.7) * size / 2
        x, y = int(c + math.cos(a) * rr), int(c + math.sin(a) * rr * 0.6)
        if cv.get(x, y) != ".":
            cv.set(x, y, knot)
    return cv


def build():
    return [
        ("bg_0", strip_picture(101, "18204c", "2a3a70"), 16, None,
         "deep space, blue; top and bottom rows are the shared base colour"),
        ("bg_1", strip_picture(202, "1c1848", "32306c", clouds=0.45), 16, None,
         "deep space, indigo"),
        ("bg_2", strip_picture(303, "221440", "3c2460"), 16, None,
         "deep space, purple"),
        ("planet_0", planet_rocky(72), 16, None, "cratered moon"),
        ("planet_1", planet_ringed(104, 78), 16, None, "ringed gas giant"),
        ("planet_2", planet_ice(88), 16, None, "violet ice giant with a storm"),
        ("nebula_0", nebula(51, ["3a2a8a", "6a3ab0", "b080e0"], size=104, max_alpha=0.62), 16, None, "violet cloud"),
        ("nebula_1", nebula(52, ["1c5a7a", "2a8a96", "78e0cc"], size=96, max_alpha=0.62), 16, None,
         "teal cloud"),
        ("galaxy_0", galaxy(72), 16, None, "far spiral galaxy"),
    ]


def main(out_dir):
    write_spr(os.path.join(out_dir, "backdrop.spr"), [
        "Starveil backdrop: the scrolling strip and its decorations.",
        "Generated by tests/tools/art_world/make_backdrop.py; edit the script, not this file.",
    ], [], build())


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites"))
