"""Stage field art for the four stage themes: graveyard, forest, ruins (desert), ice.

<theme>/ground     512 x 512 seamless ground tile (draw it tiled to cover a chunk of any size)
<theme>/wall_v     64 x 256 wall for the left/right sides of a vertical strip, seamless along y
<theme>/wall_h     256 x 84 wall for the top/bottom sides of a horizontal strip, seamless along x
<theme>/corner     84 x 96 corner pillar for the closed rectangle field
<theme>/<prop>     props, pivot at their foot, with their ground shadow baked in (they dissolve as one)
Grounds keep to 15-30 % lightness so that monsters, gems and shots stay the brightest things on screen.
"""
import math

from svgkit import (C, OUTLINE, Rng, Svg, circle, blob_points, ellipse, out, paint, path, poly, rect, smooth_closed,
                    tones, translate, write_meta)

T = 512


def wrapped(svg, element, x, y, r, size=(T, T)):
    """Adds element (drawn around the origin) at (x, y) and at the wrapped copies that reach into the tile."""
    W, H = size
    for dx in (-W, 0, W):
        for dy in (-H, 0, H):
            px, py = x + dx, y + dy
            if px + r < 0 or py + r < 0 or px - r > W or py - r > H:
                continue
            svg.add(translate(element, px, py))


def patches(svg, rng, col, n, rmin, rmax, opacity):
    for k in range(n):
        x, y, r = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(rmin, rmax)
        pts = blob_points(0, 0, r, r * rng.uniform(0.6, 1.0), 9, 0.35, k * 7.1 + rng.uniform(0, 10))
        wrapped(svg, paint(smooth_closed(pts), fill=col, opacity=opacity), x, y, r * 1.4)


def pebbles(svg, rng, light, dark, n, rmin, rmax):
    for _ in range(n):
        x, y, r = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(rmin, rmax)
        e = (paint(ellipse(0.8, 1.4, r, r * 0.65), fill=dark) + paint(ellipse(0, 0, r, r * 0.62), fill=light))
        wrapped(svg, e, x, y, r + 2)


def tufts(svg, rng, col, n, size):
    for _ in range(n):
        x, y, s = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(0.7, 1.2) * size
        d = "M%s 0 L%s %s M0 0 L0 %s M%s 0 L%s %s" % (-s * 0.3, -s * 0.7, -s * 0.9, -s * 1.1, s * 0.3, s * 0.7, -s * 0.8)
        wrapped(svg, paint(path(d), stroke=col, width=2), x, y, s * 1.2)


def cracks(svg, rng, col, n, length, width=2.2):
    for _ in range(n):
        x, y = rng.uniform(0, T), rng.uniform(0, T)
        a = rng.uniform(0, math.pi * 2)
        pts = [(0, 0)]
        for _ in range(4):
            a += rng.uniform(-0.8, 0.8)
            step = length / 4 * rng.uniform(0.6, 1.3)
            pts.append((pts[-1][0] + math.cos(a) * step, pts[-1][1] + math.sin(a) * step))
        branch = pts[2]
        b = (branch[0] + math.cos(a + 1.2) * length * 0.3, branch[1] + math.sin(a + 1.2) * length * 0.3)
        e = paint(poly(pts, closed=False), stroke=col, width=width) + paint(poly([branch, b], closed=False), stroke=col,
                                                                           width=width * 0.7)
        wrapped(svg, e, x, y, length * 1.3)


def ground(theme, seed):
    svg = Svg(T, T)
    d, b, l = C[theme + "_d"], C[theme], C[theme + "_l"]
    rng = Rng(seed)
    svg.add(paint(rect(0, 0, T, T), fill=b))
    patches(svg, rng, d, 8, 50, 100, 0.38)
    patches(svg, rng, l, 5, 35, 70, 0.2)
    if theme == "grave":
        cracks(svg, rng, d, 5, 60)
        tufts(svg, rng, l, 26, 9)
        pebbles(svg, rng, l, d, 34, 2.5, 6.5)
    elif theme == "forest":
        tufts(svg, rng, l, 70, 10)
        tufts(svg, rng, d, 30, 8)
        for _ in range(14):
            x, y = rng.uniform(0, T), rng.uniform(0, T)
            leaf = "".join(paint(ellipse(math.cos(k * 2.1) * 3.5, math.sin(k * 2.1) * 3.5, 3.4, 2.4, rot=k * 120),
                                 fill=l) for k in range(3))
            wrapped(svg, leaf, x, y, 8)
        pebbles(svg, rng, l, d, 10, 2.5, 5)
    elif theme == "desert":
        # old paving slabs half buried in sand, cracks and grit
        for _ in range(9):
            x, y, s = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(26, 40)
            slab = (paint(rect(-s / 2, -s / 2, s, s * 0.8, 3), fill=l, opacity=0.55) +
                    paint(rect(-s / 2, -s / 2, s, s * 0.8, 3), stroke=d, width=2.5))
            wrapped(svg, slab, x, y, s)
        cracks(svg, rng, d, 12, 70)
        pebbles(svg, rng, l, d, 40, 1.5, 3.5)
    elif theme == "ice":
        patches(svg, rng, l, 6, 25, 55, 0.35)
        cracks(svg, rng, l, 10, 80, 1.8)
        for _ in range(30):
            x, y, s = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(2, 4)
            wrapped(svg, paint(path("M%s 0 H%s M0 %s V%s" % (-s, s, -s, s)), stroke=l, width=1.6), x, y, s + 2)
        pebbles(svg, rng, l, d, 12, 2, 5)
    return svg


