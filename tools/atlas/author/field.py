"""Stage field art for the stage themes: graveyard, forest, ruins (desert), ice, caldera (ember), marsh, keep and
rift.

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
    elif theme == "ember":
        # cooled basalt: ash drifts, embers still glowing in the cracks
        patches(svg, rng, C["grey_d"], 4, 30, 60, 0.16)
        veins(svg, rng, d, C["orange_d"], C["orange"], 9, 90)
        for _ in range(26):
            x, y, r = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(1.2, 2.4)
            wrapped(svg, paint(circle(0, 0, r), fill=C["orange"], opacity=0.45), x, y, r + 1)
        pebbles(svg, rng, l, d, 30, 2.5, 6)
    elif theme == "marsh":
        # bog: still black water in pools, duckweed, reeds at the edges
        for _ in range(7):
            x, y, r = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(26, 52)
            pool = (paint(ellipse(0, 0, r, r * 0.62), fill=d) +
                    paint(ellipse(0, 0, r, r * 0.62), stroke=l, width=2.4, opacity=0.7) +
                    paint(ellipse(-r * 0.3, -r * 0.18, r * 0.32, r * 0.1), fill=l, opacity=0.35))
            wrapped(svg, pool, x, y, r + 4)
        for _ in range(22):
            x, y, r = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(3, 6)
            pad = paint(path("M0 0 L%s %s A%s %s 0 1 1 %s %s Z" % (r, -r * 0.25, r, r * 0.7, r, r * 0.25)),
                        fill=C["green_d"], opacity=0.42)
            wrapped(svg, pad, x, y, r + 2)
        tufts(svg, rng, C["green_d"], 40, 11)
        tufts(svg, rng, l, 30, 8)
    elif theme == "keep":
        # worn flagstones in running bond, cracked and mossy
        S = 64
        for row in range(T // S):
            off = 0 if row % 2 == 0 else S // 2
            for col in range(-1, T // S + 1):
                x, y = col * S + off, row * S
                tone = l if rng.uniform(0, 1) < 0.35 else b
                svg.add(paint(rect(x + 3, y + 3, S - 6, S - 6, 5), fill=tone, opacity=0.9))
                svg.add(paint(rect(x + 7, y + 7, S * 0.35, 3), fill=l, opacity=0.5))
        svg.add(paint(path("".join("M0 %s H%s " % (r * S, T) for r in range(T // S + 1))), stroke=d, width=4))
        cracks(svg, rng, d, 9, 50, 2)
        patches(svg, rng, C["green_d"], 6, 14, 28, 0.18)
    elif theme == "rift":
        # the starless rift: violet dark, far specks of light, old rune rings worn into the ground
        for _ in range(5):
            x, y, r = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(28, 46)
            ticks = "".join("M%s %s L%s %s " % (math.cos(a) * r * 0.8, math.sin(a) * r * 0.8,
                                                   math.cos(a) * r, math.sin(a) * r)
                            for a in (k * math.pi / 4 for k in range(8)))
            ring = (paint(circle(0, 0, r), stroke=l, width=2.2, opacity=0.8) +
                    paint(circle(0, 0, r * 0.55), stroke=C["violet_d"], width=1.8, opacity=0.8) +
                    paint(path(ticks), stroke=l, width=1.8, opacity=0.8))
            wrapped(svg, ring, x, y, r + 3)
        for _ in range(60):
            x, y, r = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(0.8, 2.0)
            wrapped(svg, paint(circle(0, 0, r), fill=C["white"], opacity=rng.uniform(0.15, 0.4)), x, y, r + 1)
        pebbles(svg, rng, l, d, 16, 2, 4.5)
    return svg


def veins(svg, rng, dark, glow, core, n, length):
    """Cracks with a faint glow along them: a dark gash, a dim orange line, a thin brighter core."""
    for _ in range(n):
        x, y = rng.uniform(0, T), rng.uniform(0, T)
        a = rng.uniform(0, math.pi * 2)
        pts = [(0, 0)]
        for _ in range(5):
            a += rng.uniform(-0.7, 0.7)
            step = length / 5 * rng.uniform(0.6, 1.3)
            pts.append((pts[-1][0] + math.cos(a) * step, pts[-1][1] + math.sin(a) * step))
        line = poly(pts, closed=False)
        e = (paint(line, stroke=dark, width=5) + paint(line, stroke=glow, width=2.6, opacity=0.55) +
             paint(line, stroke=core, width=0.9, opacity=0.5))
        wrapped(svg, e, x, y, length * 1.3)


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


# ---- caldera props

OBSIDIAN = (C["ink"], C["shade"], C["violet_l"])
BASALT = (C["ink"], C["grey_d"], C["grey"])


def obsidian_spire():
    svg, g = prop_svg(60, 104, 22)
    for pts in ([(10, g), (14, 48), (24, 38), (28, g)], [(24, g), (28, 20), (34, 6), (40, 24), (42, g)],
                [(38, g), (44, 56), (52, 50), (52, g)]):
        svg.body_shape(poly(pts), cols=OBSIDIAN, shade=(4, 0),
                       highlight=poly([(pts[1][0] + 1, pts[1][1] + 6), (pts[2][0], pts[2][1] + 8),
                                       (pts[1][0] + 3, pts[1][1] + 22)]))
    svg.add(paint(path("M30 %s L34 %s" % (g - 4, g - 30)), stroke=C["orange_d"], width=2))
    return svg


def lava_vent():
    svg, g = prop_svg(84, 56, 36)
    ring = smooth_closed(blob_points(42, g - 14, 34, 15, 10, 0.15, 2.0))
    svg.body_shape(ring, cols=BASALT, shade=(3, 4), highlight=ellipse(24, g - 22, 7, 3))
    svg.body_shape(ellipse(42, g - 15, 20, 8), cols=(C["orange_d"], C["orange"], C["gold_l"]), shade=(0, -2),
                   highlight=ellipse(38, g - 17, 8, 2.5), width=2.4)
    for x, y, r in ((36, g - 30, 3), (48, g - 38, 2.2), (42, g - 46, 1.6)):
        svg.add(paint(circle(x, y, r), fill=C["orange_l"], opacity=0.8))
    return svg


def charred_tree():
    svg, g = prop_svg(80, 110, 24)
    branches = ("M40 %s V34" % g, "M40 64 L22 44 L16 30", "M40 54 L60 36 L64 22", "M40 38 L30 20", "M40 42 L52 18",
                "M24 46 L12 48", "M58 38 L70 40")
    for w, col in ((9, OUTLINE), (4.5, C["ink"])):
        for d in branches:
            svg.add(paint(path(d), stroke=col, width=w if "V34" not in d else w + 4))
    for x, y in ((16, 30), (64, 22), (30, 20), (52, 18), (12, 48), (70, 40)):
        svg.add(paint(circle(x, y, 2.4), fill=C["orange"]))
    svg.add(paint(path("M38 %s V70" % (g - 4)), stroke=C["orange_d"], width=1.6))
    return svg


def basalt():
    svg, g = prop_svg(78, 70, 34)
    for x, top, w in ((10, 30, 18), (28, 14, 20), (48, 24, 18), (62, 40, 12)):
        svg.body_shape(path("M%s %s V%s L%s %s L%s %s V%s Z" % (x, g, top + 5, x + w / 2, top, x + w, top + 5, g)),
                       cols=BASALT, shade=(3, 0), highlight=rect(x + 3, top + 8, 3, (g - top) * 0.5))
        svg.add(paint(path("M%s %s L%s %s L%s %s" % (x, top + 5, x + w / 2, top + 10, x + w, top + 5)),
                      stroke=OUTLINE, width=2))
    return svg


# ---- marsh props

MOSS = (C["green_d"], "#4a8a36", C["green"])


def reeds():
    svg, g = prop_svg(60, 96, 22)
    stems = ((14, 30, -4), (24, 12, -1), (32, 20, 2), (42, 8, 3), (50, 34, 6))
    for w, col in ((7, OUTLINE), (3.2, "#4a6b2e")):
        for x, top, lean in stems:
            svg.add(paint(path("M%s %s Q%s %s %s %s" % (x, g, x, (g + top) / 2, x + lean, top)), stroke=col, width=w))
    for x, top, lean in stems[1:4]:
        svg.body_shape(rect(x + lean - 4, top + 2, 8, 18, 4), hue="brown", shade=(2, 0), width=2.4)
    return svg


def lily_pool():
    svg, g = prop_svg(96, 54, 42)
    water = ("#0f1a18", "#183029", "#2f5a4a")
    svg.body_shape(ellipse(48, g - 16, 42, 16), cols=water, shade=(0, -3), highlight=ellipse(30, g - 22, 12, 3),
                   width=2.6)
    for x, y, r in ((30, g - 14, 9), (60, g - 20, 8), (66, g - 8, 6)):
        svg.body_shape(path("M%s %s L%s %s A%s %s 0 1 1 %s %s Z" % (x, y, x + r, y - r * 0.3, r, r * 0.55, x + r,
                                                                   y + r * 0.3)),
                       cols=MOSS, shade=(0, 1), width=2.2)
    svg.body_shape(circle(60, g - 22, 4.5), hue="magenta", shade=(1, 1), highlight=circle(59, g - 23, 1.6), width=2)
    return svg


def mossy_snag():
    svg, g = prop_svg(72, 104, 26)
    wood = (C["ink"], C["brown_d"], C["brown"])
    svg.body_shape(path("M24 %s Q28 60 26 34 L20 18 L30 26 L36 10 L40 28 L52 20 L46 40 Q44 64 50 %s Z" % (g, g)),
                   cols=wood, shade=(4, 0), highlight=rect(30, 40, 3, 30))
    for x, y, h in ((26, 34, 18), (44, 42, 14), (36, 30, 10)):
        svg.body_shape(path("M%s %s q-3 %s 0 %s q3 -%s 0 -%s Z" % (x, y, h / 2, h, h / 2, h)), cols=MOSS,
                       shade=(1, 0), width=2)
    svg.body_shape(ellipse(36, g - 2, 20, 5), cols=MOSS, shade=(0, 2), width=2.2)
    return svg


def marsh_rock():
    svg = rock(DARK_STONE, 64, 50)
    svg.add(paint(path("M10 24 Q18 12 32 12 Q46 12 54 22 Q42 22 34 26 Q22 20 10 24 Z"), fill=MOSS[1]))
    svg.add(paint(path("M10 24 Q18 12 32 12 Q46 12 54 22"), stroke=OUTLINE, width=2.5))
    return svg


# ---- keep props

KEEP_STONE = (C["grey_d"], C["grey"], C["grey_l"])


def statue():
    svg, g = prop_svg(64, 110, 26)
    svg.body_shape(rect(8, g - 22, 48, 22, 3), cols=DARK_STONE, shade=(3, 3), highlight=rect(12, g - 19, 16, 3))
    # a knight broken at the waist: legs, a sword point planted between them, the torso fallen aside
    svg.body_shape(path("M18 %s V56 Q18 46 32 46 Q46 46 46 56 V%s H36 V64 H28 V%s Z" % (g - 22, g - 22, g - 22)),
                   cols=KEEP_STONE, shade=(4, 0), highlight=rect(21, 52, 3, 20))
    svg.body_shape(path("M30 46 V18 L32 10 L34 18 V46 Z"), cols=KEEP_STONE, shade=(1, 0), width=2.4)
    svg.body_shape(rect(22, 24, 20, 5, 2), cols=KEEP_STONE, shade=(1, 1), width=2.4)
    svg.add(paint(path("M20 50 l6 4 l-3 6"), stroke=C["grey_d"], width=2))
    return svg


def brazier():
    svg, g = prop_svg(56, 92, 20)
    iron = (C["ink"], C["grey_d"], C["grey"])
    for d in ("M16 %s L26 40" % g, "M40 %s L30 40" % g, "M28 %s V40" % g):
        svg.add(paint(path(d), stroke=OUTLINE, width=7))
        svg.add(paint(path(d), stroke=C["grey_d"], width=3))
    svg.body_shape(path("M8 30 H48 Q46 44 28 44 Q10 44 8 30 Z"), cols=iron, shade=(2, 2), highlight=rect(12, 32, 12, 3))
    svg.body_shape(path("M14 30 Q12 18 20 10 Q20 20 26 16 Q26 6 32 2 Q32 14 38 12 Q44 20 42 30 Z"),
                   cols=(C["orange_d"], C["orange"], C["gold_l"]), shade=(0, -2),
                   highlight=path("M24 28 Q24 20 28 16 Q30 22 32 28 Z"), width=2.4)
    return svg


def banner():
    svg, g = prop_svg(52, 120, 16)
    svg.body_shape(rect(8, 8, 6, g - 8, 2), cols=(C["ink"], C["brown_d"], C["brown"]), shade=(2, 0))
    svg.body_shape(rect(4, 6, 44, 6, 2), cols=(C["ink"], C["brown_d"], C["brown"]), shade=(0, 2), width=2.4)
    svg.body_shape(path("M14 12 H44 V62 L38 56 L32 66 L26 58 L20 64 L14 56 Z"), hue="red", shade=(3, 0),
                   highlight=rect(17, 15, 3, 30),
                   details=[paint(path("M29 24 l5 8 l-5 8 l-5 -8 Z"), fill=C["gold"])])
    svg.body_shape(ellipse(14, g - 1, 10, 3.5), cols=DARK_STONE, shade=(0, 1), width=2.2)
    return svg


def barrel():
    svg, g = prop_svg(56, 70, 24)
    wood = tones("brown")
    svg.body_shape(path("M12 %s Q6 %s 12 18 H44 Q50 %s 44 %s Z" % (g, (g + 18) / 2, (g + 18) / 2, g)), cols=wood,
                   shade=(4, 0), highlight=rect(16, 24, 3, 26),
                   details=[paint(path("M9 30 H47 M9 %s H47" % (g - 12)), stroke=C["grey_d"], width=4),
                            paint(path("M28 18 V%s" % g), stroke=C["brown_d"], width=1.8)])
    svg.body_shape(ellipse(28, 18, 16, 5), cols=(C["brown"], C["brown_l"], None), shade=(0, 1), width=2.4)
    return svg


# ---- rift props

RIFT = (C["violet_d"], C["violet"], C["violet_l"])


def rift_shard():
    svg, g = prop_svg(56, 112, 18)
    svg.add(paint(ellipse(28, g, 18, 5), fill=C["teal"], opacity=0.25))
    # floats above its shadow: the gap is the point
    svg.body_shape(poly([(28, 8), (44, 38), (34, 74), (22, 74), (12, 38)]), cols=RIFT, shade=(4, 0),
                   highlight=poly([(26, 16), (18, 38), (24, 46)]))
    svg.add(paint(path("M28 14 L30 40 L26 66"), stroke=C["teal_l"], width=2, opacity=0.85))
    for x, y in ((10, 80), (46, 70), (40, 88)):
        svg.flat(poly([(x, y - 5), (x + 4, y), (x, y + 5), (x - 4, y)]), C["violet_l"], width=2)
    return svg


def rune_stone():
    svg, g = prop_svg(52, 96, 22)
    svg.body_shape(path("M10 %s V22 Q10 8 26 6 Q42 8 42 24 V%s Z" % (g, g)), cols=(C["ink"], C["shade"], C["shade_l"]),
                   shade=(5, 0), highlight=rect(14, 22, 3, 34),
                   details=[paint(path("M26 20 V44 M18 28 L26 36 L34 28 M20 52 H32"), stroke=C["teal_l"], width=2.6)])
    return svg


def void_bloom():
    svg, g = prop_svg(64, 76, 24)
    for d in ("M32 %s Q30 44 24 30" % g, "M32 %s Q36 40 44 28" % g, "M32 %s V24" % g):
        svg.add(paint(path(d), stroke=OUTLINE, width=6))
        svg.add(paint(path(d), stroke=C["shade_l"], width=2.6))
    for x, y, r in ((24, 28, 8), (44, 26, 7), (32, 18, 10)):
        petals = [ellipse(x + math.cos(k * 1.257) * r * 0.7, y + math.sin(k * 1.257) * r * 0.7, r * 0.5, r * 0.32,
                          rot=k * 72) for k in range(5)]
        for p in petals:
            svg.add(paint(p, fill=C["violet"]))
        for p in petals:
            svg.add(paint(p, stroke=OUTLINE, width=2))
        svg.add(paint(circle(x, y, r * 0.32), fill=C["teal_l"]))
    return svg


def broken_arch():
    svg, g = prop_svg(96, 96, 42)
    svg.body_shape(path("M12 %s V36 Q12 10 40 8 L44 20 Q26 22 26 40 V%s Z" % (g, g)), cols=RIFT, shade=(4, 0),
                   highlight=rect(15, 36, 3, 30))
    svg.body_shape(path("M70 %s V50 L84 46 V%s Z" % (g, g)), cols=RIFT, shade=(3, 0))
    svg.body_shape(rect(52, g - 12, 16, 12, 2), cols=RIFT, shade=(2, 2))
    svg.add(paint(path("M18 30 l6 6 M20 52 l4 4"), stroke=C["teal_l"], width=2))
    return svg


# ---- walls and corners, parametrised by the theme's stone

WALLS = {"graveyard": (C["ink"], C["grey_d"], C["grey"]),
         "forest": ("#1f3321", "#33502f", "#4d6e43"),
         "ruins": (C["brown_d"], C["brown"], C["brown_l"]),
         "ice": ("#1c3550", "#2f5f8f", "#5a9ed8"),
         "caldera": ("#1a1214", "#3a2a2a", "#5a3a30"),
         "marsh": ("#1c2a22", "#2e4434", "#47604a"),
         "keep": ("#262430", "#46424f", "#676170"),
         "rift": ("#1a1530", "#342a58", "#5a48a0")}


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
    "caldera": ("ember", 53, {"obsidian_spire": obsidian_spire, "lava_vent": lava_vent, "charred_tree": charred_tree,
                              "basalt": basalt}),
    "marsh": ("marsh", 59, {"reeds": reeds, "lily_pool": lily_pool, "mossy_snag": mossy_snag,
                            "marsh_rock": marsh_rock}),
    "keep": ("keep", 61, {"statue": statue, "brazier": brazier, "banner": banner, "barrel": barrel}),
    "rift": ("rift", 67, {"rift_shard": rift_shard, "rune_stone": rune_stone, "void_bloom": void_bloom,
                          "broken_arch": broken_arch}),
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
