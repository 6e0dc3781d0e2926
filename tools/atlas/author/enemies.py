"""Ordinary enemies: one family per enemy type, walk_0..3 facing right, pivot at the ground point.

Flying enemies (bat, jellyfish, wasp, eye) are drawn with room below them so that they hover over the
shared shadow (fx/shadow) placed at the pivot.
Each family has its own hue: pumpkin orange, bat violet, slime teal, vampire crimson, plant green,
jellyfish magenta, bug tan, wasp gold, eye white/blue, fire slime orange with a flame, hand pale grey. Recoloured
variants: purple_jellyfish, stag_beetle (darker bug) and the shade family (shade, shade_bat,
shade_jellyfish, shade_vampire: violet-black with glowing eyes).
"""
import math
import os
import re

from svgkit import (C, OUTLINE, Svg, circle, ellipse, eye, out, paint, path, poly, rect, smooth_closed, tones,
                    write_meta, translate)

FRAMES = 4


def save(family, svg, i):
    svg.save(out(family, "walk_%d" % i))


# ---- pumpkin: ribbed body, carved glowing face, little stomping feet

def pumpkin(i):
    W, H = 92, 86
    g = 82
    svg = Svg(W, H)
    bob = [0, -3, 0, -3][i]
    rx, ry = ([37, 34, 37, 34][i], [27, 30, 27, 30][i])
    cx, cy = 46, g - 6 - ry + bob
    fo = [4, 0, -4, 0][i]
    for fx, lift in ((34 - fo, 2 if i == 3 else 0), (58 + fo, 2 if i == 1 else 0)):
        svg.body_shape(ellipse(fx, g - 5 - lift, 8, 5), hue="orange", shade=(0, 2), width=2.6)
    top = cy - ry
    # stem with a curl
    sway = [0, 2, 0, -2][i]
    svg.body_shape(path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" %
                        (cx - 5, top + 6, cx - 6, top - 6, cx + 1 + sway, top - 12, cx + 7 + sway, top - 9,
                         cx + 3, top - 3, cx + 5, top + 6)), hue="green", shade=(2, 0))
    body = ellipse(cx, cy, rx, ry)
    ribs = []
    for k in (-0.55, 0.0, 0.55):
        x = cx + k * rx
        ribs.append(paint(path("M%s %s Q%s %s %s %s" % (x, top + 3, x + k * rx * 0.7, cy, x, cy + ry - 3)),
                          stroke=C["orange_d"], width=2.5))
    svg.body_shape(body, hue="orange", shade=(6, 5), highlight=ellipse(cx - rx * 0.55, cy - ry * 0.5, 7, 4),
                   details=ribs)
    # carved face, shifted right; dark hole with the candle glow inside
    fx = cx + 8
    holes = [poly([(fx - 12, cy - 2), (fx - 6, cy - 13), (fx - 1, cy - 2)]),
             poly([(fx + 5, cy - 2), (fx + 11, cy - 13), (fx + 16, cy - 2)]),
             poly([(fx - 14, cy + 5), (fx - 8, cy + 8), (fx - 4, cy + 5), (fx + 1, cy + 9), (fx + 6, cy + 5),
                   (fx + 11, cy + 8), (fx + 18, cy + 4), (fx + 14, cy + 14), (fx + 2, cy + 17), (fx - 9, cy + 14)])]
    for h in holes:
        svg.add(paint(h, fill=OUTLINE, stroke=OUTLINE, width=1.5))
    cid = svg.clip("".join(holes))
    svg.add(svg.group([translate(paint(h, fill=C["gold"]), 1.5, 2.5) for h in holes], clip=cid))
    return svg


# ---- bat: round body with ears, scalloped wings that flap through four frames

