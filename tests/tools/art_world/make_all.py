#!/usr/bin/env python3
"""Rebuilds every world/HUD/font/advert/menu/focus sprite file from its generator.

    python3 tests/tools/art_world/make_all.py [OUT_DIR]

OUT_DIR defaults to resources/sprites.  The output is deterministic: running
it twice gives the same files.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ads  # noqa: E402
import make_backdrop  # noqa: E402
import make_beams  # noqa: E402
import make_focus  # noqa: E402
import make_font  # noqa: E402
import make_fx  # noqa: E402
import make_hud  # noqa: E402
import make_items  # noqa: E402
import make_menus  # noqa: E402
import make_shots  # noqa: E402

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "resources", "sprites")
    for mod in (make_shots, make_items, make_beams, make_fx, make_backdrop, make_hud, make_font, make_ads, make_menus,
                make_focus):
        mod.main(out)
        print("wrote", mod.__name__.replace("make_", "") + ".spr")
