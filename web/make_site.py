#!/usr/bin/env python3
"""Lays out the site around the linked program: the page, the manifest, the
icons and the service worker, all stamped with this build's version.

    python3 web/make_site.py --page web --site build-web/site --sprites resources/sprites --program starveil

The program's files (NAME.js, NAME.wasm, NAME.data) must be in the site
folder already. The version is a hash of everything the site serves, so any
change gives browsers a new offline cache and fresh copies (the program's
files are asked for as NAME.ext?v=VERSION, which no stale HTTP cache has).
"""
import argparse
import hashlib
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing left behind in the source tree
import make_icons  # noqa: E402

PROGRAM_TYPES = {"js": "text/javascript", "wasm": "application/wasm", "data": "application/octet-stream"}
PAGE_FILES = ["manifest.webmanifest"]
ICONS = ["icon-192.png", "icon-512.png", "apple-touch-icon.png", "logo.png"]


def fill(text, marker, value):
    """Replaces /*MARKER*/...*/END*/ (the placeholder and its stand-in)."""
    start = text.index("/*%s*/" % marker)
    end = text.index("/*END*/", start) + len("/*END*/")
    return text[:start] + value + text[end:]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--page", required=True, help="the folder with index.html, sw.js, the manifest")
    ap.add_argument("--site", required=True, help="the site folder, with the linked program in it")
    ap.add_argument("--sprites", required=True, help="the sprites the icons are drawn from")
    ap.add_argument("--program", default="starveil")
    a = ap.parse_args(argv)

    make_icons.main([a.sprites, a.site])
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(a.page, name), os.path.join(a.site, name))
    with open(os.path.join(a.page, "index.html"), encoding="utf-8") as f:
        page = f.read()
    with open(os.path.join(a.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()

    served = {ext: "%s.%s" % (a.program, ext) for ext in PROGRAM_TYPES}
    digest = hashlib.sha256()
    for name in sorted(list(served.values()) + PAGE_FILES + ICONS):
        with open(os.path.join(a.site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.abspath(__file__), "rb") as f:  # how the site is laid out counts too
        digest.update(page.encode() + worker.encode() + f.read())
    version = digest.hexdigest()[:12]
    cache = "starveil-" + version

    files = {}
    for ext, name in served.items():
        files[ext] = {"url": "%s?v=%s" % (name, version), "size": os.path.getsize(os.path.join(a.site, name)),
                      "type": PROGRAM_TYPES[ext]}
    page = fill(page, "FILES", json.dumps(files, sort_keys=True)).replace("@CACHE@", cache)
    precache = ["./"] + PAGE_FILES + ICONS + [f["url"] for f in files.values()]
    worker = fill(worker, "FILES", json.dumps(precache)).replace("@CACHE@", cache)

    with open(os.path.join(a.site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    with open(os.path.join(a.site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    print("Site %s laid out in %s" % (version, a.site))


if __name__ == "__main__":
    main(sys.argv[1:])