def bat(i):
    W, H = 104, 84
    svg = Svg(W, H)
    ty = [8, 26, 44, 26][i]
    bob = [0, 1, 3, 1][i]
    cx, cy = 52, 34 + bob

    def wing(mirror):
        pts = [(60, cy - 6), (76, ty - 4 + bob), (97, ty + bob), (92, ty + 9 + bob), (86, ty + 14 + bob),
               (80, ty + 9 + bob), (74, ty + 16 + bob), (68, ty + 11 + bob), (60, cy + 8)]
        if mirror:
            pts = [(W - x, y) for x, y in pts]
        d = "M%s %s" % pts[0] + " Q%s %s %s %s" % (pts[1] + pts[2]) + "".join(
            " Q%s %s %s %s" % (((a[0] + b[0]) / 2, max(a[1], b[1]) - 5) + b)
            for a, b in zip(pts[2:-1], pts[3:])) + " Z"
        return path(d)

    for m in (True, False):
        svg.body_shape(wing(m), hue="violet", shade=(0, 4), highlight=None)
    for ex in (-1, 1):
        svg.body_shape(poly([(cx + ex * 5, cy - 10), (cx + ex * 11, cy - 24), (cx + ex * 15, cy - 7)]),
                       hue="violet", shade=(2, 2), width=2.6)
    svg.body_shape(ellipse(cx, cy, 16, 14), hue="violet", shade=(4, 4), highlight=ellipse(cx - 8, cy - 6, 4, 3))
    for ex in (cx + 3, cx + 11):
        svg.add(paint(ellipse(ex, cy - 2, 3.4, 3.8), fill=C["gold_l"]))
        svg.add(paint(ellipse(ex + 1, cy - 2, 1.5, 2.6), fill=OUTLINE))
    svg.add(paint(path("M%s %s q3 2 6 0" % (cx + 4, cy + 6)), stroke=OUTLINE, width=2))
    for fxx in (cx + 5, cx + 9):
        svg.flat(poly([(fxx - 1.6, cy + 6.5), (fxx + 1.6, cy + 6.5), (fxx, cy + 11)]), C["white"], width=1.2)
    return svg


# ---- slimes: a jelly dome that squashes and stretches; the fire slime wears a flickering flame

def slime_shape(cx, g, rx, h):
    return path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" %
                (cx - rx, g - 3, cx - rx, g - h, cx, g - h, cx + rx, g - h, cx + rx, g - 3,
                 cx, g + 2, cx - rx, g - 3))


SLIME_POSES = [(31, 40), (27, 48), (31, 40), (36, 33)]


def slime_like(i, hue, fire):
    W, H = 84, 92 if fire else 70
    g = H - 4
    svg = Svg(W, H)
    rx, h = SLIME_POSES[i]
    cx = 42
    top = g - h
    if fire:
        fl = [0, 4, 1, -3][i]
        flame = path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" %
                     (cx - 16, top + 8, cx - 20, top - 8, cx - 10 + fl, top - 16, cx - 8, top - 6, cx - 2 - fl, top - 26,
                      cx + 4, top - 10, cx + 10 + fl, top - 20, cx + 12, top - 6, cx + 18, top + 8, cx + 2, top + 14,
                      cx - 16, top + 8))
        svg.body_shape(flame, hue="gold", shade=(0, -4), highlight=ellipse(cx - 2, top - 4, 4, 6))
    shine = ellipse(cx - rx * 0.45, top + h * 0.28, rx * 0.22, h * 0.12, rot=-30)
    bubbles = [paint(circle(cx - rx * 0.2, g - h * 0.25, 2.5), fill=C[hue + "_l"], opacity=0.8),
               paint(circle(cx - rx * 0.45, g - h * 0.4, 1.6), fill=C[hue + "_l"], opacity=0.8)]
    svg.body_shape(slime_shape(cx, g, rx, h), hue=hue, shade=(5, 5), highlight=shine, details=bubbles)
    ey = top + h * 0.45
    eye(svg, cx + 6, ey, 5.2, look=(1, 0.2))
    eye(svg, cx + 19, ey, 4.6, look=(1, 0.2))
    if fire:
        svg.line([(cx + 1, ey - 8), (cx + 10, ey - 5)], width=2.6)
        svg.line([(cx + 15, ey - 5), (cx + 23, ey - 8)], width=2.6)
    svg.add(paint(path("M%s %s q4 3 8 0" % (cx + 9, ey + 8)), stroke=OUTLINE, width=2.2))
    return svg


def slime(i):
    return slime_like(i, "teal", fire=False)


def fire_slime(i):
    return slime_like(i, "orange", fire=True)


# ---- vampire: pale face, slick hair, high collar and a swaying cape

