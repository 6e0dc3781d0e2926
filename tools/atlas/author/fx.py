"""Effects, drops, the boss fence post and the player's health bar (all on the world page).

fx/shadow            soft ground shadow shared by characters and enemies (tint its alpha per template)
fx/spotlight         white soft radial light; tint it with the stage's spotlight colour
fx/spotlight_shadow  white vignette mask (clear centre, opaque rim); tint it with the stage's shadow colour
fx/warning_circle    red ground circle; drawn size-adjusted as a flat ellipse
fx/slash, fx/bolt    player side, warm; facing right
fx/enemy_shot, fx/acid_shot  enemy side, magenta and acid green
drops/*              gems (small blue, medium green, big red, large violet), coin, food, magnet, bomb, chests
fence/post           a post of the boss arena fence, pivot at its foot
healthbar/*          back, fill, frame of the bar over the player: 9-sliced, all the same size so they stack
"""
import math

from svgkit import (C, OUTLINE, Svg, circle, ellipse, out, paint, path, poly, rect, tones, write_meta, translate)


def soft(svg, sd):
    fid = svg.uid("b")
    svg.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                    '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, sd))
    return fid


def shadow():
    svg = Svg(100, 40)
    fid = soft(svg, 3)
    svg.add('<ellipse cx="50" cy="20" rx="40" ry="12" fill="%s" opacity="0.55" filter="url(#%s)"/>' % (OUTLINE, fid))
    return svg


def radial(svg, stops):
    gid = svg.uid("g")
    svg.defs.append('<radialGradient id="%s" cx="50%%" cy="50%%" r="50%%">%s</radialGradient>' % (
        gid, "".join('<stop offset="%s" stop-color="#ffffff" stop-opacity="%s"/>' % (o, a) for o, a in stops)))
    return gid


def spotlight():
    svg = Svg(256, 256)
    gid = radial(svg, [(0, 1), (0.35, 0.75), (0.7, 0.25), (1, 0)])
    svg.add('<rect width="256" height="256" fill="url(#%s)"/>' % gid)
    return svg


def spotlight_shadow():
    svg = Svg(256, 256)
    gid = radial(svg, [(0, 0), (0.45, 0), (0.8, 0.7), (1, 1)])
    svg.add('<rect width="256" height="256" fill="url(#%s)"/>' % gid)
    return svg


def warning_circle():
    svg = Svg(256, 256)
    svg.add(paint(circle(128, 128, 118), fill=C["red"], opacity=0.22))
    svg.add(paint(circle(128, 128, 92), stroke=C["red_l"], width=4, opacity=0.55))
    svg.add(paint(circle(128, 128, 118), stroke=OUTLINE, width=14))
    svg.add(paint(circle(128, 128, 118), stroke=C["red"], width=8))
    svg.add(paint(circle(128, 128, 116), stroke=C["red_l"], width=2.5, opacity=0.8))
    return svg


def crescent(cx, cy, r_out, r_in, off, span):
    """Crescent opening to the left: outer arc radius r_out around (cx, cy), inner arc shifted left by off."""
    a = math.radians(span / 2)
    x1, y1 = cx + r_out * math.cos(-a), cy + r_out * math.sin(-a)
    x2, y2 = cx + r_out * math.cos(a), cy + r_out * math.sin(a)
    return path("M%s %s A%s %s 0 0 1 %s %s Q%s %s %s %s Z" % (x1, y1, r_out, r_out, x2, y2, cx - off + r_in, cy, x1, y1))


def slash():
    svg = Svg(160, 200)
    cx, cy = 40, 100
    fid = soft(svg, 4)
    svg.add(paint(crescent(cx, cy, 112, 70, 0, 130), fill=C["orange"], opacity=0.55, extra='filter="url(#%s)"' % fid))
    svg.add(paint(crescent(cx, cy, 108, 78, 0, 124), fill=C["orange"]))
    svg.add(paint(crescent(cx, cy, 104, 86, 0, 116), fill=C["gold"]))
    svg.add(paint(crescent(cx, cy, 100, 93, 0, 100), fill=C["white"]))
    return svg


def bolt():
    svg = Svg(72, 36)
    fid = soft(svg, 3)
    svg.add(paint(path("M6 18 Q30 6 50 8 A10 10 0 0 1 50 28 Q30 30 6 18 Z"), fill=C["orange"], opacity=0.6,
                  extra='filter="url(#%s)"' % fid))
    svg.add(paint(path("M8 18 Q30 9 50 10 A8 8 0 0 1 50 26 Q30 27 8 18 Z"), fill=C["orange"]))
    svg.add(paint(path("M20 18 Q36 12 51 13 A5 5 0 0 1 51 23 Q36 24 20 18 Z"), fill=C["gold"]))
    svg.add(paint(circle(52, 18, 5), fill=C["white"]))
    for x, y, r in ((14, 12, 1.8), (24, 26, 1.5), (32, 8, 1.2)):
        svg.add(paint(circle(x, y, r), fill=C["gold_l"]))
    return svg


