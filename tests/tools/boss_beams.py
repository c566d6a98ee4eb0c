#!/usr/bin/env python3
"""Writes the ship bosses' fighting values into resources/templates/enemies.json.

    python3 tests/tools/boss_beams.py

For every boss template (Enemy3..Enemy11): its entry speed, its volley counts
and its two beams, YellowLaser and PurpleLaser, each on a mount at the muzzle
it leaves from. A beam is a pivot at the muzzle carrying the collider (tag
"Laser") and the pulse, with its drawn body, a wider glow and a muzzle flare
as children. Edit the table below, run the script, commit both.
"""
import json
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PATH = os.path.join(ROOT, "resources", "templates", "enemies.json")

# speed: the entry speed (it sets where the boss comes to rest, lower for a
# faster one); counts: volleys of forward, aimed, arc, ring; a beam is
# (x, y of the muzzle in the boss's units, reach, sweeping, mount angle).
BOSSES = {
    "Enemy3":  dict(speed=0.88, counts=[2, 1, 10, 1], yellow=(-1.2, -0.9, 5.5, True, 0),  purple=(1.2, -0.9, 5.5, True, 0)),
    "Enemy4":  dict(speed=0.90, counts=[2, 2, 12, 1], yellow=(-1.55, -0.3, 11, False, 0), purple=(1.55, -0.3, 11, False, 0)),
    "Enemy5":  dict(speed=0.92, counts=[3, 2, 14, 2], yellow=(-0.95, -1.3, 5.5, True, 0), purple=(0.95, -1.3, 11, False, 0)),
    "Enemy6":  dict(speed=0.94, counts=[3, 3, 16, 2], yellow=(0, -1.45, 5.5, True, 0),    purple=(0, -1.45, 11, False, 0)),
    "Enemy7":  dict(speed=0.96, counts=[3, 3, 18, 2], yellow=(0, -1.45, 11, False, 0),    purple=(-1.2, 0.2, 6, True, 25)),
    "Enemy8":  dict(speed=0.98, counts=[4, 3, 20, 2], yellow=(-1.5, -0.6, 6, True, 20),   purple=(1.5, -0.6, 6, True, -15)),
    "Enemy9":  dict(speed=1.00, counts=[4, 3, 20, 3], yellow=(-0.45, 0.0, 6, True, 0),    purple=(0, -1.1, 11, False, 0)),
    "Enemy10": dict(speed=1.02, counts=[4, 4, 22, 3], yellow=(0, -1.45, 5.5, True, 0),    purple=(-1.4, -0.2, 6, True, 30)),
    "Enemy11": dict(speed=1.04, counts=[5, 4, 24, 3], yellow=(-0.25, -1.4, 5.5, True, 0), purple=(0.25, -1.4, 5.5, True, -10)),
}
PICTURE = {"YellowLaser": "beam_yellow", "PurpleLaser": "beam_purple"}
FLARE = {"YellowLaser": [1, 0.92, 0.55, 1], "PurpleLaser": [0.85, 0.62, 1, 1]}  # tints of the grey flare
START = 0.25  # the beam leaves just below its muzzle


def beam(name, setup):
    x, y, reach, sweep, mount = setup
    length = reach - START
    mid = -(START + length / 2)
    picture = PICTURE[name]
    pivot = {
        "name": name, "tag": "Laser", "active": False,
        # narrower than it is drawn: a graze of the glow is forgiven
        "collider": {"box": [0.34, length - 0.2], "offset": [0, mid]},
        "sound": {"loop": True, "volume": 0.35},
        "components": {
            "BeamEffectEnemy": {"flagRotete": sweep, "drawer": "@%s/Body" % name,
                                "pingPong": {"speed": 2.2, "min": 0.6, "max": 1}},
            "LaserSound": {"LaserAttackSound": "laser"}},
        "children": [
            {"name": "Body", "pos": [0, mid, 0], "scale": [1.2, length / 2, 1],
             "sprite": {"name": picture, "layer": 2, "order": 1}},
            {"name": "Glow", "pos": [0, mid, 0], "scale": [3.2, length / 2, 1],
             "sprite": {"name": picture, "layer": 2, "order": 0, "color": [1, 1, 1, 0.35]},
             "components": {"AlphaEffects": {"pingPong": {"speed": 0.9, "min": 0.15, "max": 0.45}}}},
            {"name": "Flare", "pos": [0, -0.1, 0], "scale": [1.4, 1.4, 1],
             "sprite": {"name": "beam_flare", "layer": 4, "order": 2, "color": FLARE[name]},
             "components": {"AlphaEffects": {"pingPong": {"speed": 3, "min": 0.45, "max": 1}}}}]}
    return {"name": name[:-5] + "Mount", "pos": [x, y, 0], "angle": mount, "children": [pivot]}


def main():
    text = open(PATH).read()
    out = []
    for line in text.split("\n"):
        m = re.match(r'  "(Enemy\d+)": (\{.*\})(,?)$', line)
        if m and m.group(1) in BOSSES:
            body, b = json.loads(m.group(2)), BOSSES[m.group(1)]
            e = body["components"]["Enemy"]
            e.update(speed=b["speed"], maxPatternCount=b["counts"], explosion="BossExplosion",
                     YellowLaser="@YellowLaser", PurpleLaser="@PurpleLaser")
            body["children"] = [c for c in body["children"] if c["name"] == "HealthBar"]
            body["children"] += [beam("YellowLaser", b["yellow"]), beam("PurpleLaser", b["purple"])]
            line = '  "%s": %s%s' % (m.group(1), json.dumps(body, separators=(", ", ": ")), m.group(3))
        out.append(line)
    text = "\n".join(out)
    json.loads(text)
    open(PATH, "w").write(text)


if __name__ == "__main__":
    main()
