"""Playable characters: chibi figures about 0.9 units tall, facing right, seen slightly from above.

Each character family gets idle_0..1 and walk_0..3; portraits/<name> is its 128 px shop picture (ui page).
Pivot at the feet.
"""
import math

from svgkit import (C, OUTLINE, Svg, circle, ellipse, eye, out, paint, path, poly, rect, tones, write_meta)

W, H = 100, 122
LIFT = 10  # room above the head for hats and plumes
FOOT = 106 + LIFT  # y of the soles in the canvas


def leg(svg, x, lift, trousers, boots):
    top = 84
    svg.body_shape(rect(x - 6, top, 12, FOOT - LIFT - top - 4 - lift, 4), cols=trousers, shade=(3, 0))
    svg.body_shape(path("M%s %s h14 a4 4 0 0 1 0 8 h-14 a4 4 0 0 1 0 -8 Z" % (x - 7, FOOT - LIFT - 9 - lift)),
                   cols=boots, shade=(0, 2), width=2.6)


def arm(svg, x, y, swing, sleeve, hand):
    a = ellipse(x + swing, y, 6.5, 9, rot=-swing * 3)
    svg.body_shape(a, cols=sleeve, shade=(2, 3))
    svg.body_shape(circle(x + swing * 1.4, y + 9, 4.6), cols=hand, shade=(1, 2), width=2.6)


def head_base(svg, cx, cy, skin=("#c07a5a", "#eab08a", "#f8d2b4")):
    svg.body_shape(ellipse(cx, cy, 23, 21), cols=skin, shade=(5, 4), highlight=ellipse(cx - 11, cy - 8, 6, 4))


def face(svg, cx, cy, eye_col=OUTLINE):
    # 3/4 view to the right: eyes pushed right, a blush under the front eye.
    for ex in (cx + 5, cx + 15):
        svg.add(paint(ellipse(ex, cy, 3.2, 4.4), fill=eye_col))
        svg.add(paint(circle(ex - 1, cy - 1.6, 1.3), fill=C["white"]))
    svg.add(paint(ellipse(cx + 18, cy + 7, 4, 2.2), fill=C["skin_d"], opacity=0.7))


def pose_walk(i):
    c = [1, 0, -1, 0][i]
    return dict(bob=[0, -2, 0, -2][i], front=6 * c, back=-6 * c,
                lift_front=3 if i == 3 else 0, lift_back=3 if i == 1 else 0, swing=-4 * c, breath=0)


def pose_idle(i):
    return dict(bob=[0, 1.5][i], front=2, back=-2, lift_front=0, lift_back=0, swing=0, breath=[0, 1][i])


# ---- the three characters

def hunter(svg, p):
    b = p["bob"]
    trousers = (C["ink"], C["grey_d"], C["grey"])
    boots = tones("brown")
    coat = tones("blue")
    leg(svg, 44 + p["back"], p["lift_back"], trousers, boots)
    arm(svg, 40, 66 + b, -p["swing"], (C["blue_d"], C["blue_d"], None), tones("skin"))
    leg(svg, 54 + p["front"], p["lift_front"], trousers, boots)
    # coat: a short bell with a belt
    coat_shape = path("M36 %s Q34 %s 31 %s Q50 %s 69 %s Q66 %s 64 %s Z" %
                      (60 + b, 74 + b, 90 + b, 95 + b, 90 + b, 74 + b, 60 + b))
    svg.body_shape(coat_shape, cols=coat, shade=(5, 2), highlight=ellipse(40, 70 + b, 3, 7))
    svg.add(paint(rect(33, 79 + b, 34, 5), fill=C["brown_d"]))
    svg.flat(rect(51, 78 + b, 7, 7, 1.5), C["gold"], width=2)
    # scarf with a tail blowing back
    tail = p["swing"] * 0.6
    svg.body_shape(path("M40 %s Q30 %s %s %s L%s %s Q34 %s 42 %s Z" %
                        (60 + b, 62 + b, 20 + tail, 70 + b, 24 + tail, 75 + b, 70 + b, 66 + b)),
                   hue="red", shade=(1, 3))
    svg.body_shape(ellipse(51, 60 + b, 17, 6), hue="red", shade=(0, 3), highlight=ellipse(44, 58 + b, 5, 1.6))
    hy = 42 + b + p["breath"] * 0.5
    head_base(svg, 51, hy)
    # hair peeking under the hat at the back
    svg.body_shape(path("M29 %s Q28 %s 36 %s L40 %s Z" % (hy - 6, hy + 10, hy + 8, hy - 8)), hue="brown", shade=(2, 2))
    face(svg, 54, hy + 2)
    # hat: brim and crown with a red band
    svg.body_shape(path("M36 %s Q38 %s 50 %s Q63 %s 66 %s Z" % (hy - 16, hy - 40, hy - 41, hy - 40, hy - 16)),
                   hue="brown", shade=(4, 0), highlight=ellipse(43, hy - 30, 3, 5))
    svg.add(paint(rect(36.5, hy - 22, 29, 5), fill=C["red"]))
    svg.body_shape(ellipse(51, hy - 15, 33, 7.5), hue="brown", shade=(0, 3), highlight=ellipse(36, hy - 17, 6, 2))
    arm(svg, 63, 67 + b, p["swing"], coat, tones("skin"))


