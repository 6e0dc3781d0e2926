"""Crops an Svg to the pixels it really covers (python3, standard library only).

Big sprites with glows and poses drawn on a shared canvas carry wide transparent margins; on the world
page those margins cost as much as pixels. crop() rasterises the Svg with rsvg-convert (the same
rasteriser the build uses), finds the bounding box of the pixels with any alpha, and returns a new Svg of
that size with the drawing moved into it, plus the offset, so the caller can move its pivot along.
"""
import os
import struct
import subprocess
import tempfile
import zlib

from svgkit import Svg


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def alpha_bbox(png_bytes):
    """(x0, y0, x1, y1) of the pixels with alpha > 0 in an 8-bit RGBA PNG, x1/y1 exclusive; None if empty."""
    assert png_bytes[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(png_bytes):
        n, kind = struct.unpack(">I4s", png_bytes[pos:pos + 8])
        data = png_bytes[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", data)
            assert depth == 8 and ctype == 6 and interlace == 0, "expected 8-bit RGBA, not interlaced"
        elif kind == b"IDAT":
            idat += data
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    prev = bytearray(stride)
    x0, y0, x1, y1 = w, h, -1, -1
    p = 0
    for y in range(h):
        ft = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if ft == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 255
        elif ft == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - 4] if i >= 4 else 0) + prev[i]) // 2) & 255
        elif ft == 4:
            for i in range(stride):
                line[i] = (line[i] + _paeth(line[i - 4] if i >= 4 else 0, prev[i], prev[i - 4] if i >= 4 else 0)) & 255
        alphas = line[3::4]
        if any(alphas):
            first = next(i for i, a in enumerate(alphas) if a)
            last = len(alphas) - 1 - next(i for i, a in enumerate(reversed(alphas)) if a)
            x0, x1 = min(x0, first), max(x1, last + 1)
            y0, y1 = min(y0, y), y + 1
        prev = line
    if x1 < 0:
        return None
    return x0, y0, x1, y1


def crop(svg, keep=None, margin=1):
    """Returns (cropped Svg, dx, dy): the source's point (x, y) lands at (x - dx, y - dy). The crop always
    holds the point `keep` (a pivot below a floating boss stays inside its sprite)."""
    fd, tmp = tempfile.mkstemp(suffix=".svg")
    with os.fdopen(fd, "w") as fh:
        fh.write(svg.text())
    try:
        png = subprocess.run(["rsvg-convert", "--format=png", tmp], check=True, capture_output=True).stdout
    finally:
        os.unlink(tmp)
    box = alpha_bbox(png)
    if box is None:
        return svg, 0, 0
    x0, y0, x1, y1 = box
    x0, y0 = max(0, x0 - margin), max(0, y0 - margin)
    x1, y1 = min(int(svg.w), x1 + margin), min(int(svg.h), y1 + margin)
    if keep is not None:
        kx, ky = keep
        x0, y0 = min(x0, int(kx) - 1), min(y0, int(ky) - 1)
        x1, y1 = max(x1, int(kx + 0.999) + 1), max(y1, int(ky + 0.999) + 1)
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(int(svg.w), x1), min(int(svg.h), y1)
    res = Svg(x1 - x0, y1 - y0)
    res.defs = list(svg.defs)
    res.body = ['<g transform="translate(%d %d)">' % (-x0, -y0)] + list(svg.body) + ["</g>"]
    res._ids = svg._ids
    return res, x0, y0
