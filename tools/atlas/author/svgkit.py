"""Authoring kit for Nightfield's SVG art (python3, standard library only).

The SVGs in assets/art/ are the sources the build rasterises; the scripts beside this file are how most
of them were written, so that every sprite shares one palette and one way of drawing:
  - a dark outline (OUTLINE, 3 px at source size) drawn last, on top of the fills;
  - flat fills with exactly one shade (bottom-right, where the light from the top-left does not reach)
    and one highlight (a small light shape at the top-left);
  - no gradients except in the soft light sprites.
Run `python3 tools/atlas/author/draw.py` to rewrite the generated families (it overwrites their SVGs).
Shapes are element strings without a fill, e.g. ellipse(10, 10, 5, 4) -> '<ellipse cx=.. />'.
"""
import math
import os

OUTLINE = "#1a1420"
STROKE = 3.0

# The shared palette (also drawn as swatches into assets/art/palette.svg). Hues come in threes:
# shade, base, highlight. Grounds stay within 15-30 % lightness so that everything else pops.
PALETTE = {
    "outline": "#1a1420", "ink": "#2e2538",
    "grey_d": "#4a4452", "grey": "#7d7684", "grey_l": "#b8b1bd", "white": "#f6f1e7",
    "skin_d": "#c07a5a", "skin": "#eab08a", "skin_l": "#f8d2b4",
    "gold_d": "#b5761a", "gold": "#f0b428", "gold_l": "#ffe47a",
    "orange_d": "#b84a18", "orange": "#ee7a26", "orange_l": "#ffb35c",
    "red_d": "#8c1a2a", "red": "#d93444", "red_l": "#ff7b7b",
    "magenta_d": "#8e1f78", "magenta": "#dc3fae", "magenta_l": "#ff9be0",
    "violet_d": "#3f2a66", "violet": "#6a48a8", "violet_l": "#a585e0",
    "blue_d": "#23508f", "blue": "#3a86d8", "blue_l": "#8ccaf5",
    "teal_d": "#1d7a72", "teal": "#2fb5a0", "teal_l": "#8beed6",
    "green_d": "#2f7a2e", "green": "#5cb83c", "green_l": "#b0e86a",
    "brown_d": "#5a3520", "brown": "#8a5a34", "brown_l": "#c08a58",
    "shade_d": "#1f1830", "shade": "#332850", "shade_l": "#54467a",
    # grounds: dark, base, detail per stage theme
    "grave_d": "#202523", "grave": "#2b312f", "grave_l": "#3a423f",
    "forest_d": "#1a241b", "forest": "#243325", "forest_l": "#324632",
    "desert_d": "#2f2820", "desert": "#3d3328", "desert_l": "#4f4434",
    "ice_d": "#1d2630", "ice": "#27333f", "ice_l": "#364757",
    "ember_d": "#1d1618", "ember": "#2c2124", "ember_l": "#3f2e2c",
    "marsh_d": "#17221d", "marsh": "#21302a", "marsh_l": "#2f4236",
    "keep_d": "#25232b", "keep": "#333139", "keep_l": "#45424c",
    "rift_d": "#17132a", "rift": "#231d36", "rift_l": "#342b4e",
}
C = PALETTE


def tones(hue):
    """(shade, base, highlight) of a palette hue."""
    return (C[hue + "_d"], C[hue], C[hue + "_l"])


def f(v):
    """Number text: short and stable."""
    if isinstance(v, str):
        return v
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v)))
    return " ".join(out)


# ---- shapes (element strings without paint)

def ellipse(cx, cy, rx, ry, rot=0):
    t = ' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy)) if rot else ""
    return '<ellipse %s%s/>' % (attrs(cx=cx, cy=cy, rx=rx, ry=ry), t)


def circle(cx, cy, r):
    return '<circle %s/>' % attrs(cx=cx, cy=cy, r=r)


def rect(x, y, w, h, r=0):
    return '<rect %s/>' % attrs(x=x, y=y, width=w, height=h, rx=r if r else None)


def path(d):
    return '<path d="%s"/>' % d


