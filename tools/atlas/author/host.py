"""Default host pictures (the "host" family, "ui" page): what the start, loading and home panels show when
the host answers a picture request without a picture of its own. Request k gets host/<k>_<name>:

host/1_start      360 x 640   the start panel's background: a moonlit graveyard at the edge of the forest
host/2_loading    360 x 640   the loading panel's background: a lantern path into the night fields
host/3_home       300 x 300   the home panel's halo: the moon in a ring of stars (transparent outside)

The backgrounds are drawn at a third of the 1080 x 1920 reference and stretched over the screen, so they
are made of large flat shapes that stay clean when scaled; no text (the engine draws every word).
"""
import math

from svgkit import C, OUTLINE, Rng, Svg, circle, ellipse, out, paint, path, poly, rect, write_meta
import field
import fx
from ui import embed

W, H = 360, 640


def sky(svg, top, bands):
    """Flat bands from the top colour towards the horizon (no gradient: it would smear when stretched)."""
    svg.add(paint(rect(0, 0, W, H), fill=top))
    y = 0
    for colour, h in bands:
        svg.add(paint(rect(0, y, W, h), fill=colour))
        y += h


def stars(svg, rng, n, y_max, colour):
    for _ in range(n):
        x, y, r = rng.uniform(6, W - 6), rng.uniform(6, y_max), rng.uniform(0.8, 2.2)
        svg.add(paint(circle(x, y, r), fill=colour, opacity=round(rng.uniform(0.5, 0.95), 2)))


def moon(svg, cx, cy, r, sky_colour):
    halo = fx.soft(svg, r * 0.5)
    svg.add(paint(circle(cx, cy, r * 2.1), fill=C["gold_l"], opacity=0.16, extra='filter="url(#%s)"' % halo))
    svg.add(paint(circle(cx, cy, r), fill=C["white"]))
    svg.add(paint(circle(cx - r * 0.3, cy + r * 0.2, r * 0.22), fill=C["grey_l"], opacity=0.5))
    svg.add(paint(circle(cx + r * 0.35, cy - r * 0.3, r * 0.14), fill=C["grey_l"], opacity=0.5))
    svg.add(paint(circle(cx, cy, r), stroke=OUTLINE, width=3))


def hills(svg, y, amp, colour, seed, step=40):
    rng = Rng(seed)
    pts = [(0, H), (0, y)]
    x = 0
    while x < W:
        x += step
        pts.append((x - step / 2, y - rng.uniform(0.2, 1.0) * amp))
        pts.append((x, y - rng.uniform(0, 0.3) * amp))
    pts.append((W, H))
    svg.add(paint(poly(pts), fill=colour))


def pines(svg, y, colour, seed, n, hmin, hmax):
    rng = Rng(seed)
    for i in range(n):
        x = (i + rng.uniform(0.1, 0.9)) * W / n
        h = rng.uniform(hmin, hmax)
        w = h * 0.42
        svg.add(paint(poly([(x - w / 2, y), (x, y - h), (x + w / 2, y)]), fill=colour))
        svg.add(paint(poly([(x - w * 0.38, y - h * 0.35), (x, y - h * 1.05), (x + w * 0.38, y - h * 0.35)]), fill=colour))


def fireflies(svg, rng, n, y0, y1, colour):
    glow = fx.soft(svg, 3)
    for _ in range(n):
        x, y = rng.uniform(10, W - 10), rng.uniform(y0, y1)
        svg.add(paint(circle(x, y, 6), fill=colour, opacity=0.35, extra='filter="url(#%s)"' % glow))
        svg.add(paint(circle(x, y, 1.8), fill=C["gold_l"]))


def start():
    svg = Svg(W, H)
    rng = Rng(11)
    sky(svg, "#0d0b16", [("#0d0b16", 160), ("#120f20", 90), ("#17132a", 70), ("#1d1833", 60)])
    stars(svg, rng, 46, 330, C["white"])
    moon(svg, 262, 150, 38, "#0d0b16")
    hills(svg, 400, 70, C["shade_d"], 3)
    pines(svg, 420, "#141c17", 5, 9, 70, 120)
    svg.add(paint(rect(0, 418, W, H - 418), fill=C["grave_d"]))
    svg.add(paint(path("M0 430 Q90 414 180 428 T360 424 V640 H0 Z"), fill=C["grave"]))
    # The graveyard: stones and crosses in three rows, smaller further back.
    for (fn, x, y, s) in [(field.grave, 40, 418, 0.55), (field.cross, 120, 410, 0.5), (field.grave, 262, 414, 0.5),
                          (field.cross, 14, 470, 0.8), (field.grave, 196, 462, 0.8), (field.dead_bush, 300, 470, 0.8),
                          (field.grave, 70, 540, 1.1), (field.lantern, 250, 520, 1.2), (field.cross, 300, 556, 1.0)]:
        embed(svg, fn(), "translate(%s %s) scale(%s)" % (x, y, s))
    # A path of moonlight between the stones.
    svg.add(paint(path("M150 640 Q170 540 178 430 L186 430 Q200 540 240 640 Z"), fill=C["grave_l"], opacity=0.5))
    fireflies(svg, rng, 12, 380, 600, C["gold"])
    return svg


