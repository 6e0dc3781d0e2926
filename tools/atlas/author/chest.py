"""The chest window's art (family chest/, ui page). Reference resolution 1080 x 1920; no text in the pictures.

chest/open_0..2        the big ornate chest: closed, lid lifting with light spilling out, thrown open on a heap
                       of gold (the window's "Open" animation plays 0 -> 2; "Force Open" jumps to 2)
chest/glow             white light rays behind the open chest (tint and spin it)
chest/reel_frame       the window each ability line scrolls in: dark inside, gold rim; 9-sliced
chest/line_<colour>    the coloured line backs, 9-sliced: blue, green, violet, gold, red; line_white is the
                       same back in white for the window's per-line tint (colorsTier1..3 then apply as they are)
chest/spark            the flash shown when a line stops on its ability
chest/coin_burst       a spray of coins for the coin reward
chest/ribbon           a title ribbon (its text is drawn by the engine), 9-sliced between the tails

Suggested line colours for the tier arrays (tier 1 = one grant, tier 3 = five; one colour per line):
  tier 1: blue; tier 2: blue, green, violet; tier 3: blue, green, violet, gold, red (as the line_ sprites).
"""
import math

from svgkit import C, OUTLINE, Svg, circle, ellipse, out, paint, path, poly, rect, tones, write_meta
import fx
import projectiles as pj
from ui import embed

UI_STROKE = 4
WOOD = tones("brown")
GOLD = tones("gold")


def studs(svg, pts, r=4.5):
    for x, y in pts:
        svg.body_shape(circle(x, y, r), cols=GOLD, shade=(1, 1.5), highlight=circle(x - 1.4, y - 1.4, 1.4), width=2.5)


def box(svg, top, g, x0, x1):
    """Front of the chest from y=top to the ground g, with planks, gold corner bands and a foot rim."""
    planks = [paint(path("M%s %s H%s" % (x0, y, x1)), stroke=C["brown_d"], width=3)
              for y in (top + (g - top) * 0.36, top + (g - top) * 0.68)]
    svg.body_shape(rect(x0, top, x1 - x0, g - top, 8), cols=WOOD, shade=(6, 7),
                   highlight=rect(x0 + 8, top + 8, 8, (g - top) * 0.5, 3), details=planks, width=UI_STROKE)
    for bx in (x0, x1 - 34):
        svg.body_shape(rect(bx, top, 34, g - top, 6), cols=GOLD, shade=(4, 4),
                       highlight=rect(bx + 6, top + 6, 5, (g - top) * 0.6, 2), width=UI_STROKE)
        studs(svg, [(bx + 17, top + 18), (bx + 17, g - 18)])
    svg.body_shape(rect(x0 - 6, g - 16, x1 - x0 + 12, 14, 5), cols=GOLD, shade=(0, 4), width=UI_STROKE)


