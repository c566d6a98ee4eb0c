#!/usr/bin/env python3
"""Contact sheet of our sprite files, for looking at the art.

    python3 tests/tools/spr2png.py IN.spr [IN2.spr ...] OUT.png [options]

Reads every picture of the given .spr files (palettes + rows of characters)
and writes one PNG: each picture scaled up, on a dark space-blue background,
packed in rows with its name and pixel size printed under it.

Options:
  --scale N       pixel scale (default 4)
  --width PX      target sheet width before wrapping (default 1280)
  --bg RRGGBB     background colour (default 0b0a1e, our deep-space blue)
  --only REGEX    draw only pictures whose name matches
  --no-labels     leave out the names
  --no-frames     leave out the faint box around each picture
  --list          print "name WxH ppu=P" for every picture
  --strict        exit with status 1 when any line was bad

Bad lines are reported as "file:line: what" on stderr; the sheet is still
written with whatever could be read. Standard library only (zlib + struct).
"""
import argparse
import re
import struct
import sys
import zlib

HEX_RE = re.compile(r"^[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$")


class Picture:
    def __init__(self, name, width, height, ppu, pixels, source):
        self.name = name
        self.width = width
        self.height = height
        self.ppu = ppu
        self.pixels = pixels  # list of rows of (r, g, b, a)
        self.source = source


