"""Checks the built atlas pages against the art sources (run by CTest after the build).

  python3 check_atlas.py --src assets/art --atlas <build>/assets/atlas

Fails (exit 1, one line per problem) when: an SVG source contains <text>; a sprite SVG is missing from
the pages or a page lists a sprite with no SVG; a region's size differs from its SVG's width/height; a
region plus its 2 px extrusion leaves the page or overlaps another; a pivot, ppu or 9-slice border is
out of range; a page PNG's size differs from its JSON; the dissolve noise texture is missing; the engine's
built-in shapes (drawn by the packer, without SVG) are missing from the world page or of the wrong size.
"""
import argparse
import glob
import json
import os
import re
import struct
import sys

PAGES = ("world", "ui")
# The engine's own shapes, which the packer draws onto the world page (no SVG): name -> size.
BUILTINS = {"engine/white": (8, 8), "engine/dot": (32, 32)}


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("%s: not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def svg_size(text):
    root = re.search(r"<svg\b[^>]*>", text, re.S)
    if not root:
        return None
    w = re.search(r'\swidth="([\d.]+)(px)?"', root.group(0))
    h = re.search(r'\sheight="([\d.]+)(px)?"', root.group(0))
    if not w or not h:
        return None
    return float(w.group(1)), float(h.group(1))


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    ap.add_argument("--atlas", required=True)
    args = ap.parse_args()
    errors = []

    sources = {}
    for path in sorted(glob.glob(os.path.join(args.src, "**", "*.svg"), recursive=True)):
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
        rel = os.path.relpath(path, args.src)
        if re.search(r"<\s*text\b", text, re.I):
            errors.append("%s: contains <text> (text is drawn by the engine)" % rel)
        parts = rel[:-4].split(os.sep)
        if len(parts) == 1:
            continue  # reference sheets beside the families (palette) are not sprites
        size = svg_size(text)
        if size is None:
            errors.append("%s: root <svg> needs width and height in px" % rel)
        sources["/".join(parts)] = size

    listed = {}
    for page in PAGES:
        jpath = os.path.join(args.atlas, page + ".json")
        ppath = os.path.join(args.atlas, page + ".png")
        if not os.path.exists(jpath) or not os.path.exists(ppath):
            errors.append("%s: page missing (%s.json / %s.png)" % (page, page, page))
            continue
        with open(jpath, encoding="utf-8") as fh:
            data = json.load(fh)
        W, H = data["width"], data["height"]
        if data.get("page") != page:
            errors.append("%s.json: \"page\" is %r" % (page, data.get("page")))
        if png_size(ppath) != (W, H):
            errors.append("%s.png is %dx%d, the JSON says %dx%d" % ((page,) + png_size(ppath) + (W, H)))
        pad = data.get("padding", 0)
        if pad < 2:
            errors.append("%s.json: padding %r, sprites need 2 px extrusion" % (page, pad))
        rects = []
        for key, s in data["sprites"].items():
            if key in listed:
                errors.append("%s: on both %s and %s" % (key, listed[key], page))
            listed[key] = page
            x, y, w, h = s["x"], s["y"], s["w"], s["h"]
            outer = (x - pad, y - pad, w + 2 * pad, h + 2 * pad)
            if outer[0] < 0 or outer[1] < 0 or outer[0] + outer[2] > W or outer[1] + outer[3] > H:
                errors.append("%s: region %s with its padding leaves the %dx%d page" % (key, (x, y, w, h), W, H))
            if not (0 <= s["pivotX"] <= 1 and 0 <= s["pivotY"] <= 1):
                errors.append("%s: pivot (%s, %s) outside 0..1" % (key, s["pivotX"], s["pivotY"]))
            if s.get("ppu") != 100:
                errors.append("%s: ppu %r, expected 100" % (key, s.get("ppu")))
            if "border" in s:
                l, b, r, t = s["border"]
                if min(l, b, r, t) < 0 or l + r >= w or b + t >= h:
                    errors.append("%s: border %s does not fit a %dx%d sprite" % (key, s["border"], w, h))
            size = sources.get(key)
            if key in BUILTINS:
                if page != "world" or (w, h) != BUILTINS[key]:
                    errors.append("%s: the engine's shape must be %dx%d on page world" % ((key,) + BUILTINS[key]))
            elif key not in sources:
                errors.append("%s: on page %s but there is no %s.svg" % (key, page, key))
            elif size and (round(size[0]) != w or round(size[1]) != h):
                errors.append("%s: region %dx%d but the SVG is %gx%g" % (key, w, h, size[0], size[1]))
            rects.append((outer, key))
        rects.sort()
        for i in range(len(rects)):
            a, ka = rects[i]
            for j in range(i + 1, len(rects)):
                b, kb = rects[j]
                if b[0] >= a[0] + a[2]:
                    break
                if overlaps(a, b):
                    errors.append("%s and %s overlap on %s" % (ka, kb, page))

    for key in sorted(set(BUILTINS) - set(listed)):
        errors.append("%s: the engine's shape is on no page (the field's particles and trails need it)" % key)
    for key in sorted(set(sources) - set(listed)):
        errors.append("%s.svg is on no atlas page" % key)

    noise = os.path.join(args.atlas, "noise.png")
    if not os.path.exists(noise):
        errors.append("noise.png missing")
    elif png_size(noise)[0] != png_size(noise)[1]:
        errors.append("noise.png is not square")

    for e in errors:
        print("atlas check: " + e)
    print("atlas check: %d sprites on %d pages, %d problems" % (len(listed), len(PAGES), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