# ---- props (pivot at the foot; shadow baked in)

def prop_svg(w, h, shadow_rx):
    svg = Svg(w, h)
    svg.add(paint(ellipse(w / 2, h - 8, shadow_rx, 6), fill=OUTLINE, opacity=0.4))
    return svg, h - 8


STONE = (C["grey_d"], C["grey"], C["grey_l"])
DARK_STONE = (C["ink"], C["grey_d"], C["grey"])


def grave():
    svg, g = prop_svg(64, 84, 28)
    svg.body_shape(path("M12 %s V30 Q12 8 32 8 Q52 8 52 30 V%s Z" % (g, g)), cols=STONE, shade=(6, 0),
                   highlight=rect(16, 26, 4, 30),
                   details=[paint(path("M32 22 V46 M24 30 H40"), stroke=C["grey_d"], width=4)])
    svg.body_shape(rect(6, g - 10, 52, 12, 3), cols=DARK_STONE, shade=(3, 3))
    tufts_local(svg, [(10, g + 1), (54, g)], C["grave_l"])
    return svg


def tufts_local(svg, pts, col):
    for x, y in pts:
        svg.add(paint(path("M%s %s l-3 -7 M%s %s v-9 M%s %s l3 -7" % (x - 1, y, x, y, x + 1, y)), stroke=col, width=2.2))


def cross():
    svg, g = prop_svg(56, 92, 22)
    wood = tones("brown")
    svg.body_shape(path("M24 %s V34 H10 V24 H24 V8 H34 V24 H48 V34 H34 V%s Z" % (g, g)), cols=STONE, shade=(4, 2),
                   highlight=rect(26, 11, 3, 18))
    svg.body_shape(ellipse(29, g - 2, 16, 5), cols=(C["grave_d"], C["grave_l"], None), shade=(0, 2), width=2.4)
    return svg


def dead_bush():
    svg, g = prop_svg(76, 70, 26)
    col = C["brown_d"]
    for d in ("M38 %s Q36 40 22 24 L16 14" % g, "M38 %s Q42 36 58 22 L64 10" % g, "M37 %s Q30 48 12 42" % g,
              "M39 %s Q50 46 66 44" % g, "M28 34 L24 18", "M52 30 L56 16", "M38 %s V20" % g):
        svg.add(paint(path(d), stroke=OUTLINE, width=8))
    for d in ("M38 %s Q36 40 22 24 L16 14" % g, "M38 %s Q42 36 58 22 L64 10" % g, "M37 %s Q30 48 12 42" % g,
              "M39 %s Q50 46 66 44" % g, "M28 34 L24 18", "M52 30 L56 16", "M38 %s V20" % g):
        svg.add(paint(path(d), stroke=C["brown"], width=3.5))
    svg.add(paint(path("M36 %s Q36 44 24 28" % (g - 2)), stroke=C["brown_l"], width=1.5))
    return svg


def rock(cols, w=60, h=50, seed=3):
    svg, g = prop_svg(w, h, w * 0.42)
    pts = [(8, g), (6, g - 14), (14, g - 28), (26, h - g + 2 + 10), (42, h - g + 2 + 8), (w - 8, g - 22), (w - 5, g - 6),
           (w - 10, g)]
    svg.body_shape(smooth_closed(pts, 0.35), cols=cols, shade=(5, 5), highlight=ellipse(22, g - 26, 6, 3, rot=-15))
    svg.add(paint(path("M%s %s l8 6 l6 -2" % (w * 0.55, g - 24)), stroke=cols[0], width=2.2))
    return svg