def orb(hue, extra_glow):
    svg = Svg(40, 40)
    fid = soft(svg, 2.5)
    svg.add(paint(circle(20, 20, 16), fill=C[hue], opacity=0.6, extra='filter="url(#%s)"' % fid))
    svg.body_shape(circle(20, 20, 12), hue=hue, shade=(3, 3), highlight=circle(16, 16, 4))
    svg.add(paint(circle(18, 18, 5), fill=C[extra_glow], opacity=0.9))
    return svg


# ---- drops

def gem(w, h, hue):
    svg = Svg(w, h)
    d, b, l = tones(hue)
    cx, top, bot = w / 2, 3, h - 3
    sh = top + (bot - top) * 0.36
    L, R = 3, w - 3
    outline = poly([(cx, top), (R, sh), (cx, bot), (L, sh)])
    svg.add(paint(outline, fill=b))
    svg.add(paint(poly([(cx, top), (R, sh), (cx, bot), (cx + (R - cx) * 0.35, sh)]), fill=d))
    svg.add(paint(poly([(cx, top), (cx + (R - cx) * 0.35, sh), (cx - (cx - L) * 0.35, sh)]), fill=l))
    svg.add(paint(poly([(L, sh), (cx - (cx - L) * 0.35, sh), (cx, bot)]), fill=b))
    svg.add(paint(poly([(cx - (cx - L) * 0.5, sh - (sh - top) * 0.5), (cx - (cx - L) * 0.2, sh - (sh - top) * 0.75),
                        (cx - (cx - L) * 0.15, sh - (sh - top) * 0.45)]), fill=C["white"], opacity=0.9))
    svg.add(paint(outline, stroke=OUTLINE, width=2.6 if w < 30 else 3))
    return svg


def coin():
    svg = Svg(36, 36)
    svg.body_shape(circle(18, 18, 15), hue="gold", shade=(3, 3), highlight=ellipse(12, 11, 4, 2.5, rot=-40))
    svg.add(paint(circle(18, 18, 9.5), stroke=C["gold_d"], width=2.5))
    svg.add(paint(poly([(18, 12), (19.8, 16.2), (24, 16.6), (20.8, 19.4), (21.8, 23.6), (18, 21.4), (14.2, 23.6),
                        (15.2, 19.4), (12, 16.6), (16.2, 16.2)]), fill=C["gold_l"]))
    return svg


def food():
    svg = Svg(50, 42)
    svg.body_shape(path("M30 10 L44 24 A5 5 0 1 1 40 32 A5 5 0 1 1 33 30 L22 18 Z"),
                   cols=(C["grey_l"], C["white"], None), shade=(1, 2))
    svg.body_shape(path("M8 24 Q6 8 20 6 Q32 5 34 16 Q36 30 22 35 Q10 38 8 24 Z"), hue="brown",
                   shade=(4, 4), highlight=ellipse(15, 13, 4, 2.5, rot=-30),
                   details=[paint(path("M16 26 q6 2 11 -3"), stroke=C["brown_d"], width=2.2)])
    return svg


def magnet():
    svg = Svg(46, 46)
    g = '<g transform="rotate(-30 23 23)">%s</g>'
    shape = path("M8 10 h10 v14 a5 5 0 0 0 10 0 v-14 h10 v14 a15 15 0 0 1 -30 0 Z")
    inner = Svg(46, 46)
    inner._ids = 100
    inner.body_shape(shape, hue="red", shade=(3, 3), highlight=rect(10, 12, 3, 10))
    inner.body_shape(rect(8, 6, 10, 8), cols=(C["grey"], C["grey_l"], C["white"]), shade=(2, 2))
    inner.body_shape(rect(28, 6, 10, 8), cols=(C["grey"], C["grey_l"], C["white"]), shade=(2, 2))
    svg.defs.extend(inner.defs)
    svg.add(g % "".join(inner.body))
    return svg


def bomb():
    svg = Svg(46, 52)
    svg.outlined_curve("M28 16 Q32 6 38 8", C["brown_l"], 3)
    svg.flat(poly([(38, 1), (40, 6), (45, 7), (41, 10), (42, 15), (38, 12), (34, 15), (35, 10), (31, 7), (36, 6)]),
             C["gold"], width=2)
    svg.add(paint(circle(38, 8, 2.2), fill=C["white"]))
    svg.body_shape(circle(23, 33, 16), cols=(OUTLINE, C["ink"], C["grey_d"]), shade=(4, 4),
                   highlight=ellipse(16, 26, 5, 3.5, rot=-35))
    svg.body_shape(rect(18, 13, 12, 8, 2), cols=(C["grey_d"], C["grey"], C["grey_l"]), shade=(2, 1))
    return svg


