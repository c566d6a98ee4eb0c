#!/usr/bin/env python3
"""Redraws every ship sprite file and, if asked, a contact sheet of them.

    python3 tests/tools/art/make_all.py [SHEET.png]
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
FILES = ["ships", "enemies", "bosses", "station"]

for name in FILES:
    subprocess.run([sys.executable, os.path.join(HERE, name + ".py")], check=True)
if len(sys.argv) > 1:
    sprs = [os.path.join(ROOT, "resources", "sprites", n + ".spr") for n in FILES]
    subprocess.run([sys.executable, os.path.join(HERE, "..", "spr2png.py")] + sprs +
                   [sys.argv[1], "--strict"], check=True)