def lock(svg, cx, y, h=62):
    svg.body_shape(path("M%s %s H%s V%s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx - 28, y, cx + 28, y + h * 0.55, cx + 28, y + h, cx, y + h, cx - 28, y + h, cx - 28, y + h * 0.55)),
        cols=GOLD, shade=(4, 4), highlight=rect(cx - 22, y + 6, 5, h * 0.4, 2), width=UI_STROKE)
    svg.body_shape(poly([(cx, y + 10), (cx + 13, y + 24), (cx, y + 38), (cx - 13, y + 24)]), hue="red", shade=(3, 3),
                   highlight=poly([(cx, y + 14), (cx - 8, y + 24), (cx - 3, y + 24)]), width=3)
    svg.add(paint(path("M%s %s v10" % (cx, y + h - 18)), stroke=OUTLINE, width=5))


def lid_closed(svg, x0, x1, base, rise):
    cx = (x0 + x1) / 2
    shape = path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (x0, base, x0 + 4, base - rise, cx, base - rise - 4,
                                                       x1 - 4, base - rise, x1, base))
    slats = [paint(path("M%s %s Q%s %s %s %s" % (x0 + 6, base - rise * f_, cx, base - rise * f_ - 10, x1 - 6, base - rise * f_)),
                   stroke=C["brown_d"], width=3) for f_ in (0.45,)]
    svg.body_shape(shape, cols=WOOD, shade=(5, 6), highlight=ellipse(x0 + 40, base - rise * 0.62, 14, 6, rot=-10),
                   details=slats, width=UI_STROKE)
    cid = svg.clip(shape)
    bands = []
    for bx in (x0, x1 - 34):
        bands.append(paint(rect(bx, base - rise - 10, 34, rise + 10), fill=C["gold_d"]))
        bands.append(paint(rect(bx - 4, base - rise - 14, 34, rise + 10), fill=C["gold"]))
        bands.append(paint(rect(bx + 2, base - rise * 0.7, 5, rise * 0.5, 2), fill=C["gold_l"]))
        bands.append(paint(path("M%s %s V%s" % (bx + (34 if bx == x0 else 0), base, base - rise - 10)), stroke=OUTLINE,
                           width=UI_STROKE))
    svg.add(svg.group(bands, clip=cid))
    svg.add(paint(shape, stroke=OUTLINE, width=UI_STROKE))
    svg.body_shape(rect(x0 - 4, base - 14, x1 - x0 + 8, 16, 6), cols=GOLD, shade=(0, 4),
                   highlight=rect(x0 + 40, base - 12, 60, 3, 1.5), width=UI_STROKE)
    studs(svg, [(x0 + 60 + k * ((x1 - x0 - 120) / 4), base - 6) for k in range(5)], 3.5)


def chest_frame(i):
    W, H = 320, 300
    svg = Svg(W, H)
    g = 288
    x0, x1 = 44, 276
    top = 176
    cx = W / 2
    svg.add(paint(ellipse(cx, g - 2, 150, 14), fill=OUTLINE, opacity=0.4))
    if i == 0:
        box(svg, top, g, x0, x1)
        lid_closed(svg, x0, x1, top + 4, 92)
        lock(svg, cx, top - 20)
    elif i == 1:
        # lid lifted and tipped back a little: warm light pours through the gap
        fid = pj.soft(svg, 10)
        svg.add(paint(path("M%s %s L%s %s L%s %s L%s %s Z" % (x0 + 10, top, x0 - 30, 20, x1 + 30, 20, x1 - 10, top)),
                      fill=C["gold_l"], opacity=0.55, extra='filter="url(#%s)"' % fid))
        box(svg, top, g, x0, x1)
        svg.add(paint(rect(x0 + 6, top - 16, x1 - x0 - 12, 20, 6), fill=C["gold_l"]))
        svg.add(paint(rect(x0 + 30, top - 12, x1 - x0 - 60, 10, 4), fill=C["white"]))
        svg.add('<g transform="translate(0 -30) rotate(-4 %s %s)">' % (cx, top))
        lid_closed(svg, x0, x1, top + 4, 86)
        svg.add("</g>")
        lock(svg, cx, top - 12, 56)
        for x, y, s in ((x0 + 10, top - 34, 9), (x1 - 6, top - 40, 11), (cx + 40, top - 22, 7)):
            pj.sparkle(svg, x, y, s)
    else:
        fid = pj.soft(svg, 12)
        svg.add(paint(ellipse(cx, top - 20, 130, 80), fill=C["gold_l"], opacity=0.6, extra='filter="url(#%s)"' % fid))
        # the lid thrown back: its dark inside face with a gold rim, above the box
        inner = path("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (x0 + 4, top - 6, x0 + 14, 44, cx, 24, x1 - 14, 44,
                                                            x1 - 4, top - 6))
        svg.body_shape(inner, cols=(OUTLINE, C["brown_d"], C["brown"]), shade=(0, 6), width=UI_STROKE)
        svg.add(paint(path("M%s %s Q%s %s %s %s" % (x0 + 18, 52, cx, 34, x1 - 18, 52)), stroke=C["gold"], width=6))
        svg.add(paint(path("M%s %s Q%s %s %s %s" % (x0 + 18, 52, cx, 34, x1 - 18, 52)), stroke=OUTLINE, width=2))
        # gold heap inside, spilling over the front edge
        svg.add(paint(ellipse(cx, top - 4, 104, 30), fill=C["gold_l"]))
        rng = pj.Rng(17)
        coins = []
        for k in range(22):
            a = rng.uniform(0, math.pi)
            r = rng.uniform(0, 1) ** 0.5
            coins.append((cx + math.cos(a) * r * 98, top - 2 - math.sin(a) * r * 34))
        coins.sort(key=lambda p: p[1])
        for x, y in coins:
            svg.body_shape(ellipse(x, y, 13, 9), cols=GOLD, shade=(1, 2), highlight=ellipse(x - 4, y - 3, 4, 2), width=2.5)
        box(svg, top, g, x0, x1)
        svg.body_shape(rect(x0 - 4, top - 8, x1 - x0 + 8, 16, 6), cols=GOLD, shade=(0, 4),
                       highlight=rect(x0 + 40, top - 6, 60, 3, 1.5), width=UI_STROKE)
        for x, y in ((x0 + 36, top + 2), (x1 - 50, top + 4)):
            svg.body_shape(ellipse(x, y, 13, 9), cols=GOLD, shade=(1, 2), highlight=ellipse(x - 4, y - 3, 4, 2), width=2.5)
        lock(svg, cx, top + 2, 50)
        for x, y, s in ((x0 + 20, 70, 12), (x1 - 24, 90, 14), (cx - 30, 30, 9), (cx + 70, 140, 8)):
            pj.sparkle(svg, x, y, s)
    return svg


