#!/usr/bin/env python3
"""Draws the small enemy ships into resources/sprites/enemies.spr.

    python3 tests/tools/art/enemies.py [OUT.spr]

They all fly downwards, so their noses (and guns) point to the bottom of the
picture. Warm, hostile colours, one scheme per kind.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import Picture, from_text, write_spr  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

OUT_RED = "1a0610"
OUT_DARK = "120a14"

CRIMSON = ["3a0a1c", "6e1428", "a8233a", "dd4a58", "ffa4a4"]
STEEL = ["1c1c2c", "383a50", "5f627c", "9396b0", "dcdcec"]
ORANGE = ["4a1a08", "8c3410", "d2601c", "ff9a3c", "ffe0a0"]
LIME = ["12300c", "2c6414", "58a21e", "9ad83a", "e8ffa0"]
GOLD = ["3e2406", "7a4a0a", "c28a12", "f2c83a", "fff4b8"]
VIOLET = ["1e0c3a", "3c1a6a", "6430a4", "9a5ad8", "e0c4ff"]
OLIVE = ["1e2008", "3e4212", "6a6e22", "a0a040", "e8e8a0"]
BOMB = ["100c14", "2a2230", "4a3e52", "7a6c86", "c8bcd4"]
GLASS_Y = ["4a2a00", "9a6400", "f0b020", "fff0a0", "ffffff"]
GLASS_R = ["3a0000", "7a0a0a", "d02020", "ff7060", "ffe0d0"]
FIRE = ["ff6a1a", "ffb040", "fff0b0"]


def enemy_l():
    """Heavy gunship: broad armoured hull, twin cannons in front."""
    rows = [
        "..........",
        "...ee.....",
        "..aeea.hhh",
        ".aaaaahhhh",
        ".aaaaahhhh",
        ".akkkahhhh",
        ".aaaaahhww",
        ".aaaaahhww",
        ".arrrahhhh",
        ".aaaaahhhh",
        "..aaaahhhh",
        "...aaghhhh",
        "....agghhh",
        ".....ggghh",
        "......ggh.",
        "......gg..",
        "......GG..",
        "..........",
    ]
    parts = dict(
        a=dict(ramp=STEEL, bevel=1.6, under="kr"),
        h=dict(ramp=CRIMSON, bevel=2.5, seam=1, under="w"),
        e=dict(ramp=STEEL, bevel=1.0, bias=-0.5),
        g=dict(ramp=STEEL, bevel=1.0, seam=0),
        w=dict(ramp=GLASS_Y, bevel=1.0),
        r=dict(ramp=CRIMSON, bevel=0.8, bias=0.5),
    )
    c = from_text(rows, parts, fixed={"G": STEEL[0], "k": STEEL[1]}, outline=OUT_RED)
    for x in (3, 4, 15, 16):
        c.set(x, 0, FIRE[0] + "c0", mirror=False)
    return c


def enemy_m():
    """Fighter: an orange delta with wingtip guns."""
    rows = [
        "........",
        ".......a",
        ".ww...ow",
        ".www..ow",
        ".wwwwwww",
        ".wkwwwww",
        "..wkwwwc",
        "..gwkwwc",
        "..gwwwww",
        "..g.wwww",
        "..g..www",
        "......ww",
        ".......w",
        "........",
    ]
    parts = dict(
        o=dict(ramp=STEEL, bevel=1.0, bias=-0.3),
        a=dict(ramp=STEEL, bevel=1.0, bias=-0.3),
        w=dict(ramp=ORANGE, bevel=1.8, seam=1, under="kc"),
        g=dict(ramp=STEEL, bevel=1.0, bias=-0.3),
        c=dict(ramp=GLASS_R, bevel=1.2),
    )
    c = from_text(rows, parts, fixed={"k": ORANGE[1]}, outline=OUT_DARK)
    c.set(7, 0, FIRE[1] + "c0", mirror=False)
    c.set(8, 0, FIRE[0] + "c0", mirror=False)
    return c


def enemy_s():
    """Scout: a small green beetle with two pincers and a red maw."""
    rows = [
        "......",
        "...bbb",
        "..bbbb",
        ".bbbbb",
        ".bbbbe",
        ".bbbee",
        "..bbbb",
        ".mm.bb",
        ".m....",
        "......",
    ]
    parts = dict(
        b=dict(ramp=LIME, bevel=2.0, under="e"),
        m=dict(ramp=STEEL, bevel=1.0, bias=0.4),
        e=dict(ramp=GLASS_R, bevel=1.0),
    )
    return from_text(rows, parts, outline=OUT_DARK)


def enemy_n():
    """Dart: a narrow golden arrowhead, fast."""
    rows = [
        ".....",
        ".f...",
        ".ff.b",
        "..ffb",
        "..fbb",
        "...bb",
        "...bc",
        "...bb",
        "...bb",
        "....b",
        "....b",
        ".....",
    ]
    parts = dict(
        b=dict(ramp=GOLD, bevel=1.5, under="c"),
        f=dict(ramp=GOLD, bevel=1.0, bias=-0.3, seam=1),
        c=dict(ramp=GLASS_R, bevel=1.0),
    )
    return from_text(rows, parts, outline=OUT_DARK)


def enemy_o():
    """Kamikaze: a spiked mine with a glaring red eye."""
    rows = [
        ".......",
        "......s",
        "..s...s",
        "...sbbb",
        "...bbbb",
        "..bbbbe",
        ".ssbbee",
        ".ssbbee",
        "..bbbbe",
        "...bbbb",
        "...sbbb",
        "..s...s",
        "......s",
        ".......",
    ]
    parts = dict(
        b=dict(ramp=STEEL, bevel=2.5, under="e"),
        s=dict(ramp=GOLD, bevel=1.0, bias=0.3),
        e=dict(ramp=GLASS_R, bevel=1.5, bias=0.5),
    )
    return from_text(rows, parts, outline=OUT_DARK)


def enemy_p():
    """Laser ship: violet hull, two prongs round a glowing emitter at the nose."""
    rows = [
        "........",
        ".....bbb",
        "...vvbbb",
        "..vvvbbb",
        ".vvvvbbb",
        ".vvvvvbb",
        ".vvvvvbw",
        "..vvvvbw",
        "...vv.bb",
        "...vv.bb",
        "...pp..E",
        "...pp.EE",
        "...pp.EY",
        "...pp..E",
        "........",
        "........",
    ]
    parts = dict(
        b=dict(ramp=STEEL, bevel=1.8, under="w"),
        v=dict(ramp=VIOLET, bevel=1.8, seam=1),
        p=dict(ramp=VIOLET, bevel=1.0, bias=0.2, seam=0),
        w=dict(ramp=GLASS_R, bevel=1.0),
        E=dict(ramp=GLASS_Y, bevel=1.5, bias=0.8, under="Y"),
    )
    c = from_text(rows, parts, fixed={"Y": "ffffff"}, outline=OUT_DARK)
    c.glow(8.0, 12.5, 3.5, "ffe060", alpha=120)
    return c


def enemy_q():
    """Bomber: straight wings, a round belly and a bomb slung under it."""
    rows = [
        ".........",
        ".......tb",
        "......ttb",
        ".wwwwwwbb",
        ".wwwwwbbb",
        ".wwwwbbbb",
        "..wwbbbbb",
        "....bbbbb",
        "....bbbbk",
        ".....bbbb",
        ".....bbmm",
        "......mmm",
        "......mmm",
        "......mmr",
        ".......mm",
        ".........",
    ]
    parts = dict(
        t=dict(ramp=OLIVE, bevel=1.0, bias=-0.3),
        w=dict(ramp=OLIVE, bevel=1.5, bias=-0.2),
        b=dict(ramp=OLIVE, bevel=3.0, seam=1, under="k", highlight=0.985),
        m=dict(ramp=BOMB, bevel=2.0, seam=0, under="r"),
    )
    return from_text(rows, parts, fixed={"k": GLASS_Y[2], "r": GLASS_R[2]}, outline=OUT_DARK)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "sprites",
                                                             "enemies.spr")
    write_spr(out, """
Small enemy ships, all facing down. Each has its hit-flash twin.
Made by tests/tools/art/enemies.py; change the script and run it again.
""", [
        Picture("enemy_l", enemy_l(), OUT_RED, note="heavy gunship, twin cannons"),
        Picture("enemy_m", enemy_m(), OUT_DARK, note="fighter"),
        Picture("enemy_s", enemy_s(), OUT_DARK, note="scout"),
        Picture("enemy_n", enemy_n(), OUT_DARK, note="dart"),
        Picture("enemy_o", enemy_o(), OUT_DARK, note="kamikaze"),
        Picture("enemy_p", enemy_p(), OUT_DARK, note="laser ship, emitter at the nose"),
        Picture("enemy_q", enemy_q(), OUT_DARK, note="bomber"),
    ])


if __name__ == "__main__":
    main()