def vampire(i):
    W, H = 96, 126
    g = 120
    svg = Svg(W, H)
    c = [1, 0, -1, 0][i]
    bob = [0, -2, 0, -2][i]
    sway = -3 * c
    dark = (OUTLINE, C["ink"], C["grey_d"])
    # cape behind: crimson lining with a dark outside edge
    cape = path("M30 %s Q%s %s %s %s Q48 %s %s %s Q%s %s 66 %s Z" %
                (58 + bob, 16 + sway, 86, 14 + sway, g - 8, g - 2, 82 + sway, g - 8, 80 + sway, 86, 58 + bob))
    svg.body_shape(cape, hue="red", shade=(-5, 0), highlight=None)
    for x, lift in ((42 - 5 * c, 3 if i == 1 else 0), (56 + 5 * c, 3 if i == 3 else 0)):
        svg.body_shape(rect(x - 6, 94 + bob * 0.5, 12, g - 98 - lift, 4), cols=dark, shade=(3, 0))
        svg.body_shape(path("M%s %s h15 a4 4 0 0 1 0 8 h-15 a4 4 0 0 1 0 -8 Z" % (x - 7, g - 8 - lift)),
                       cols=dark, shade=(0, 2), width=2.6)
    # suit with a white shirt and a red bow
    svg.body_shape(path("M34 %s Q31 %s 33 %s Q48 %s 64 %s Q66 %s 62 %s Z" % (62 + bob, 80, 98 + bob, 102 + bob, 98 + bob, 80, 62 + bob)),
                   cols=dark, shade=(4, 2), highlight=ellipse(38, 74 + bob, 2.5, 7))
    svg.flat(poly([(42, 63 + bob), (54, 63 + bob), (48, 80 + bob)]), C["white"], width=2)
    svg.flat(path("M42 %s l6 3 l6 -3 v7 l-6 -3 l-6 3 Z" % (64 + bob)), C["red"], width=2)
    # high collar, red inside
    for s in (-1, 1):
        svg.body_shape(poly([(48 + s * 8, 62 + bob), (48 + s * 24, 38 + bob), (48 + s * 14, 58 + bob)]),
                       hue="red", shade=(0, 2), width=2.6)
    hy = 40 + bob
    svg.body_shape(ellipse(48, hy, 20, 19), cols=(C["grey"], C["grey_l"], C["white"]), shade=(4, 4),
                   highlight=ellipse(38, hy - 7, 5, 3))
    # slick hair with a widow's peak
    svg.body_shape(path("M27 %s Q28 %s 48 %s Q68 %s 69 %s Q60 %s 56 %s L52 %s L46 %s Q36 %s 30 %s Z" %
                        (hy + 2, hy - 22, hy - 22, hy - 22, hy - 2, hy - 14, hy - 8, hy - 2, hy - 10, hy - 12, hy + 6)),
                   cols=dark, shade=(0, 3), highlight=ellipse(38, hy - 15, 6, 2.5))
    for ex in (51, 61):
        svg.add(paint(ellipse(ex, hy + 2, 3.2, 2.6), fill=C["red_l"]))
        svg.add(paint(circle(ex + 0.6, hy + 2, 1.2), fill=OUTLINE))
    svg.add(paint(path("M52 %s q5 2 10 0" % (hy + 10)), stroke=OUTLINE, width=2))
    svg.flat(poly([(54, hy + 10.5), (57, hy + 10.5), (55.5, hy + 15)]), C["white"], width=1.2)
    return svg


# ---- plant: a snapping bulb on a stem, walking on roots