def parse_colour(text):
    v = int(text, 16)
    if len(text) == 6:
        return ((v >> 16) & 255, (v >> 8) & 255, v & 255, 255)
    return ((v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255)


def strip_comment(line):
    i = line.find("#")
    return line if i < 0 else line[:i]


def is_colour_line(line):
    return len(line) >= 8 and line[1] == " " and line[0] != " " and \
        HEX_RE.match(line[2:].strip()) is not None and " " not in line[2:].strip()


def parse_spr(text, file_name, palettes, errors):
    """Parses one file; palettes (name -> dict) are shared between files."""
    pictures = []
    state = None  # None, ("palette", name, dict) or ("sprite", info)
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = strip_comment(raw).rstrip()
        stripped = line.strip()
        if not stripped:
            continue
        where = "%s:%d" % (file_name, lineno)
        words = stripped.split()
        if state is None:
            if words[0] == "palette":
                if len(words) != 2:
                    errors.append("%s: palette needs exactly one name" % where)
                    name = words[1] if len(words) > 1 else "?"
                else:
                    name = words[1]
                state = ["palette", name, {}, lineno]
            elif words[0] == "sprite":
                if len(words) < 2:
                    errors.append("%s: sprite needs a name" % where)
                    words.append("?")
                info = {"name": words[1], "ppu": 16.0, "colours": {},
                        "rows": [], "line": lineno, "bad": False}
                for opt in words[2:]:
                    if "=" not in opt:
                        errors.append("%s: unknown option '%s'" % (where, opt))
                        continue
                    key, val = opt.split("=", 1)
                    if key == "ppu":
                        try:
                            info["ppu"] = float(val)
                            if info["ppu"] <= 0:
                                raise ValueError
                        except ValueError:
                            errors.append("%s: bad ppu '%s'" % (where, val))
                    elif key == "palette":
                        if val not in palettes:
                            errors.append("%s: unknown palette '%s'" % (where, val))
                        else:
                            info["colours"].update(palettes[val])
                    else:
                        errors.append("%s: unknown option '%s'" % (where, key))
                state = ["sprite", info]
            else:
                errors.append("%s: expected 'palette' or 'sprite', got '%s'"
                              % (where, words[0]))
            continue
        if stripped == "end":
            if state[0] == "palette":
                palettes[state[1]] = state[2]
            else:
                pic = finish_sprite(state[1], file_name, errors)
                if pic:
                    pictures.append(pic)
            state = None
            continue
        if state[0] == "palette":
            if is_colour_line(stripped):
                state[2][stripped[0]] = parse_colour(stripped[2:].strip())
            else:
                errors.append("%s: palette line is not 'C RRGGBB'" % where)
            continue
        info = state[1]
        if is_colour_line(stripped):
            info["colours"][stripped[0]] = parse_colour(stripped[2:].strip())
            continue
        if " " in stripped or "\t" in stripped:
            errors.append("%s: row has a blank in it" % where)
            stripped = stripped.replace(" ", "").replace("\t", "")
        if info["rows"] and len(stripped) != len(info["rows"][0][1]):
            errors.append("%s: row of %d pixels in '%s', first row has %d"
                          % (where, len(stripped), info["name"],
                             len(info["rows"][0][1])))
            info["bad"] = True
        info["rows"].append((lineno, stripped))
    if state is not None:
        errors.append("%s:%d: block not closed with 'end'" % (file_name,
                      state[3] if state[0] == "palette" else state[1]["line"]))
    return pictures


def finish_sprite(info, file_name, errors):
    rows = info["rows"]
    if not rows:
        errors.append("%s:%d: sprite '%s' has no rows" % (file_name, info["line"], info["name"]))
        return None
    width = max(len(r) for _, r in rows)
    colours = info["colours"]
    pixels = []
    unknown = set()
    for lineno, row in rows:
        out = []
        for ch in row.ljust(width, "."):
            if ch in colours:
                out.append(colours[ch])
            elif ch == ".":
                out.append((0, 0, 0, 0))
            else:
                if ch not in unknown:
                    errors.append("%s:%d: colour '%s' not defined for '%s'"
                                  % (file_name, lineno, ch, info["name"]))
                    unknown.add(ch)
                out.append((255, 0, 255, 255))  # loud magenta: fix me
        pixels.append(out)
    return Picture(info["name"], width, len(rows), info["ppu"], pixels, file_name)


# A small 3x5 font for labels.
FONT = {
    "a": "111101111101101", "b": "110101110101110", "c": "111100100100111",
    "d": "110101101101110", "e": "111100110100111", "f": "111100110100100",
    "g": "111100101101111", "h": "101101111101101", "i": "111010010010111",
    "j": "001001001101111", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "111101101101111",
    "p": "111101111100100", "q": "111101101111001", "r": "110101110101101",
    "s": "111100111001111", "t": "111010010010010", "u": "101101101101111",
    "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101111010010", "z": "111001010100111", "0": "111101101101111",
    "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111",
    "7": "111001001010010", "8": "111101111101111", "9": "111101111001111",
    "_": "000000000000111", "-": "000000111000000", ".": "000000000000010",
    "=": "000111000111000", " ": "000000000000000", "/": "001001010100100",
}
LABEL_SCALE = 2
CHAR_W = 4 * LABEL_SCALE
LABEL_H = 6 * LABEL_SCALE + 4


def text_width(text):
    return len(text) * CHAR_W


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.data = [bytearray(bytes(bg) * w) for _ in range(h)]

    def blend(self, x, y, rgba):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = rgba
        if a == 0:
            return
        row = self.data[y]
        i = 3 * x
        if a == 255:
            row[i], row[i + 1], row[i + 2] = r, g, b
        else:
            for k, c in enumerate((r, g, b)):
                row[i + k] = (c * a + row[i + k] * (255 - a)) // 255

    def rect(self, x, y, w, h, rgba):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.blend(xx, yy, rgba)

    def frame(self, x, y, w, h, rgba):
        for xx in range(x, x + w):
            self.blend(xx, y, rgba)
            self.blend(xx, y + h - 1, rgba)
        for yy in range(y + 1, y + h - 1):
            self.blend(x, yy, rgba)
            self.blend(x + w - 1, yy, rgba)

    def text(self, x, y, text, rgba):
        for n, ch in enumerate(text.lower()):
            bits = FONT.get(ch, "111101101101111")
            for i, bit in enumerate(bits):
                if bit == "1":
                    self.rect(x + n * CHAR_W + (i % 3) * LABEL_SCALE,
                              y + (i // 3) * LABEL_SCALE, LABEL_SCALE, LABEL_SCALE, rgba)

    def png(self):
        raw = b"".join(b"\x00" + bytes(row) for row in self.data)

        def chunk(tag, body):
            return struct.pack(">I", len(body)) + tag + body + \
                struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def label_of(pic):
    return "%s %dx%d" % (pic.name, pic.width, pic.height)


def layout(pictures, scale, sheet_width, labels, pad=12):
    """Shelf packing: left to right, wrapping at sheet_width."""
    places = []
    x = y = pad
    shelf_h = 0
    used_w = 0
    for pic in pictures:
        w = pic.width * scale
        if labels:
            w = max(w, text_width(label_of(pic)))
        h = pic.height * scale + (LABEL_H if labels else 0)
        if x > pad and x + w + pad > sheet_width:
            x = pad
            y += shelf_h + pad
            shelf_h = 0
        places.append((pic, x, y, w))
        x += w + pad
        used_w = max(used_w, x)
        shelf_h = max(shelf_h, h)
    return places, max(used_w, 2 * pad), y + shelf_h + pad


def render(pictures, scale, sheet_width, bg, labels, frames):
    places, w, h = layout(pictures, scale, sheet_width, labels)
    canvas = Canvas(w, h, bg)
    for pic, x, y, cell_w in places:
        px = x + (cell_w - pic.width * scale) // 2
        if frames:
            canvas.frame(px - 1, y - 1, pic.width * scale + 2, pic.height * scale + 2,
                         (90, 90, 140, 110))
        for j, row in enumerate(pic.pixels):
            for i, c in enumerate(row):
                if c[3]:
                    canvas.rect(px + i * scale, y + j * scale, scale, scale, c)
        if labels:
            canvas.text(x, y + pic.height * scale + 4, label_of(pic), (200, 200, 215, 255))
    return canvas


def main(argv):
    ap = argparse.ArgumentParser(description="Contact sheet of .spr sprite files")
    ap.add_argument("files", nargs="+", help="IN.spr [IN2.spr ...] OUT.png")
    ap.add_argument("--scale", type=int, default=4)
    ap.add_argument("--width", type=int, default=1280)
    ap.add_argument("--bg", default="0b0a1e")
    ap.add_argument("--only", default=None)
    ap.add_argument("--no-labels", action="store_true")
    ap.add_argument("--no-frames", action="store_true")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--strict", action="store_true")
    args = ap.parse_args(argv)
    if len(args.files) < 2 or not args.files[-1].lower().endswith(".png"):
        ap.error("give one or more .spr files and then the output .png")
    if args.scale < 1:
        ap.error("--scale must be at least 1")
    if not HEX_RE.match(args.bg) or len(args.bg) != 6:
        ap.error("--bg must be RRGGBB")
    inputs, out = args.files[:-1], args.files[-1]
    palettes, errors, pictures = {}, [], []
    for path in inputs:
        try:
            with open(path, encoding="utf-8-sig") as f:
                text = f.read()
        except OSError as e:
            errors.append("%s: cannot read: %s" % (path, e.strerror))
            continue
        pictures += parse_spr(text, path, palettes, errors)
    seen = {}
    for pic in pictures:
        if pic.name in seen:
            errors.append("%s: picture '%s' defined again (first in %s)"
                          % (pic.source, pic.name, seen[pic.name]))
        seen.setdefault(pic.name, pic.source)
    if args.only:
        rx = re.compile(args.only)
        pictures = [p for p in pictures if rx.search(p.name)]
    for e in errors:
        print(e, file=sys.stderr)
    if args.list:
        for p in pictures:
            print("%s %dx%d ppu=%g" % (p.name, p.width, p.height, p.ppu))
    bg = parse_colour(args.bg)[:3]
    canvas = render(pictures, args.scale, args.width, bg,
                    not args.no_labels, not args.no_frames)
    with open(out, "wb") as f:
        f.write(canvas.png())
    print("%s: %d pictures, %dx%d px, %d problems"
          % (out, len(pictures), canvas.w, canvas.h, len(errors)), file=sys.stderr)
    return 1 if (args.strict and errors) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