def glow():
    S = 384
    c = S / 2
    svg = Svg(S, S)
    fid = pj.soft(svg, 6)
    rays = []
    for k in range(12):
        a0, a1 = math.radians(k * 30 - 6), math.radians(k * 30 + 6)
        rays.append("M%s %s L%.1f %.1f L%.1f %.1f Z" % (c, c, c + math.cos(a0) * 188, c + math.sin(a0) * 188,
                                                       c + math.cos(a1) * 188, c + math.sin(a1) * 188))
    svg.add(paint(path(" ".join(rays)), fill=C["white"], opacity=0.45, extra='filter="url(#%s)"' % fid))
    g = pj.soft(svg, 30)
    svg.add(paint(circle(c, c, 90), fill=C["white"], opacity=0.8, extra='filter="url(#%s)"' % g))
    return svg


def reel_frame():
    svg = Svg(160, 128)
    svg.add(paint(rect(2, 2, 156, 124, 26), fill=C["ink"], opacity=0.92))
    svg.add(paint(rect(10, 10, 140, 108, 18), stroke=OUTLINE, width=3, opacity=0.6))
    svg.add(paint(rect(6, 6, 148, 116, 22), stroke=C["gold"], width=4))
    svg.add(paint(rect(7, 7, 146, 4, 2), fill=C["gold_l"], opacity=0.0))
    svg.add(paint(rect(2, 2, 156, 124, 26), stroke=OUTLINE, width=UI_STROKE))
    return svg


def line_back(hue):
    svg = Svg(160, 112)
    if hue == "white":
        d, b, l = C["grey_l"], C["white"], C["white"]
    else:
        d, b, l = tones(hue)
    svg.add(paint(rect(2, 2, 156, 108, 24), fill=d))
    svg.add(paint(rect(2, 2, 156, 96, 24), fill=b))
    svg.add(paint(rect(24, 10, 112, 8, 4), fill=l, opacity=0.9))
    svg.add(paint(rect(14, 28, 132, 56, 14), fill=OUTLINE, opacity=0.18))
    svg.add(paint(rect(2, 2, 156, 108, 24), stroke=OUTLINE, width=UI_STROKE))
    return svg


