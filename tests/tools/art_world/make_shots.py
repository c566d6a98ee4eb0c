#!/usr/bin/env python3
"""Draws the bullets: resources/sprites/shots.spr.

Our own shots are slim and cool (cyan, ice blue, pale green) so they never
bury the screen; enemy and boss bullets are hot (pink, red, orange, magenta)
with a white core and a dark rim so they read on any backdrop.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprlib import Canvas, write_spr  # noqa: E402


def bitmap(rows, colors):
    """A picture drawn by hand: rows of characters and their colours."""
    cv = Canvas(len(rows[0]), len(rows))
    for ch, col in colors.items():
        cv.color(col, ch)
    cv.blit(rows, 0, 0, {c: c for c in colors})
    return cv


def orb(size, bands, light=(-0.35, -0.35)):
    """A round glowing bullet: bands = [(radius, char), ...] from the centre out.

    The bright centre sits a little towards the light so the orb looks round
    rather than like a flat disc.
    """
    cv = Canvas(size, size)
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > bands[-1][0]:
                continue
            # Inner bands follow a centre shifted towards the light.
            lx, ly = dx - light[0] * (1 - r / bands[-1][0]) * 2, dy - light[1] * (1 - r / bands[-1][0]) * 2
            ri = math.hypot(lx, ly)
            for rad, ch in bands:
                if (ri if rad < bands[-2][0] else r) <= rad:
                    cv.set(x, y, ch)
                    break
    return cv


def ring(size, bands):
    """A ring bullet: bands = [(r_from, r_to, char)], shaded by angle for gloss."""
    cv = Canvas(size, size)
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - c, y - c)
            for r0, r1, ch in bands:
                if r0 <= r <= r1:
                    if callable(ch):
                        ch = ch(x - c, y - c)
                    cv.set(x, y, ch)
                    break
    return cv


def build():
    sprites = []

    sprites.append(("bullet_player", bitmap([
        ".c.",
        "cwc",
        "cwc",
        "cwc",
        "bwb",
        "bcb",
        ".b.",
        ".d.",
    ], {"w": "f0ffff", "c": "6ff4ff", "b": "1f9fe0", "d": "1a64b090"}), 16, None,
        "our main shot: slim cyan needle with a white core and a fading tail"))

    sprites.append(("bullet_player_b", bitmap([
        "..w..",
        ".cwc.",
        ".cwc.",
        "bcwcb",
        "bcwcb",
        "bcwcb",
        "dbcbd",
        ".bcb.",
        ".dbd.",
        "..d..",
    ], {"w": "ffffff", "c": "a8dcff", "b": "4a86ff", "d": "2c48c8a0"}), 16, None,
        "the heavier side shot: ice-blue lance"))

    sprites.append(("bullet_drone", bitmap([
        ".g.",
        "gwg",
        "gwg",
        "hgh",
        ".h.",
        ".d.",
    ], {"w": "f4fff0", "g": "a6ff9a", "h": "4cc870", "d": "2a8a5090"}), 16, None,
        "escort drone shot: short pale-green dart"))

    # Enemy orb: dark rim, red, pink, white-hot centre.
    enemy_a = orb(8, [(1.0, "w"), (1.7, "q"), (2.3, "p"), (3.0, "r"), (3.9, "k")],
                  light=(-0.08, -0.08))
    for ch, col in {"w": "ffffff", "q": "ffc4d8", "p": "ff6a9a", "r": "ec1c48",
                    "k": "3c0014"}.items():
        enemy_a.color(col, ch)
    sprites.append(("bullet_enemy_a", enemy_a, 16, None,
                    "small enemy orb: red-pink with a white core, dark rim"))

    sprites.append(("bullet_enemy_b", bitmap([
        ".kkk.",
        "koook",
        "koyok",
        "kywyk",
        "kywyk",
        "kywyk",
        "koyok",
        "krork",
        ".kkk.",
    ], {"k": "401000", "r": "d04000", "o": "ff7a10", "y": "ffc447", "w": "fffbe6"}), 16, None,
        "enemy slug: elongated orange, white core, dark rim"))

    boss_a = orb(11, [(1.2, "w"), (2.2, "q"), (3.2, "p"), (4.2, "m"), (4.9, "n"), (5.6, "k")])
    for ch, col in {"w": "ffffff", "q": "ffc0f6", "p": "ff5ee6", "m": "e01cc4",
                    "n": "9c0c92", "k": "32003a"}.items():
        boss_a.color(col, ch)
    sprites.append(("bullet_boss_a", boss_a, 16, None,
                    "the boss's big orb: magenta with a white-hot heart"))

    def gloss(dx, dy):
        # brighter on the upper left of the ring, deeper pink lower right
        t = (-dx - dy) / 4.0
        return "q" if t > 0.3 else "p" if t > -0.45 else "r"
    boss_b = ring(8, [(0, 1.0, "h"), (1.0, 1.7, "w"), (1.7, 2.7, gloss), (2.7, 3.1, "r"),
                      (3.1, 3.9, "k")])
    # Violet-magenta: the one hue no pick-up wears, so a ring of forty reads
    # apart from the drops it flies through.
    for ch, col in {"w": "ffffff", "q": "f6b0ff", "p": "e040f0", "r": "a416c8",
                    "k": "260036", "h": "e468ff90"}.items():
        boss_b.color(col, ch)
    sprites.append(("bullet_boss_b", boss_b, 16, None,
                    "the boss's small ring: hot violet, glossy, see-through middle"))
    return sprites


def main(out_dir):
    write_spr(os.path.join(out_dir, "shots.spr"), [
        "Starveil bullets.",
        "Generated by tests/tools/art_world/make_shots.py; edit the script, not this file.",
    ], [], build())


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites"))