def stump():
    svg, g = prop_svg(70, 62, 30)
    wood = tones("brown")
    svg.body_shape(path("M12 %s Q14 34 16 26 L54 26 Q56 34 58 %s Q48 %s 35 %s Q22 %s 12 %s Z" % (g, g, g + 4, g - 2, g + 4, g)),
                   cols=wood, shade=(5, 0), highlight=rect(19, 30, 4, 18),
                   details=[paint(path("M30 30 V%s M44 32 V%s" % (g - 4, g - 2)), stroke=C["brown_d"], width=2)])
    svg.body_shape(ellipse(35, 26, 19, 8), cols=(C["brown"], C["brown_l"], C["skin_l"]), shade=(0, 2),
                   details=[paint(ellipse(35, 26, 10, 4), stroke=C["brown"], width=1.8),
                            paint(ellipse(35, 26, 4, 1.6), stroke=C["brown"], width=1.5)])
    svg.body_shape(ellipse(58, g - 16, 6, 4, rot=20), hue="green", shade=(0, 1), width=2.2)
    return svg


def mushrooms():
    svg, g = prop_svg(62, 58, 26)
    for x, y, r, hue in ((20, g - 12, 12, "red"), (42, g - 6, 9, "orange"), (34, g - 24, 14, "red")):
        svg.body_shape(rect(x - 4, y, 8, g - y + 1, 3), cols=(C["grey_l"], C["white"], None), shade=(2, 0), width=2.4)
        svg.body_shape(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (x - r, y + 2, x - r, y - r, x, y - r,
                                                                    x + r, y - r, x + r, y + 2)),
                       hue=hue, shade=(3, 3), highlight=None,
                       details=[paint(circle(x - r * 0.4, y - r * 0.45, r * 0.2), fill=C["white"]),
                                paint(circle(x + r * 0.35, y - r * 0.3, r * 0.14), fill=C["white"])])
    return svg


def bush():
    svg, g = prop_svg(80, 66, 34)
    pts = blob_points(40, g - 22, 34, 22, 11, 0.18, 4.0, phase=0.3)
    pts = [(x, min(y, g)) for x, y in pts]
    svg.body_shape(smooth_closed(pts), hue="green", cols=(C["green_d"], "#3f8f34", C["green"]), shade=(5, 5),
                   highlight=ellipse(26, g - 34, 9, 5),
                   details=[paint(circle(x, y, 2.6), fill=C["red"]) for x, y in ((30, g - 20), (52, g - 28), (44, g - 12))])
    return svg


def log():
    svg, g = prop_svg(96, 50, 42)
    wood = tones("brown")
    svg.body_shape(path("M14 %s Q10 %s 14 %s L80 %s Q84 %s 80 %s Z" % (g, g - 13, g - 26, g - 26, g - 13, g)),
                   cols=wood, shade=(0, 5), highlight=rect(18, g - 23, 58, 3),
                   details=[paint(path("M30 %s h20 M56 %s h14" % (g - 10, g - 16)), stroke=C["brown_d"], width=2)])
    svg.body_shape(ellipse(80, g - 13, 8, 13), cols=(C["brown"], C["brown_l"], None), shade=(2, 0),
                   details=[paint(ellipse(80, g - 13, 4, 7), stroke=C["brown"], width=1.6)])
    svg.body_shape(ellipse(34, g - 26, 10, 4), hue="green", shade=(0, 2), width=2.2)
    return svg


SAND = (C["brown"], C["brown_l"], C["skin_l"])


def pillar():
    svg, g = prop_svg(56, 100, 24)
    svg.body_shape(rect(6, g - 12, 44, 13, 2), cols=SAND, shade=(3, 3))
    svg.body_shape(path("M12 %s V22 L20 16 L26 22 L32 12 L38 20 L44 18 V%s Z" % (g - 12, g - 12)), cols=SAND, shade=(6, 0),
                   highlight=rect(15, 26, 3, 50),
                   details=[paint(path("M22 24 V%s M34 22 V%s" % (g - 14, g - 14)), stroke=C["brown"], width=2.2)])
    return svg


def rubble():
    svg, g = prop_svg(78, 46, 34)
    for x, y, w, h in ((8, g - 16, 24, 16), (44, g - 14, 26, 14), (26, g - 28, 26, 20)):
        svg.body_shape(rect(x, y, w, h, 3), cols=SAND, shade=(3, 3), highlight=rect(x + 3, y + 3, w * 0.4, 2.5))
    return svg