def poly(points, closed=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return path(d + (" Z" if closed else ""))


def paint(shape, fill="none", stroke=None, width=None, opacity=None, extra=""):
    a = attrs(fill=fill, stroke=stroke, stroke_width=width, opacity=opacity)
    if stroke:
        a += ' stroke-linejoin="round" stroke-linecap="round"'
    if extra:
        a += " " + extra
    assert shape.endswith("/>"), shape
    return shape[:-2] + " " + a + "/>"


def translate(shape, dx, dy):
    return '<g transform="translate(%s %s)">%s</g>' % (f(dx), f(dy), shape)


def smooth_closed(points, tension=0.5):
    """Closed Catmull-Rom spline through points, as a path shape (for organic blobs)."""
    n = len(points)
    d = "M%s %s" % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[(i - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return path(d + " Z")


def blob_points(cx, cy, rx, ry, n, wobble, seed, phase=0.0):
    """Irregular ring of points around an ellipse (deterministic for a seed)."""
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        k = 1 + wobble * math.sin(seed * 12.9898 + i * 78.233) * 0.5 + wobble * math.sin(i * 2.3 + seed) * 0.5
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return pts


class Rng:
    """Small deterministic random source (xorshift), so regenerated art does not change."""

    def __init__(self, seed):
        self.s = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()

    def choice(self, seq):
        return seq[int(self.next() * len(seq)) % len(seq)]


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return cid

    def group(self, content, clip=None, opacity=None, transform=None):
        a = []
        if clip:
            a.append('clip-path="url(#%s)"' % clip)
        if opacity is not None:
            a.append('opacity="%s"' % f(opacity))
        if transform:
            a.append('transform="%s"' % transform)
        return "<g %s>%s</g>" % (" ".join(a), "".join(content) if isinstance(content, list) else content)

    # The house style: base fill, one shade crescent (bottom-right), one highlight (top-left), outline.
    def body_shape(self, shape, hue=None, cols=None, shade=(4, 4), highlight=None, outline=True,
                   width=STROKE, details=()):
        d, b, l = cols if cols else tones(hue)
        cid = self.clip(shape)
        parts = [paint(shape, fill=d)]
        inner = [translate(paint(shape, fill=b), -shade[0], -shade[1])]
        if highlight is not None and l is not None:
            inner.append(paint(highlight, fill=l))
        inner.extend(details)
        parts.append(self.group(inner, clip=cid))
        if outline:
            parts.append(paint(shape, stroke=OUTLINE, width=width))
        self.add(*parts)
        return self

    def flat(self, shape, fill, outline=True, width=STROKE, opacity=None):
        self.add(paint(shape, fill=fill, opacity=opacity))
        if outline:
            self.add(paint(shape, stroke=OUTLINE, width=width))
        return self

    def line(self, pts, colour=OUTLINE, width=STROKE, opacity=None):
        self.add(paint(poly(pts, closed=False), stroke=colour, width=width, opacity=opacity))
        return self

    def curve(self, d, colour=OUTLINE, width=STROKE, opacity=None):
        self.add(paint(path(d), stroke=colour, width=width, opacity=opacity))
        return self

    def outlined_curve(self, d, colour, width):
        """A stroke with its own outline (tentacles, stems, fuses)."""
        self.add(paint(path(d), stroke=OUTLINE, width=width + 2 * STROKE))
        self.add(paint(path(d), stroke=colour, width=width))
        return self

    def text(self):
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n%s%s\n</svg>\n'
                % (f(self.w), f(self.h), f(self.w), f(self.h), defs, "\n".join(self.body)))

    def save(self, path_):
        os.makedirs(os.path.dirname(path_), exist_ok=True)
        with open(path_, "w") as out:
            out.write(self.text())


ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
ART = os.path.join(ROOT, "assets", "art")


def out(family, name):
    return os.path.join(ART, family, name + ".svg")


def write_meta(family, meta):
    import json
    p = os.path.join(ART, family, "meta.json")
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as fh:
        fh.write(json.dumps(meta, indent=2) + "\n")


def eye(svg, cx, cy, r, look=(1, 0), white=True, pupil_col=OUTLINE, iris=None):
    """A readable cartoon eye: white ball, dark pupil pushed towards `look`, one glint."""
    if white:
        svg.flat(ellipse(cx, cy, r, r * 1.1), C["white"], width=2)
    px, py = cx + look[0] * r * 0.35, cy + look[1] * r * 0.35
    if iris:
        svg.add(paint(ellipse(px, py, r * 0.7, r * 0.75), fill=iris))
    svg.add(paint(ellipse(px, py, r * 0.45, r * 0.55), fill=pupil_col))
    svg.add(paint(circle(px - r * 0.2, py - r * 0.3, max(1.2, r * 0.22)), fill=C["white"]))