def plant(i):
    W, H = 92, 106
    g = 102
    svg = Svg(W, H)
    c = [1, 0, -1, 0][i]
    bob = [0, -2, 0, -2][i]
    for k, x in enumerate((30, 46, 62)):
        dx = 4 * c * (1 if k % 2 == 0 else -1)
        svg.outlined_curve("M46 %s Q%s %s %s %s" % (86 + bob, x, 90, x + dx, g - 3), C["brown"], 5)
    svg.outlined_curve("M46 %s Q%s %s 48 %s" % (88 + bob, 38 - 2 * c, 70, 52 + bob), C["green_d"], 6)
    for s, (lx, ly) in ((-1, (40, 74)), (1, (52, 66))):
        tip = (lx + s * 22, ly - 6 + 2 * c * s)
        svg.body_shape(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (lx, ly + bob, lx + s * 8, ly - 12 + bob, tip[0], tip[1] + bob,
                                                                 lx + s * 12, ly + 6 + bob, lx, ly + bob)),
                       hue="green", shade=(0, 3))
    cx, cy = 46, 36 + bob
    open_ = [56, 36, 56, 76][i]
    a = math.radians(open_ / 2)
    r = 27
    # bulb with a wedge-shaped mouth opening to the right
    head = path("M%s %s L%s %s A%s %s 0 1 0 %s %s Z" %
                (cx - 2, cy + 2, cx + r * math.cos(-a), cy + r * math.sin(-a), r, r, cx + r * math.cos(a), cy + r * math.sin(a)))
    spots = [paint(circle(cx - 12, cy - 10, 3), fill=C["green_l"]), paint(circle(cx - 4, cy - 17, 2), fill=C["green_l"]),
             paint(circle(cx - 16, cy + 4, 2.2), fill=C["green_l"])]
    mouth = path("M%s %s L%s %s A%s %s 0 0 1 %s %s Z" % (cx - 2, cy + 2, cx + r * math.cos(-a), cy + r * math.sin(-a),
                                                         r, r, cx + r * math.cos(a), cy + r * math.sin(a)))
    svg.flat(mouth, C["red_d"])
    svg.body_shape(head, hue="green", shade=(5, 5), highlight=ellipse(cx - 14, cy - 12, 5, 3.5), details=spots)
    # teeth along both lips
    for side in (-1, 1):
        for k in (0.5, 0.72, 0.94):
            px, py = cx - 2 + (r + 2) * k * math.cos(side * a), cy + 2 + (r + 2) * k * math.sin(side * a)
            svg.flat(poly([(px - 3, py), (px + 3, py), (px, py - side * 6)]), C["white"], width=1.4)
    eye(svg, cx - 6, cy - 14, 5, look=(1, 0))
    return svg


# ---- jellyfish: a frilled bell with waving tentacles

def jellyfish(i):
    W, H = 88, 108
    svg = Svg(W, H)
    cx = 44
    bob = [0, -3, -4, -1][i]
    rx, ry = [(30, 24), (27, 27), (30, 24), (32, 22)][i]
    cy = 36 + bob
    rim = cy + 6
    for k, x0 in enumerate((cx - 20, cx - 10, cx, cx + 10, cx + 20)):
        ph = i * math.pi / 2 + k * 1.3
        pts = [(x0 + 5 * math.sin(ph + t * 1.6), rim + t * 12) for t in range(5)]
        d = "M%s %s" % pts[0] + "".join(" Q%s %s %s %s" % (pts[j][0] + 4 * math.cos(ph + j), (pts[j][1] + pts[j + 1][1]) / 2,
                                                              pts[j + 1][0], pts[j + 1][1]) for j in range(4))
        svg.outlined_curve(d, C["magenta_l"] if k % 2 else C["magenta"], 4)
    scallops = "".join(" Q%s %s %s %s" % (cx + rx - (j + 0.5) * 2 * rx / 6, rim + 8, cx + rx - (j + 1) * 2 * rx / 6, rim)
                       for j in range(6))
    bell = path("M%s %s Q%s %s %s %s Q%s %s %s %s%s Z" % (cx - rx, rim, cx - rx, cy - ry, cx, cy - ry,
                                                      cx + rx, cy - ry, cx + rx, rim, scallops))
    dots = [paint(circle(cx - 12, cy - 6, 3), fill=C["magenta_l"]), paint(circle(cx + 2, cy - 14, 2.4), fill=C["magenta_l"]),
            paint(circle(cx + 14, cy - 4, 2), fill=C["magenta_l"])]
    svg.body_shape(bell, hue="magenta", shade=(5, 5), highlight=ellipse(cx - rx * 0.5, cy - ry * 0.45, 6, 4, rot=-30),
                   details=dots)
    for ex in (cx + 4, cx + 16):
        svg.add(paint(ellipse(ex, cy + 1, 2.8, 3.6), fill=OUTLINE))
        svg.add(paint(circle(ex - 0.8, cy - 0.4, 1.1), fill=C["white"]))
    svg.add(paint(path("M%s %s q3 2.5 6 0" % (cx + 7, cy + 7)), stroke=OUTLINE, width=2))
    return svg