def bones():
    svg, g = prop_svg(70, 46, 28)
    bone = (C["grey_l"], C["white"], None)
    svg.body_shape(path("M8 %s l22 -10 a4 4 0 1 1 4 5 l-22 10 a4 4 0 1 1 -4 -5 Z" % (g - 6)), cols=bone, shade=(1, 2), width=2.4)
    svg.body_shape(path("M28 %s Q26 %s 40 %s Q54 %s 52 %s L50 %s H30 Z" % (g - 10, g - 30, g - 32, g - 30, g - 10, g - 2)),
                   cols=bone, shade=(3, 3), highlight=ellipse(34, g - 24, 4, 2.5))
    for x in (35, 45):
        svg.add(paint(ellipse(x, g - 18, 3.6, 4.2), fill=OUTLINE))
    svg.add(paint(path("M36 %s v3 M40 %s v3 M44 %s v3" % (g - 8, g - 8, g - 8)), stroke=OUTLINE, width=1.6))
    svg.body_shape(path("M50 %s Q64 %s 62 %s Q58 %s 52 %s Z" % (g - 22, g - 28, g - 38, g - 30, g - 26)), cols=bone, shade=(1, 1), width=2.4)
    return svg


def cactus():
    svg, g = prop_svg(60, 92, 22)
    cg = ("#2f6b3a", "#478a48", "#7cbf64")
    svg.body_shape(path("M22 %s V20 Q22 10 30 10 Q38 10 38 20 V%s Z" % (g, g)), cols=cg, shade=(4, 0),
                   highlight=rect(25, 18, 3, 40))
    svg.body_shape(path("M22 52 H14 Q8 52 8 44 V34 Q8 28 13 28 Q18 28 18 34 V44 H22 Z"), cols=cg, shade=(2, 2))
    svg.body_shape(path("M38 44 H46 Q52 44 52 36 V28 Q52 22 47 22 Q42 22 42 28 V36 H38 Z"), cols=cg, shade=(2, 2))
    svg.body_shape(circle(30, 12, 4), hue="magenta", shade=(1, 1), width=2)
    return svg


ICE = (C["blue_d"], C["blue_l"], C["white"])


def crystal():
    svg, g = prop_svg(64, 92, 26)
    for pts in ([(14, g), (10, 46), (20, 34), (26, g)], [(40, g), (46, 40), (56, 50), (52, g)],
                [(22, g), (22, 24), (32, 6), (42, 24), (42, g)]):
        svg.body_shape(poly(pts), cols=ICE, shade=(4, 0), highlight=poly([(pts[1][0] + 2, pts[1][1] + 4), (pts[2][0], pts[2][1] + 6),
                                                                              (pts[1][0] + 4, pts[1][1] + 18)]))
    return svg


def snow_rock():
    svg = rock(DARK_STONE, 66, 52)
    svg.add(paint(path("M12 22 Q20 12 34 12 Q48 12 56 22 Q44 20 36 24 Q24 18 12 22 Z"), fill=C["white"]))
    svg.add(paint(path("M12 22 Q20 12 34 12 Q48 12 56 22"), stroke=OUTLINE, width=2.5))
    return svg


def frozen_tree():
    svg, g = prop_svg(76, 108, 24)
    branches = ("M38 %s V30" % g, "M38 60 L20 40 L14 28", "M38 52 L58 34 L62 20", "M38 36 L28 18", "M38 40 L50 16",
                "M22 42 L10 44", "M56 36 L68 38")
    for w, col in ((9, OUTLINE), (4.5, C["grey"])):
        for d in branches:
            svg.add(paint(path(d), stroke=col, width=w if "V30" not in d else w + 4))
    for x, y in ((14, 27), (62, 19), (28, 17), (50, 15), (38, 29)):
        svg.flat(ellipse(x, y, 7, 3.5), C["white"], width=2.2)
    return svg


def ice_spikes():
    svg, g = prop_svg(70, 64, 30)
    for pts in ([(8, g), (16, 26), (26, g)], [(22, g), (34, 10), (46, g)], [(42, g), (54, 30), (62, g)]):
        svg.body_shape(poly(pts), cols=ICE, shade=(3, 0), highlight=poly([(pts[1][0] - 1, pts[1][1] + 8), (pts[1][0] + 1, pts[1][1] + 8),
                                                                              (pts[0][0] + 5, g - 4)]))
    return svg