def witch(svg, p):
    b = p["bob"]
    boots = (C["ink"], C["grey_d"], C["grey"])
    robe = tones("violet")
    leg(svg, 45 + p["back"] * 0.7, p["lift_back"], boots, boots)
    arm(svg, 39, 66 + b, -p["swing"], (C["violet_d"], C["violet_d"], None), tones("skin"))
    leg(svg, 55 + p["front"] * 0.7, p["lift_front"], boots, boots)
    sway = p["swing"] * 0.5
    robe_shape = path("M38 %s Q33 %s %s %s Q50 %s %s %s Q67 %s 62 %s Z" %
                      (58 + b, 76 + b, 28 - sway, 95 + b, 99 + b, 72 - sway, 95 + b, 76 + b, 58 + b))
    svg.body_shape(robe_shape, cols=robe, shade=(5, 2), highlight=ellipse(40, 72 + b, 3, 8))
    svg.add(paint(path("M%s %s Q50 %s %s %s" % (30 - sway, 92 + b, 97 + b, 70 - sway, 92 + b)),
                  stroke=C["gold"], width=2.5))
    svg.flat(poly([(50, 60 + b), (56, 66 + b), (50, 72 + b), (44, 66 + b)]), C["gold"], width=2)
    hy = 43 + b + p["breath"] * 0.5
    # long hair behind the head
    svg.body_shape(path("M28 %s Q24 %s 34 %s L46 %s L40 %s Z" % (hy - 8, hy + 20, hy + 22, hy + 10, hy - 12)),
                   hue="orange", shade=(2, 2), highlight=ellipse(30, hy, 1.5, 4))
    head_base(svg, 51, hy)
    face(svg, 54, hy + 2, eye_col=C["violet_d"])
    # fringe
    svg.body_shape(path("M30 %s Q40 %s 58 %s Q48 %s 36 %s Z" % (hy - 8, hy - 22, hy - 14, hy - 6, hy - 2)),
                   hue="orange", shade=(0, 2))
    # pointed hat with a bent tip and a gold band
    tip = 4 * math.sin(p["swing"] * 0.3)
    svg.body_shape(path("M34 %s Q44 %s %s %s Q56 %s 68 %s Z" % (hy - 15, hy - 38, 24 + tip, hy - 54, hy - 38, hy - 15)),
                   hue="violet", shade=(4, 0), highlight=ellipse(44, hy - 30, 2.5, 6))
    svg.add(paint(path("M37 %s Q51 %s 65 %s L66 %s Q51 %s 36 %s Z" % (hy - 22, hy - 26, hy - 22, hy - 17, hy - 20, hy - 17)),
                  fill=C["gold"]))
    svg.body_shape(ellipse(51, hy - 14, 34, 7), hue="violet", shade=(0, 3), highlight=ellipse(35, hy - 16, 6, 2))
    arm(svg, 63, 67 + b, p["swing"], robe, tones("skin"))