BUG_SHELL = (C["brown"], C["brown_l"], C["skin_l"])


# ---- bug: a round beetle with antennae and six scuttling legs

def bug(i):
    W, H = 88, 66
    g = 62
    svg = Svg(W, H)
    c = [1, 0, -1, 0][i]
    bob = [0, -1, 0, -1][i]
    cx, cy = 40, 36 + bob

    def legs(far):
        col = C["ink"] if far else OUTLINE
        for k, x in enumerate((cx - 16, cx, cx + 14)):
            dx = 5 * c * (1 if (k % 2 == 0) != far else -1)
            off = -3 if far else 0
            svg.line([(x + off, cy + 6), (x + off + dx - 4, cy + 16), (x + off + dx - 2, g - 1 + (-4 if far else 0))],
                     colour=col, width=4)

    legs(True)
    # head and mandibles on the right
    svg.body_shape(circle(cx + 28, cy + 2, 11), cols=(OUTLINE, C["ink"], C["grey_d"]), shade=(2, 3),
                   highlight=ellipse(cx + 25, cy - 3, 3, 2))
    svg.line([(cx + 34, cy - 6), (cx + 42 + c, cy - 18), (cx + 50 + c, cy - 18)], width=2.6)
    svg.line([(cx + 30, cy - 8), (cx + 34 - c, cy - 22), (cx + 41 - c, cy - 24)], width=2.6)
    svg.line([(cx + 37, cy + 8), (cx + 44, cy + 10)], width=3)
    svg.add(paint(circle(cx + 33, cy, 2.6), fill=C["red_l"]))
    shell = path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" %
                 (cx - 26, cy + 8, cx - 26, cy - 22, cx + 4, cy - 22, cx + 28, cy - 20, cx + 24, cy + 8,
                  cx, cy + 14, cx - 26, cy + 8))
    stripe = [paint(path("M%s %s Q%s %s %s %s" % (cx + 2, cy - 20, cx - 2, cy - 4, cx + 2, cy + 11)), stroke=OUTLINE, width=2.2)]
    stripe += [paint(ellipse(x, y, r, r * 0.8), fill=C["brown_d"]) for x, y, r in
               ((cx - 12, cy - 4, 4.5), (cx + 12, cy - 8, 4), (cx - 4, cy + 6, 3), (cx + 16, cy + 4, 2.6))]
    svg.body_shape(shell, cols=BUG_SHELL, shade=(4, 5), highlight=ellipse(cx - 14, cy - 13, 5, 2.5), details=stripe)
    legs(False)
    return svg


# ---- wasp: striped abdomen with a stinger, buzzing wings

def wasp(i):
    W, H = 100, 100
    svg = Svg(W, H)
    bob = [0, -2, 0, 2][i]
    ang = [-35, -5, 25, -5][i]
    tx, ty = 52, 46 + bob
    for s, da in ((0, 10), (1, -10)):
        w = ellipse(tx - 4 + s * 8, ty - 18, 10, 20, rot=ang + da - 20 + s * 25)
        svg.add(paint(w, fill=C["blue_l"], opacity=0.55))
        svg.add(paint(w, stroke=OUTLINE, width=2.4))
    # dangling legs
    for k in range(3):
        svg.line([(tx - 6 + k * 6, ty + 8), (tx - 8 + k * 6, ty + 18 + (k + i) % 2 * 2)], width=2.6)
    # abdomen to the back-left with stripes and a stinger
    svg.flat(poly([(tx - 47, ty + 18), (tx - 38, ty + 8), (tx - 36, ty + 16)]), C["ink"], width=2.2)
    abd = ellipse(tx - 20, ty + 6, 22, 15, rot=-20)
    stripes = [paint(path("M%s %s q6 %s 2 %s" % (tx - 30 + k * 10, ty - 14 + k * 3, 14, 34)), stroke=OUTLINE, width=5)
               for k in range(3)]
    svg.body_shape(abd, hue="gold", shade=(3, 5), highlight=ellipse(tx - 28, ty - 2, 5, 2.5, rot=-20), details=stripes)
    svg.body_shape(circle(tx + 4, ty + 2, 11), cols=(OUTLINE, C["ink"], C["grey_d"]), shade=(2, 3),
                   highlight=ellipse(tx, ty - 3, 3, 2))
    hx, hy = tx + 20, ty - 2
    svg.line([(hx + 2, hy - 9), (hx + 8, hy - 20), (hx + 15, hy - 22)], width=2.4)
    svg.body_shape(circle(hx, hy, 10), hue="gold", shade=(3, 3), highlight=ellipse(hx - 4, hy - 5, 3, 2))
    svg.flat(ellipse(hx + 5, hy - 1, 4.5, 5.5), OUTLINE, width=1)
    svg.add(paint(circle(hx + 4, hy - 3, 1.5), fill=C["white"]))
    return svg