def chest(open_):
    W, H = 80, 76
    svg = Svg(W, H)
    g = H - 4
    wood = tones("brown")
    if open_:
        # lid thrown back: we see its dark inside face above the box
        svg.body_shape(path("M10 %s L14 %s Q40 %s 66 %s L70 %s Z" % (g - 32, g - 66, g - 72, g - 66, g - 32)),
                       cols=(OUTLINE, C["brown_d"], C["brown"]), shade=(0, 4), highlight=None)
        svg.body_shape(path("M14 %s Q40 %s 66 %s L66 %s Q40 %s 14 %s Z" % (g - 66, g - 72, g - 66, g - 60, g - 66, g - 60)),
                       hue="gold", shade=(0, 2), width=2.4)
        fid = soft(svg, 4)
        svg.add(paint(ellipse(40, g - 34, 28, 10), fill=C["gold_l"], extra='filter="url(#%s)"' % fid))
        for x, y in ((28, g - 35), (50, g - 36), (39, g - 40), (20, g - 33), (60, g - 33)):
            svg.body_shape(circle(x, y, 5.5), hue="gold", shade=(1, 1), width=2)
    else:
        svg.body_shape(path("M8 %s Q8 %s 40 %s Q72 %s 72 %s Z" % (g - 30, g - 52, g - 54, g - 52, g - 30)),
                       cols=wood, shade=(3, 4), highlight=ellipse(20, g - 42, 5, 2.5))
    svg.body_shape(rect(8, g - 32, 64, 32, 3), cols=wood, shade=(4, 4), highlight=rect(11, g - 29, 4, 12),
                   details=[paint(path("M8 %s H72" % (g - 16)), stroke=C["brown_d"], width=2)])
    for x in (18, 62):
        svg.body_shape(rect(x - 4, g - (54 if not open_ else 32), 8, 54 if not open_ else 32),
                       hue="gold", shade=(2, 0), width=2.4)
    ly = g - 36 if not open_ else g - 28
    svg.body_shape(rect(33, ly, 14, 16 if not open_ else 12, 3), hue="gold", shade=(2, 2), highlight=rect(35, ly + 2, 3, 5))
    if not open_:
        svg.add(paint(path("M40 %s v5" % (g - 30)), stroke=OUTLINE, width=3))
    return svg


# ---- fence post

def fence_post():
    svg = Svg(50, 92)
    g = 88
    stone = (C["grey_d"], C["grey"], C["grey_l"])
    svg.body_shape(path("M10 %s L13 30 L25 8 L37 30 L40 %s Z" % (g - 2, g - 2)), cols=stone, shade=(6, 0),
                   highlight=rect(15, 34, 4, 40))
    svg.body_shape(rect(6, g - 14, 38, 13, 3), cols=stone, shade=(3, 3))
    svg.add(paint(poly([(25, 40), (31, 50), (25, 62), (19, 50)]), fill=C["red_l"]))
    svg.add(paint(poly([(25, 40), (31, 50), (25, 62), (19, 50)]), stroke=C["red"], width=2.5))
    svg.add(paint(circle(25, 51, 2.5), fill=C["white"]))
    return svg


# ---- health bar over the player

HB_W, HB_H = 84, 18


def hp_back():
    svg = Svg(HB_W, HB_H)
    svg.add(paint(rect(1.5, 1.5, HB_W - 3, HB_H - 3, 7), fill=OUTLINE, opacity=0.85))
    return svg


def hp_fill():
    svg = Svg(HB_W, HB_H)
    svg.add(paint(rect(4, 4, HB_W - 8, HB_H - 8, 4), fill=C["red"]))
    svg.add(paint(rect(4, HB_H - 7, HB_W - 8, 3), fill=C["red_d"]))
    svg.add(paint(rect(7, 5, HB_W - 14, 2.5, 1.2), fill=C["red_l"]))
    return svg


def hp_frame():
    svg = Svg(HB_W, HB_H)
    svg.add(paint(rect(2, 2, HB_W - 4, HB_H - 4, 6.5), stroke=OUTLINE, width=3))
    svg.add(paint(rect(4.2, 4.2, HB_W - 8.4, HB_H - 8.4, 4.5), stroke=C["white"], width=1, opacity=0.35))
    return svg


def build():
    for name, svg in (("shadow", shadow()), ("spotlight", spotlight()), ("spotlight_shadow", spotlight_shadow()),
                      ("warning_circle", warning_circle()), ("slash", slash()), ("bolt", bolt()),
                      ("enemy_shot", orb("magenta", "magenta_l")), ("acid_shot", orb("green", "green_l"))):
        svg.save(out("fx", name))
    write_meta("fx", {"pivot": [0.5, 0.5], "sprites": {"slash": {"pivot": [0.25, 0.5]}}})

    for name, svg in (("gem_small", gem(24, 30, "blue")), ("gem_medium", gem(30, 38, "green")),
                      ("gem_big", gem(38, 46, "red")), ("gem_large", gem(46, 56, "violet")),
                      ("coin", coin()), ("food", food()), ("magnet", magnet()), ("bomb", bomb()),
                      ("chest_closed", chest(False)), ("chest_open", chest(True))):
        svg.save(out("drops", name))
    write_meta("drops", {"pivot": [0.5, 0.5]})

    fence_post().save(out("fence", "post"))
    write_meta("fence", {"pivot": [0.5, 0.05]})

    hp_back().save(out("healthbar", "back"))
    hp_fill().save(out("healthbar", "fill"))
    hp_frame().save(out("healthbar", "frame"))
    write_meta("healthbar", {"pivot": [0.5, 0.5], "border": [8, 8, 8, 8]})


if __name__ == "__main__":
    build()