def loading():
    svg = Svg(W, H)
    rng = Rng(23)
    sky(svg, "#0a1018", [("#0a1018", 150), ("#0d1520", 90), ("#111b28", 70), ("#152232", 70)])
    stars(svg, rng, 40, 320, C["blue_l"])
    moon(svg, 90, 120, 30, "#0a1018")
    hills(svg, 390, 60, "#17202c", 8, 60)
    # The four fields on the horizon: ruins pillars, an ice crystal, forest pines, a grave.
    pines(svg, 404, "#15221a", 9, 6, 50, 80)
    svg.add(paint(rect(0, 400, W, H - 400), fill=C["ice_d"]))
    svg.add(paint(path("M0 410 Q120 396 220 408 T360 402 V640 H0 Z"), fill=C["forest_d"]))
    for (fn, x, y, s) in [(field.pillar, 20, 372, 0.6), (field.crystal, 300, 380, 0.6), (field.grave, 230, 396, 0.45),
                          (field.bush, 8, 470, 0.9), (field.stump, 290, 480, 0.9), (field.mushrooms, 40, 560, 1.0),
                          (field.snow_rock, 280, 560, 1.0)]:
        embed(svg, fn(), "translate(%s %s) scale(%s)" % (x, y, s))
    # The road, with lanterns on both sides, narrowing to the horizon.
    svg.add(paint(path("M110 640 Q160 520 172 410 L188 410 Q200 520 250 640 Z"), fill=C["desert"]))
    svg.add(paint(path("M150 640 Q172 520 178 410 L182 410 Q190 520 210 640 Z"), fill=C["desert_l"], opacity=0.6))
    for i, s in enumerate((0.45, 0.7, 1.05)):
        y = 412 + [0, 60, 150][i]
        dx = [22, 48, 92][i]
        for side in (-1, 1):
            x = 180 + side * dx - 20 * s
            glow = fx.soft(svg, 6 * s)
            svg.add(paint(circle(x + 20 * s, y - 70 * s, 24 * s), fill=C["gold"], opacity=0.3,
                          extra='filter="url(#%s)"' % glow))
            embed(svg, field.lantern(), "translate(%s %s) scale(%s)" % (f2(x), f2(y - 96 * s), s))
    fireflies(svg, rng, 8, 360, 560, C["gold"])
    return svg


def f2(v):
    return "%.1f" % v


def home():
    S = 300
    svg = Svg(S, S)
    cx = cy = S / 2
    glow = fx.soft(svg, 18)
    svg.add(paint(circle(cx, cy, 110), fill=C["gold_l"], opacity=0.22, extra='filter="url(#%s)"' % glow))
    svg.add(paint(circle(cx, cy, 112), stroke=C["gold"], width=3, opacity=0.55))
    svg.add(paint(circle(cx, cy, 126), stroke=C["gold_l"], width=1.5, opacity=0.35))
    # A ring of twelve stars, every third one larger.
    for i in range(12):
        a = i * math.pi / 6
        r = 6 if i % 3 == 0 else 3.5
        x, y = cx + math.cos(a) * 126, cy + math.sin(a) * 126
        pts = []
        for k in range(8):
            rr = r if k % 2 == 0 else r * 0.4
            b = a + k * math.pi / 4
            pts.append((round(x + math.cos(b) * rr, 2), round(y + math.sin(b) * rr, 2)))
        svg.add(paint(poly(pts), fill=C["gold_l"]))
    # The moon: a disc with two craters and a crescent shade.
    svg.add(paint(circle(cx, cy, 72), fill=C["white"]))
    cid = svg.clip(circle(cx, cy, 72))
    svg.add(svg.group([paint(circle(cx + 30, cy + 18, 70), fill=C["grey_l"], opacity=0.45),
                       paint(circle(cx - 24, cy - 14, 14), fill=C["grey_l"], opacity=0.6),
                       paint(circle(cx + 18, cy - 30, 9), fill=C["grey_l"], opacity=0.6),
                       paint(circle(cx - 8, cy + 34, 7), fill=C["grey_l"], opacity=0.6)], clip=cid))
    svg.add(paint(circle(cx, cy, 72), stroke=OUTLINE, width=4))
    return svg


PICTURES = {"1_start": start, "2_loading": loading, "3_home": home}


def build():
    for name, fn in PICTURES.items():
        fn().save(out("host", name))
    write_meta("host", {"page": "ui"})


if __name__ == "__main__":
    build()