# ---- eye: a floating eyeball with little wings and a trailing nerve

def eyeball(i):
    W, H = 96, 96
    svg = Svg(W, H)
    bob = [0, -2, -3, -1][i]
    cx, cy = 48, 36 + bob
    ty = [0, 8, 14, 8][i]
    for s in (-1, 1):
        tip = (cx + s * 44, cy - 14 + ty)
        svg.body_shape(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" %
                            (cx + s * 18, cy - 6, cx + s * 30, cy - 24 + ty * 0.5, tip[0], tip[1],
                             cx + s * 38, tip[1] + 10, cx + s * 32, tip[1] + 12, cx + s * 26, cy + 6, cx + s * 18, cy + 4)),
                       hue="violet", shade=(0, 3))
    sw = [0, 4, 0, -4][i]
    svg.outlined_curve("M%s %s Q%s %s %s %s Q%s %s %s %s" % (cx - 6, cy + 20, cx - 12 + sw, cy + 32, cx - 4, cy + 40,
                                                            cx + 4 - sw, cy + 48, cx - 6, cy + 54), C["red"], 4)
    veins = [paint(path("M%s %s l%s %s l%s %s" % (cx - 24 + dx, cy + dy, 7, 1, 4, -3)), stroke=C["red"], width=1.6)
             for dx, dy in ((0, -6), (2, 8), (10, 18))]
    svg.body_shape(circle(cx, cy, 25), cols=(C["grey_l"], C["white"], None), shade=(5, 5), details=veins)
    svg.add(paint(circle(cx + 8, cy + 1, 12), fill=C["blue"]))
    svg.add(paint(circle(cx + 8, cy + 1, 12), stroke=C["blue_d"], width=2.5))
    svg.add(paint(circle(cx + 10, cy + 1, 5.5), fill=OUTLINE))
    svg.add(paint(circle(cx + 5, cy - 4, 3), fill=C["white"]))
    # heavy lid: a violet cap over the top that droops a little in each frame
    lid = [0, 2, 4, 2][i]
    cid = svg.clip(circle(cx, cy, 25))
    svg.add(svg.group(paint(ellipse(cx, cy - 30 + lid, 34, 16), fill=C["violet"]), clip=cid))
    svg.add(svg.group(paint(ellipse(cx, cy - 31 + lid, 34, 15), fill=C["violet_l"], opacity=0.0), clip=cid))
    svg.add(paint(circle(cx, cy, 25), stroke=OUTLINE, width=3))
    svg.add(svg.group(paint(path("M%s %s Q%s %s %s %s" % (cx - 26, cy - 12 + lid, cx, cy - 15 + lid * 1.3, cx + 26, cy - 12 + lid)),
                            stroke=OUTLINE, width=3), clip=cid))
    return svg


# ---- hand: a pale undead hand clawing out of a dirt mound, fingers grasping in turn