def lantern():
    svg, g = prop_svg(40, 96, 14)
    svg.body_shape(rect(17, 30, 6, g - 30), cols=DARK_STONE, shade=(2, 0))
    svg.body_shape(rect(11, 12, 18, 22, 3), cols=DARK_STONE, shade=(2, 2),
                   details=[paint(rect(14, 15, 12, 16, 2), fill=C["gold"]), paint(rect(17, 18, 6, 10, 2), fill=C["gold_l"])])
    svg.flat(poly([(9, 13), (20, 4), (31, 13)]), C["grey_d"], width=2.6)
    return svg


# ---- walls and corners, parametrised by the theme's stone

WALLS = {"graveyard": (C["ink"], C["grey_d"], C["grey"]),
         "forest": ("#1f3321", "#33502f", "#4d6e43"),
         "ruins": (C["brown_d"], C["brown"], C["brown_l"]),
         "ice": ("#1c3550", "#2f5f8f", "#5a9ed8")}


def wall_v(cols):
    W, H = 64, 256
    svg = Svg(W, H)
    d, b, l = cols
    svg.add(paint(rect(0, 0, W, H), fill=d))
    for row in range(8):
        y = row * 32
        off = 0 if row % 2 == 0 else 16
        for x in (-32 + off, off, 32 + off):
            svg.add(paint(rect(x + 2, y + 2, 28, 28, 4), fill=b))
            svg.add(paint(rect(x + 5, y + 5, 14, 3), fill=l))
    svg.add(paint(path("M1.5 0 V%s M%s 0 V%s" % (H, W - 1.5, H)), stroke=OUTLINE, width=3))
    return svg


def wall_h(cols):
    W, H = 256, 84
    svg = Svg(W, H)
    d, b, l = cols
    # top of the wall (seen from above) then its front face with bricks and a dark foot
    svg.add(paint(rect(0, 0, W, 26), fill=b))
    svg.add(paint(rect(0, 4, W, 4), fill=l))
    svg.add(paint(rect(0, 26, W, H - 26), fill=d))
    for row in range(3):
        y = 28 + row * 18
        off = 0 if row % 2 == 0 else 16
        for x in range(-32 + off, W + 32, 32):
            svg.add(paint(rect(x + 2, y + 2, 28, 14, 2.5), fill=b, opacity=0.75))
    svg.add(paint(path("M0 1.5 H%s M0 26 H%s M0 %s H%s" % (W, W, H - 1.5, W)), stroke=OUTLINE, width=3))
    return svg


def corner(cols):
    W, H = 84, 96
    svg = Svg(W, H)
    svg.body_shape(rect(6, 30, 72, 62, 4), cols=(OUTLINE, cols[0], cols[1]), shade=(5, 0),
                   details=[paint(rect(6, 58, 72, 3), fill=OUTLINE, opacity=0.5)])
    svg.body_shape(rect(2, 6, 80, 30, 5), cols=cols, shade=(0, 4), highlight=rect(8, 10, 40, 4))
    svg.body_shape(circle(42, 20, 7), hue="gold", shade=(1, 1), width=2.4)
    return svg


THEMES = {
    "graveyard": ("grave", 11, {"grave": grave, "cross": cross, "dead_bush": dead_bush,
                                 "stone": lambda: rock(STONE), "lantern": lantern}),
    "forest": ("forest", 23, {"stump": stump, "mushrooms": mushrooms, "bush": bush, "log": log,
                              "rock": lambda: rock(("#3b4a3a", "#5a6b56", "#8a9a80"))}),
    "ruins": ("desert", 37, {"pillar": pillar, "rubble": rubble, "bones": bones, "cactus": cactus}),
    "ice": ("ice", 41, {"crystal": crystal, "snow_rock": snow_rock, "frozen_tree": frozen_tree,
                        "ice_spikes": ice_spikes}),
}


def build():
    for fam, (ground_key, seed, props) in THEMES.items():
        ground(ground_key, seed).save(out(fam, "ground"))
        feet = {}
        for name, fn in props.items():
            svg = fn()
            svg.save(out(fam, name))
            feet[name] = {"pivot": [0.5, round(8 / svg.h, 3)]}
        wall_v(WALLS[fam]).save(out(fam, "wall_v"))
        wall_h(WALLS[fam]).save(out(fam, "wall_h"))
        corner(WALLS[fam]).save(out(fam, "corner"))
        sprites = {"ground": {"pivot": [0.5, 0.5], "tile": True},
                   "wall_v": {"pivot": [0.5, 0.5], "tile": True},
                   "wall_h": {"pivot": [0.5, 0.5], "tile": True},
                   "corner": {"pivot": [0.5, 0.5]}}
        sprites.update(feet)
        write_meta(fam, {"sprites": sprites})


if __name__ == "__main__":
    build()