def knight(svg, p):
    b = p["bob"]
    steel = tones("grey")
    leg(svg, 44 + p["back"], p["lift_back"], steel, (C["ink"], C["grey_d"], C["grey"]))
    arm(svg, 39, 66 + b, -p["swing"], steel, steel)
    leg(svg, 55 + p["front"], p["lift_front"], steel, (C["ink"], C["grey_d"], C["grey"]))
    # breastplate with a red tabard
    svg.body_shape(path("M35 %s Q31 %s 33 %s Q50 %s 67 %s Q69 %s 65 %s Z" %
                        (60 + b, 74 + b, 89 + b, 94 + b, 89 + b, 74 + b, 60 + b)),
                   cols=steel, shade=(5, 2), highlight=ellipse(40, 69 + b, 3, 6))
    svg.body_shape(path("M43 %s L57 %s L57 %s L50 %s L43 %s Z" % (62 + b, 62 + b, 88 + b, 93 + b, 88 + b)),
                   hue="red", shade=(3, 0))
    svg.add(paint(rect(48.5, 67 + b, 3, 14), fill=C["gold_l"]), paint(rect(44, 71 + b, 12, 3), fill=C["gold_l"]))
    hy = 42 + b + p["breath"] * 0.5
    # plume behind the helmet
    sway = p["swing"] * 0.5
    svg.body_shape(path("M46 %s Q38 %s %s %s Q30 %s 40 %s Q36 %s 50 %s Z" %
                        (hy - 20, hy - 40, 22 - sway, hy - 30, hy - 20, hy - 16, hy - 28, hy - 24)),
                   hue="gold", shade=(2, 2), highlight=ellipse(36, hy - 32, 3, 2))
    # helmet: round dome with a dark visor slit facing right
    svg.body_shape(path("M27 %s Q27 %s 51 %s Q75 %s 75 %s Q75 %s 51 %s Q27 %s 27 %s Z" %
                        (hy, hy - 24, hy - 24, hy - 24, hy, hy + 22, hy + 22, hy + 22, hy)),
                   cols=steel, shade=(6, 5), highlight=ellipse(38, hy - 12, 6, 4))
    svg.flat(path("M48 %s h24 a3 3 0 0 1 0 8 h-24 Z" % (hy - 2)), C["ink"], width=2.5)
    svg.add(paint(circle(60, hy + 2, 2), fill=C["gold_l"]), paint(circle(68, hy + 2, 2), fill=C["gold_l"]))
    svg.add(paint(path("M51 %s V%s" % (hy - 23, hy - 4)), stroke=C["grey_d"], width=2.5))
    arm(svg, 64, 67 + b, p["swing"], steel, steel)


CHARACTERS = {"hunter": hunter, "witch": witch, "knight": knight}


def portrait(draw):
    """Shop icon: the idle pose on a round plate, 128 x 128."""
    svg = Svg(128, 128)
    svg.body_shape(circle(64, 64, 58), cols=(C["ink"], C["grey_d"], C["grey"]), shade=(0, 5),
                   highlight=ellipse(40, 30, 10, 5))
    svg.add('<g transform="translate(14 10) scale(1.0)">')
    draw(svg, pose_idle(0))
    svg.add("</g>")
    return svg


def build():
    for name, draw in CHARACTERS.items():
        for i in range(2):
            svg = Svg(W, H)
            svg.add('<g transform="translate(0 %d)">' % LIFT)
            draw(svg, pose_idle(i))
            svg.add("</g>")
            svg.save(out(name, "idle_%d" % i))
        for i in range(4):
            svg = Svg(W, H)
            svg.add('<g transform="translate(0 %d)">' % LIFT)
            draw(svg, pose_walk(i))
            svg.add("</g>")
            svg.save(out(name, "walk_%d" % i))
        portrait(draw).save(out("portraits", name))
        write_meta(name, {"pivot": [0.5, round((H - FOOT) / H, 3)]})
    write_meta("portraits", {"page": "ui"})


if __name__ == "__main__":
    build()
