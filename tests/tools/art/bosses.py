#!/usr/bin/env python3
"""Draws the nine boss warships into resources/sprites/bosses.spr.

    python3 tests/tools/art/bosses.py [OUT.spr]

Every boss faces down (its guns and face at the bottom of the picture, its
engines at the top) and has its own silhouette and colour scheme.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import Canvas, Picture, write_spr  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

OUT = "120812"

CRAB = ["3a0a10", "7a1c16", "c0401e", "ee7a3a", "ffd2a0"]
CRAB_DARK = ["24060c", "4e1010", "86241a", "b84a28", "e88a58"]
CREAM = ["5a3a2a", "9a6e4e", "d4aa7c", "f4dcb0", "fff6e0"]
MANTA = ["1a0828", "3a1252", "62208a", "9040c0", "d8a0ff"]
MANTA_BELLY = ["2a0a30", "561a5a", "8a3080", "c060a8", "f0b0e0"]
PINK = ["ff4fa0", "ff9ad0", "ffe0f0"]
GUN = ["16141e", "2e2c3c", "4e4c62", "7c7a94", "c4c2d8"]
STEEL = ["1c1c2c", "383a50", "5f627c", "9396b0", "dcdcec"]
ORANGE = ["4a1a08", "8c3410", "d2601c", "ff9a3c", "ffe0a0"]
BRONZE = ["2a1608", "5a3212", "8e5a22", "c08a3e", "f0d08a"]
BRICK = ["2e0e0a", "5e1c12", "923422", "c45a3a", "f09a78"]
WASP = ["3a2400", "7a5200", "c89200", "f8d030", "fff8b0"]
CHITIN = ["0e0a10", "221a26", "3a3040", "5c506a", "9a8cac"]
GOLD = ["3e2406", "7a4a0a", "c28a12", "f2c83a", "fff4b8"]
MAGENTA = ["380626", "700e4a", "b01e72", "e8489e", "ffb0dc"]
BONE = ["3a3026", "6e6050", "a89a84", "dcd2bc", "fffaf0"]
BLOOD = ["2a0408", "5a0a12", "9a1420", "d8303a", "ff9a90"]
FUCHSIA = ["3a0830", "701058", "b4208a", "ec4cb8", "ffb4ec"]
AMBER = ["4a1800", "904000", "e07a10", "ffb840", "fff0b0"]
EMERALD = ["06201a", "0e4630", "1c7a48", "3cb060", "b0f0a0"]
HOOD = ["081a1a", "10302c", "1c5044", "3a7a5a", "8ab884"]
GLASS_Y = ["4a2a00", "9a6400", "f0b020", "fff0a0", "ffffff"]
GLASS_R = ["3a0000", "7a0a0a", "d02020", "ff7060", "ffe0d0"]
FIRE = ["ff6a1a", "ffb040", "fff0b0"]


def lamp(c, x, y, rmp, mirror=True):
    """A 2x2 light: bright corner top-left."""
    c.set(x, y, rmp[3], mirror)
    c.set(x + 1, y, rmp[2], mirror)
    c.set(x, y + 1, rmp[2], mirror)
    c.set(x + 1, y + 1, rmp[1], mirror)


def boss_b():
    """The crab: a wide shell, two big claws reaching forward, eyes on stalks."""
    c = Canvas(52, 40)
    legs = c.union(*[c.capsule_mask(x0, y0, x1, y1, 1.2) for x0, y0, x1, y1 in
                     ((16, 10, 4, 4), (4, 4, 2, 9),
                      (14, 15, 3, 15), (3, 15, 2, 21),
                      (15, 20, 6, 24), (6, 24, 5, 29))])
    c.shade(legs, CRAB_DARK, bevel=1.2)
    arm = c.union(c.capsule_mask(17, 23, 11, 27, 2.6), c.capsule_mask(11, 27, 9, 30, 2.4))
    c.shade(arm, CRAB, bevel=1.8, bias=-0.3)
    claw = c.union(c.ellipse_mask(9.5, 31.0, 6.0, 4.6),
                   c.poly_mask([(3.6, 31.0), (7.6, 32.0), (7.2, 39.0), (4.2, 37.0)]),
                   c.poly_mask([(10.5, 33.0), (15.6, 30.5), (14.2, 39.2), (11.6, 36.0)]))
    gap = c.poly_mask([(7.6, 34.0), (10.6, 34.0), (11.2, 40.0), (7.2, 40.0)])
    c.shade(c.minus(claw, gap), CRAB, bevel=2.2, seam=1)
    shell = c.ellipse_mask(26.0, 17.0, 16.0, 13.0)
    rim = c.poly_mask([(10.5, 21.0), (18.0, 29.5), (26.0, 31.0), (26.0, 20.0)])
    body = c.union(shell, rim)
    c.shade(body, CRAB, bevel=4.0, seam=1)
    # shell ridges, spots and spikes
    for x0, y0, x1, y1 in ((26, 6, 26, 26), (18, 9, 21, 24), (14, 14, 18, 26)):
        c.line(x0, y0, x1, y1, CRAB[1])
    for x, y in ((21, 11), (16, 16), (22, 18)):
        c.set(x, y, CRAB[4])
        c.set(x + 1, y, CRAB[3])
    # face plate and mouth
    face = c.poly_mask([(18.0, 25.0), (26.0, 24.5), (26.0, 31.5), (20.0, 30.0)])
    c.shade(face, CREAM, bevel=1.5, seam=1)
    for x in (21, 23, 25):
        c.line(x, 27, x, 30, CREAM[1])
    # eye stalks
    stalks = c.capsule_mask(21.5, 28, 20.0, 33.5, 1.0)
    c.shade(stalks, CRAB_DARK, bevel=1.0, bias=0.6)
    eyes = c.ellipse_mask(20.0, 34.0, 2.2, 2.2)
    c.shade(eyes, GLASS_Y, bevel=1.5, bias=0.5)
    c.set(20, 34, "200808")
    c.set(31, 34, "200808", mirror=False)
    c.outline(OUT)
    return c


def boss_c():
    """The manta: broad wings, horn fins in front, a long tail behind."""
    c = Canvas(56, 40)
    tail = c.poly_mask([(27.2, 1.0), (28.8, 1.0), (29.6, 12.0), (26.4, 12.0)], mirror=False)
    c.shade(tail, MANTA, bevel=1.2)
    wing = c.poly_mask([(28.0, 6.0), (16.0, 10.0), (6.0, 16.0), (1.0, 24.0), (6.0, 25.0),
                        (14.0, 25.0), (20.0, 29.0), (28.0, 31.0)])
    c.shade(wing, MANTA, bevel=5.0)
    # glowing veins along the wings
    for pts in (((23, 11), (10, 18)), ((23, 15), (5, 22)), ((23, 20), (13, 24))):
        (x0, y0), (x1, y1) = pts
        c.line(x0, y0, x1, y1, MANTA[1])
        c.line(x0, y0 + 1, x1, y1 + 1, PINK[0])
    for x, y in ((10, 19), (5, 23), (13, 25)):
        c.set(x, y, PINK[2])
    # spots on the wings
    for x, y in ((16, 13), (12, 16), (18, 17), (8, 20), (17, 22)):
        c.set(x, y, MANTA[3])
        c.set(x + 1, y, MANTA[2])
    # gun pods under the wings
    pod = c.capsule_mask(14.0, 22.0, 14.0, 28.5, 1.6)
    c.shade(pod, GUN, bevel=1.2, bias=0.3, seam=0)
    c.set(14, 29, PINK[0])
    # horn fins in front, curling inwards
    horn = c.poly_mask([(19.0, 25.0), (24.5, 27.0), (24.0, 33.0), (25.5, 38.5), (21.0, 35.0),
                        (18.5, 30.0)])
    c.shade(horn, MANTA, bevel=1.8, seam=1)
    body = c.ellipse_mask(28.0, 18.0, 7.0, 12.0)
    c.shade(body, MANTA_BELLY, bevel=4.0, seam=1)
    # gills / vents
    for y in (19, 22, 25):
        c.line(23, y, 25, y + 1, MANTA_BELLY[1])
    # eyes and glowing mouth
    eye = c.ellipse_mask(24.0, 27.0, 1.6, 1.3)
    c.shade(eye, GLASS_Y, bevel=1.0, bias=0.5)
    mouth = c.ellipse_mask(28.0, 29.0, 3.0, 1.5)
    c.fill(mouth, PINK[0])
    c.set(27, 29, PINK[2], mirror=False)
    c.set(28, 29, PINK[1], mirror=False)
    c.outline(OUT)
    c.glow(28.0, 30.0, 4.5, PINK[0], alpha=110)
    return c


def boss_d():
    """The carrier: twin hulls joined by a bridge, hangars open in front."""
    c = Canvas(48, 44)
    eng = c.union(c.rect_mask(9, 1, 13, 6), c.rect_mask(14, 2, 16, 6))
    c.shade(eng, GUN, bevel=1.0)
    hull = c.poly_mask([(6.0, 5.0), (18.0, 5.0), (19.0, 36.0), (15.5, 42.5), (9.0, 42.5),
                        (5.0, 36.0)])
    c.shade(hull, STEEL, bevel=3.0, seam=1)
    bridge = c.rect_mask(17, 12, 24, 30)
    c.shade(c.union(bridge, c.rect_mask(17, 12, 31, 30, mirror=False)), GUN, bevel=2.5,
            seam=1)
    tower = c.ellipse_mask(24.0, 19.0, 5.0, 7.0)
    c.shade(tower, STEEL, bevel=3.0, seam=1)
    win = c.rect_mask(21, 22, 24, 24)
    c.shade(win, GLASS_Y, bevel=1.0)
    # orange hazard stripes along the hulls
    stripe = c.union(c.rect_mask(7, 9, 9, 32), c.rect_mask(15, 9, 17, 32))
    c.shade(stripe, ORANGE, bevel=1.0)
    for y in range(11, 32, 4):
        c.line(7, y, 8, y - 1, ORANGE[1])
        c.line(15, y, 16, y - 1, ORANGE[1])
    # hangar mouths
    hangar = c.rect_mask(9, 34, 15, 40)
    c.fill(hangar, GUN[0])
    for x in range(10, 15):
        c.set(x, 34, GUN[1])
    lamp(c, 11, 38, GLASS_R)
    # deck guns
    for y in (14, 26):
        c.shade(c.rect_mask(11, y + 1, 13, y + 5), GUN, bevel=1.0, seam=0)
        c.shade(c.ellipse_mask(12.0, y + 0.5, 3.0, 3.0), STEEL, bevel=1.8, seam=0, bias=0.3)
    c.outline(OUT)
    for x in (10, 11, 12, 14, 15):
        c.set(x, 0, FIRE[0] + "c0")
    return c


def boss_e():
    """The fortress: an armoured block with four corner turrets and a dome."""
    c = Canvas(48, 44)
    # battlements behind
    crenel = c.union(*[c.rect_mask(x, 2, x + 3, 6) for x in (9, 15, 21)])
    c.shade(crenel, BRONZE, bevel=1.0, bias=-0.3)
    block = c.poly_mask([(8.0, 4.0), (24.0, 4.0), (24.0, 40.0), (10.0, 40.0), (4.0, 34.0),
                         (4.0, 9.0)])
    c.shade(block, BRONZE, bevel=3.0)
    inner = c.poly_mask([(11.0, 9.0), (24.0, 9.0), (24.0, 35.0), (12.0, 35.0), (9.0, 31.0),
                         (9.0, 12.0)])
    c.shade(inner, BRICK, bevel=2.0, seam=1)
    # brick courses
    for y in range(12, 35, 4):
        c.line(10, y, 23, y, BRICK[1])
        for x in range(12 + (y // 4 % 2) * 3, 24, 6):
            c.line(x, y + 1, x, y + 3, BRICK[1])
    # corner turrets with barrels pointing down
    for cx, cy in ((8.5, 9.5), (9.5, 34.5)):
        barrel = c.rect_mask(int(cx) - 1, int(cy), int(cx) + 1, int(cy) + 7)
        c.shade(barrel, GUN, bevel=1.0, seam=0)
        tur = c.ellipse_mask(cx, cy, 4.2, 4.2)
        c.shade(tur, STEEL, bevel=2.5, seam=1)
        lamp(c, int(cx) - 1, int(cy) - 1, GLASS_R)
    # the dome
    ring = c.ellipse_mask(24.0, 22.0, 9.0, 9.0)
    c.shade(ring, GUN, bevel=2.0, seam=1)
    dome = c.ellipse_mask(24.0, 22.0, 6.5, 6.5)
    c.shade(dome, GLASS_R, bevel=5.0, seam=1)
    # gate with the main gun at the front
    gate = c.rect_mask(20, 36, 24, 43)
    c.shade(gate, GUN, bevel=1.5, seam=0)
    c.set(22, 42, GUN[0])
    c.set(23, 42, GUN[0])
    c.outline(OUT)
    return c


def boss_f():
    """The wasp: striped abdomen behind, veined see-through wings, a head of eyes."""
    c = Canvas(48, 44)
    # wings (see-through, drawn first so the body lies on them)
    wing = c.union(c.ellipse_mask(11.0, 14.0, 10.0, 5.0), c.ellipse_mask(12.0, 22.0, 8.0, 3.6))
    c.shade(wing, ["5a7a9a90", "7a9abca0", "a8c8e0a8", "d0e8f8b0", "ffffffc0"], bevel=2.0)
    for x0, y0, x1, y1 in ((21, 15, 3, 13), (20, 17, 7, 18), (20, 22, 6, 22)):
        c.line(x0, y0, x1, y1, "3a506ad0")
    # legs
    legs = c.union(*[c.capsule_mask(x0, y0, x1, y1, 0.9) for x0, y0, x1, y1 in
                     ((20, 24, 13, 29), (13, 29, 12, 34),
                      (20, 27, 15, 33), (15, 33, 15, 38))])
    c.shade(legs, CHITIN, bevel=1.0, bias=0.5)
    # abdomen with the stinger at the back
    sting = c.poly_mask([(22.5, 4.0), (24.0, 0.5), (25.5, 4.0)], mirror=False)
    c.shade(sting, CHITIN, bevel=1.0, bias=0.6)
    abd = c.ellipse_mask(24.0, 11.5, 8.0, 9.5)
    c.shade(abd, WASP, bevel=4.0)
    for y in (6, 11, 16):
        c.shade(abd, CHITIN, bevel=4.0,
                only=[[abd[yy][xx] and y <= yy < y + 2 for xx in range(48)] for yy in range(44)])
    # thorax
    thorax = c.ellipse_mask(24.0, 24.0, 6.0, 5.0)
    c.shade(thorax, CHITIN, bevel=3.0, bias=0.4, seam=0)
    c.set(22, 22, WASP[3])
    c.set(23, 22, WASP[2])
    # head and its compound eyes
    head = c.ellipse_mask(24.0, 33.0, 7.0, 5.5)
    c.shade(head, WASP, bevel=3.0, seam=1)
    eye = c.ellipse_mask(19.8, 33.5, 3.2, 4.2)
    c.shade(eye, GLASS_R, bevel=2.5, seam=0)
    c.set(19, 32, GLASS_R[4])
    c.set(30, 32, GLASS_R[4], mirror=False)
    # mandibles
    mand = c.union(c.capsule_mask(21.0, 37.5, 20.0, 40.5, 1.2),
                   c.capsule_mask(20.0, 40.5, 21.6, 42.3, 0.8))
    c.shade(mand, CHITIN, bevel=1.0, bias=0.6, seam=0)
    c.outline(OUT)
    return c


def boss_g():
    """The crescent: a golden sickle with its horns forward, a magenta core held in it."""
    c = Canvas(56, 36)
    outer = c.ellipse_mask(28.0, 19.0, 27.0, 18.0, mirror=False)
    inner = c.ellipse_mask(28.0, 30.0, 19.0, 19.0, mirror=False)
    moon = c.minus(outer, inner)
    c.shade(moon, GOLD, bevel=4.0)
    # engraved magenta band along the sickle
    band = c.minus(c.ellipse_mask(28.0, 20.0, 23.5, 14.5, mirror=False),
                   c.ellipse_mask(28.0, 28.0, 21.0, 15.5, mirror=False))
    band = [[band[y][x] and moon[y][x] for x in range(56)] for y in range(36)]
    c.shade(band, MAGENTA, bevel=1.0, bias=0.3, seam=0)
    # lights along the band
    for x in (9, 17, 27, 37, 45):
        ys = [yy for yy in range(36) if band[yy][x]]
        if ys:
            lamp(c, x, ys[0], GLASS_Y, mirror=False)
    # engines on the back of the sickle
    for x in (16, 37):
        c.shade(c.rect_mask(x, 1, x + 3, 4, False), GUN, bevel=1.0, seam=0)
    # the core, held on three struts
    arms = c.union(c.capsule_mask(28, 11, 28, 17, 1.5), c.capsule_mask(12.5, 20, 21, 22.5, 1.1))
    c.shade(arms, GUN, bevel=1.0, bias=0.4)
    ring = c.ellipse_mask(28.0, 23.0, 7.0, 7.0, mirror=False)
    c.shade(ring, GUN, bevel=2.0, seam=0)
    core = c.ellipse_mask(28.0, 23.0, 5.0, 5.0, mirror=False)
    c.shade(core, MAGENTA, bevel=4.0, seam=0, bias=0.5)
    c.set(26, 21, "ffffff", mirror=False)
    c.outline(OUT)
    c.glow(28.0, 23.0, 10.0, MAGENTA[3], alpha=80)
    for x in (17, 18, 38, 39):
        c.set(x, 0, FIRE[0] + "c0", mirror=False)
    return c


def boss_h():
    """The skull warship: a bone-white cranium, burning eye sockets, a toothed ram."""
    c = Canvas(44, 44)
    # armoured cheek plates
    cheek = c.poly_mask([(4.0, 16.0), (12.0, 12.0), (14.0, 34.0), (8.0, 36.0), (3.0, 28.0)])
    c.shade(cheek, BLOOD, bevel=2.0)
    for y in (20, 25, 30):
        c.line(5, y, 11, y - 1, BLOOD[1])
    skull = c.union(c.ellipse_mask(22.0, 17.0, 15.0, 15.0),
                    c.poly_mask([(10.0, 22.0), (22.0, 22.0), (22.0, 37.0), (14.0, 35.0),
                                 (11.0, 30.0)]))
    c.shade(skull, BONE, bevel=4.5)
    # cracks and vents on the crown
    c.line(16, 5, 18, 10, BONE[1])
    c.line(18, 10, 17, 13, BONE[1])
    for x in (19, 21):
        c.line(x, 3, x, 7, BONE[1])
    # eye sockets with red fire
    sock = c.poly_mask([(11.5, 17.0), (19.0, 18.0), (19.5, 24.0), (15.0, 26.0), (11.5, 23.0)])
    c.shade(sock, ["0c0406", "1a080a", "2a0c10", "3a1418", "4a1c20"], bevel=2.0, seam=0)
    eye = c.ellipse_mask(15.8, 21.8, 2.2, 2.0)
    c.shade(eye, GLASS_R, bevel=1.5, bias=0.8)
    c.set(15, 21, "fff0d0")
    # nose
    nose = c.poly_mask([(22.0, 25.5), (20.0, 29.5), (22.0, 30.0)])
    c.fill(nose, "1a080a")
    # jaw and teeth
    jaw = c.poly_mask([(12.0, 32.0), (22.0, 32.0), (22.0, 43.0), (15.0, 41.0)])
    c.shade(jaw, BONE, bevel=2.0, seam=1)
    teeth = c.rect_mask(14, 34, 22, 39)
    c.fill(teeth, "1a080a")
    for x in (15, 18, 20):
        c.shade(c.rect_mask(x, 34, x + 2, 38), BONE, bevel=1.0, bias=0.5)
        c.set(x, 37, BONE[2])
    # guns under the cheeks
    gun = c.rect_mask(8, 34, 10, 40)
    c.shade(gun, GUN, bevel=1.0, seam=0)
    c.outline(OUT)
    c.glow(15.8, 21.8, 3.0, GLASS_R[2], alpha=80)
    return c


def boss_i():
    """The star: four long blades and four short ones round a burning core."""
    c = Canvas(48, 48, sym=False)
    cx, cy = 24.0, 24.0

    def star_pts(r_long, r_short, r_in):
        pts = []
        for k in range(16):
            a = -math.pi / 2 + k * math.pi / 8
            r = r_in if k % 2 else (r_long if k % 4 == 0 else r_short)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return pts
    blades = c.poly_mask(star_pts(23.0, 16.5, 11.0), mirror=False)
    c.shade(blades, FUCHSIA, bevel=3.5)
    edge = c.minus(blades, c.poly_mask(star_pts(20.5, 14.5, 9.6), mirror=False))
    c.shade(blades, AMBER, bevel=3.5, only=edge)
    # a groove and a light on each long blade
    for k in range(4):
        a = -math.pi / 2 + k * math.pi / 2
        ca, sa = math.cos(a), math.sin(a)
        c.line(int(round(cx - 0.5 + 10 * ca)), int(round(cy - 0.5 + 10 * sa)),
               int(round(cx - 0.5 + 18 * ca)), int(round(cy - 0.5 + 18 * sa)),
               FUCHSIA[1], mirror=False)
        lamp(c, int(round(cx - 1 + 14.5 * ca)), int(round(cy - 1 + 14.5 * sa)), GLASS_Y,
             mirror=False)
    ring = c.ellipse_mask(cx, cy, 8.5, 8.5, mirror=False)
    c.shade(ring, GUN, bevel=2.0, seam=1)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        c.set(int(cx + 7.3 * math.cos(a)), int(cy + 7.3 * math.sin(a)), GUN[0], mirror=False)
    core = c.ellipse_mask(cx, cy, 5.5, 5.5, mirror=False)
    c.shade(core, AMBER, bevel=4.5, bias=0.6, seam=0)
    c.set(22, 21, "ffffff", mirror=False)
    c.outline(OUT)
    return c


def boss_j():
    """The serpent: a cobra's hood, a wedge of a head, fangs and a forked tongue."""
    c = Canvas(44, 48)
    neck = c.union(c.ellipse_mask(22.0, 4.0, 4.5, 3.0), c.ellipse_mask(22.0, 8.0, 6.0, 3.5))
    c.shade(neck, EMERALD, bevel=2.0, bias=-0.3)
    c.line(19, 4, 21, 5, EMERALD[1])
    hood = c.poly_mask([(22.0, 7.0), (12.0, 9.0), (5.0, 14.0), (2.5, 21.0), (4.5, 28.0),
                        (10.0, 33.0), (16.0, 35.0), (22.0, 35.0)])
    c.shade(hood, HOOD, bevel=3.5)
    # the hood's ribs: a groove with a lit edge under it
    for x0, y0, x1, y1 in ((8, 13, 15, 18), (4, 20, 13, 22), (6, 28, 13, 26)):
        c.line(x0, y0, x1, y1, HOOD[0])
        c.line(x0, y0 + 1, x1, y1 + 1, HOOD[3])
    c.set(12, 11, HOOD[4])
    c.set(6, 16, HOOD[4])
    head = c.poly_mask([(22.0, 13.0), (15.0, 16.0), (12.0, 23.0), (13.0, 30.0), (16.0, 37.0),
                        (19.0, 41.5), (22.0, 42.5)])
    c.shade(head, EMERALD, bevel=4.5, seam=1)
    # big scale plates on the crown
    c.line(17, 19, 21, 21, EMERALD[1])
    c.line(16, 23, 19, 23, EMERALD[1])
    c.line(17, 33, 21, 34, EMERALD[1])
    c.set(19, 17, EMERALD[4])
    c.set(20, 17, EMERALD[3])
    # angry brows and slit eyes
    brow = c.poly_mask([(13.0, 24.0), (20.5, 26.0), (20.0, 27.5), (13.5, 26.5)])
    c.shade(brow, EMERALD, bevel=1.0, bias=-0.6, seam=0)
    eye = c.poly_mask([(14.0, 27.0), (19.5, 28.0), (18.0, 31.0), (14.5, 30.0)])
    c.shade(eye, GLASS_Y, bevel=1.5, bias=0.4, seam=0)
    c.line(17, 28, 17, 30, "1a1000")
    c.line(26, 28, 26, 30, "1a1000", mirror=False)
    # nostrils
    c.set(20, 38, EMERALD[0])
    # fangs and the forked tongue
    fang = c.poly_mask([(17.2, 39.0), (19.6, 40.6), (18.6, 46.0)])
    c.shade(fang, BONE, bevel=1.0, bias=0.6)
    tongue = c.union(c.rect_mask(21, 42, 23, 45, False),
                     c.capsule_mask(21.5, 45.0, 20.2, 46.6, 0.6))
    c.fill(tongue, BLOOD[3])
    c.set(21, 43, BLOOD[4], mirror=False)
    c.outline(OUT)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "sprites",
                                                             "bosses.spr")
    write_spr(out, """
The nine boss warships, facing down. Each has its hit-flash twin.
Made by tests/tools/art/bosses.py; change the script and run it again.
""", [
        Picture("boss_b", boss_b(), OUT, note="the crab"),
        Picture("boss_c", boss_c(), OUT, note="the manta"),
        Picture("boss_d", boss_d(), OUT, note="the twin-hull carrier"),
        Picture("boss_e", boss_e(), OUT, note="the fortress"),
        Picture("boss_f", boss_f(), OUT, note="the wasp"),
        Picture("boss_g", boss_g(), OUT, note="the crescent"),
        Picture("boss_h", boss_h(), OUT, note="the skull warship"),
        Picture("boss_i", boss_i(), OUT, note="the star"),
        Picture("boss_j", boss_j(), OUT, note="the serpent"),
    ])


if __name__ == "__main__":
    main()