def spark():
    S = 160
    c = S / 2
    svg = Svg(S, S)
    fid = pj.soft(svg, 10)
    svg.add(paint(circle(c, c, 44), fill=C["gold_l"], opacity=0.8, extra='filter="url(#%s)"' % fid))
    pj.sparkle(svg, c, c, 72, C["gold_l"])
    pj.sparkle(svg, c, c, 52, C["white"])
    svg.add('<g transform="rotate(45 %s %s)">' % (c, c))
    pj.sparkle(svg, c, c, 38, C["white"], 0.9)
    svg.add("</g>")
    return svg


def coin_burst():
    W, H = 256, 224
    svg = Svg(W, H)
    fid = pj.soft(svg, 12)
    svg.add(paint(ellipse(128, 112, 80, 70), fill=C["gold_l"], opacity=0.5, extra='filter="url(#%s)"' % fid))
    rng = pj.Rng(5)
    placed = []
    for k in range(14):
        a = 2 * math.pi * k / 14 + rng.uniform(-0.2, 0.2)
        r = 36 + 58 * ((k * 7) % 5) / 4.0 + rng.uniform(-6, 6)
        placed.append((128 + math.cos(a) * r * 1.05, 112 + math.sin(a) * r * 0.9, rng.uniform(1.1, 1.8),
                       rng.uniform(-40, 40)))
    placed.sort(key=lambda p: p[2])
    for x, y, s, rot in placed:
        src = fx.coin()
        embed(svg, src, "translate(%.1f %.1f) rotate(%.1f) scale(%.2f) translate(-18 -18)" % (x, y, rot, s))
    for x, y, s in ((40, 60, 9), (214, 48, 10), (128, 18, 8), (90, 120, 6), (180, 128, 7)):
        pj.sparkle(svg, x, y, s)
    return svg


def ribbon():
    W, H = 320, 96
    svg = Svg(W, H)
    d, b, l = tones("red")
    for s in (-1, 1):
        x = 0 if s < 0 else W
        tail = poly([(x - s * 4, 34), (x - s * 64, 30), (x - s * 64, 88), (x - s * 4, 88), (x - s * 22, 61)])
        svg.body_shape(tail, cols=(C["red_d"], C["red_d"], None), shade=(0, 0), width=UI_STROKE)
        svg.add(paint(poly([(x - s * 48, 72), (x - s * 64, 88), (x - s * 64, 72)]), fill=OUTLINE, opacity=0.6))
    svg.body_shape(rect(44, 8, W - 88, 66, 10), cols=(d, b, l), shade=(0, 8), highlight=rect(60, 14, W - 120, 5, 2.5),
                   width=UI_STROKE)
    svg.add(paint(path("M52 20 H%s M52 62 H%s" % (W - 52, W - 52)), stroke=C["gold"], width=3, opacity=0.9))
    return svg


def build():
    sprites = {"glow": glow(), "reel_frame": reel_frame(), "spark": spark(), "coin_burst": coin_burst(),
               "ribbon": ribbon()}
    for i in range(3):
        sprites["open_%d" % i] = chest_frame(i)
    for hue in ("blue", "green", "violet", "gold", "red", "white"):
        sprites["line_" + hue] = line_back(hue)
    for name, svg in sprites.items():
        svg.save(out("chest", name))
    write_meta("chest", {"page": "ui", "pivot": [0.5, 0.5], "sprites": {
        "open_*": {"pivot": [0.5, 0.04]},
        "reel_frame": {"border": [40, 40, 40, 40]},
        "line_*": {"border": [36, 36, 36, 36]},
        "ribbon": {"border": [84, 30, 84, 30]},
    }})


if __name__ == "__main__":
    build()