def hand(i):
    W, H = 84, 104
    g = 92
    svg = Svg(W, H)
    svg.add('<g transform="translate(0 8)">')
    pale = (C["grey"], C["grey_l"], C["white"])
    rise = [0, -3, -1, -4][i]
    svg.body_shape(rect(32, 46 + rise, 20, g - 50 - rise, 6), cols=pale, shade=(4, 0), highlight=rect(35, 52 + rise, 3, 20))
    for k, (x, h) in enumerate(((24, 22), (34, 28), (44, 27), (54, 21))):
        bend = [4, -2, 3, -4][(k + i) % 4]
        top = 30 + rise - h
        svg.body_shape(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" %
                            (x, 34 + rise, x + bend * 0.5, top + 8, x + 4 + bend, top, x + 9 + bend, top + 2,
                             x + 9 + bend * 0.5, top + 10, x + 9, 34 + rise, x, 34 + rise)),
                       cols=pale, shade=(2, 0), width=2.8)
    svg.body_shape(path("M56 %s Q70 %s 72 %s Q68 %s 58 %s Z" % (48 + rise, 44 + rise, 32 + rise + [0, 3, 1, 4][i],
                                                                   48 + rise, 56 + rise)), cols=pale, shade=(2, 2), width=2.8)
    svg.body_shape(rect(22, 28 + rise, 38, 28, 10), cols=pale, shade=(4, 4), highlight=ellipse(30, 34 + rise, 4, 2.5),
                   details=[paint(path("M30 %s q6 3 14 0" % (46 + rise)), stroke=C["grey"], width=2)])
    svg.body_shape(path("M6 %s Q12 %s 42 %s Q72 %s 78 %s Q42 %s 6 %s Z" % (g, g - 16, g - 18, g - 16, g, g + 3, g)),
                   hue="brown", cols=(C["brown_d"], C["brown"], C["brown_l"]), shade=(0, 3),
                   highlight=ellipse(26, g - 10, 6, 2))
    for x, y in ((18, g - 4), (60, g - 6)):
        svg.add(paint(circle(x, y, 2.4), fill=C["brown_l"]))
    svg.add("</g>")
    return svg


ENEMIES = {
    "pumpkin": (pumpkin, 0.05),
    "bat": (bat, 0.0),
    "slime": (slime, 0.05),
    "vampire": (vampire, 0.045),
    "plant": (plant, 0.04),
    "jellyfish": (jellyfish, 0.0),
    "bug": (bug, 0.06),
    "wasp": (wasp, 0.0),
    "eye": (eyeball, 0.0),
    "fire_slime": (fire_slime, 0.04),
    "hand": (hand, 0.04),
}


# Stronger variants and the "shade" family: the same shapes, recoloured (shade = violet-black with
# glowing eyes). Each map swaps palette colours all at once.
def cmap(**pairs):
    return {C[k]: C[v] for k, v in pairs.items()}


VARIANTS = {
    "purple_jellyfish": ("jellyfish", cmap(magenta_d="violet_d", magenta="violet", magenta_l="violet_l")),
    "shade_jellyfish": ("jellyfish", cmap(magenta_d="shade_d", magenta="shade", magenta_l="teal_l")),
    "shade_bat": ("bat", cmap(violet_d="shade_d", violet="shade", violet_l="shade_l", gold_l="teal_l")),
    "shade_vampire": ("vampire", cmap(red_d="shade_d", red="shade", grey="shade", grey_l="shade_l", white="shade_l",
                                      red_l="teal_l")),
    "shade": ("slime", cmap(teal_d="shade_d", teal="shade", teal_l="shade_l", white="teal_l")),
    "stag_beetle": ("bug", cmap(skin_l="brown_l", brown_l="brown", brown="brown_d", brown_d="ink", red_l="gold_l")),
}


def recolour(text, mapping):
    pattern = re.compile("|".join(re.escape(k) for k in mapping), re.I)
    return pattern.sub(lambda m: mapping[m.group(0).lower()], text)


def build():
    for family, (draw, pivot_y) in ENEMIES.items():
        for i in range(FRAMES):
            save(family, draw(i), i)
        write_meta(family, {"pivot": [0.5, pivot_y]})
    for family, (base, mapping) in VARIANTS.items():
        draw, pivot_y = ENEMIES[base]
        for i in range(FRAMES):
            p = out(family, "walk_%d" % i)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "w") as fh:
                fh.write(recolour(draw(i).text(), mapping))
        write_meta(family, {"pivot": [0.5, pivot_y]})


if __name__ == "__main__":
    build()
