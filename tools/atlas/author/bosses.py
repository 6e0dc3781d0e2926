"""The six bosses and their pieces (family bosses/, world page). Bosses face right like every enemy and stand
2.5-4 units tall; each has its own hue and every hazard it throws is cool or toxic (magenta, violet, acid
green). Pivots are at the ground point under the boss (put fx/shadow there), unless listed otherwise.

bosses/mask_idle_0..3, mask_charge_0..1      the floating bone mask (violet horns, magenta paint)
bosses/mask_hand_0..3                        a hand rising out of a portal: the "appear" clip plays 0 -> 3,
                                             "Hide" plays it back 3 -> 0
bosses/mask_shot                             its magenta fire orb (centre pivot)
bosses/megaslime_idle_0..3, megaslime_charge_0   the crowned mega slime
bosses/slime_sword                           its falling sword, tip down (centre pivot)
bosses/queen_wasp_fly_0..3, queen_wasp_charge_0  the crowned queen wasp, flying (room below for the shadow)
bosses/honey_mine_0..1, honey_mine_land      toxic honey blob: wobble, and the splat once landed
bosses/wasp_charge                           the red chevron strip along a charge path (tiles along x)
bosses/crab_walk_0..3, crab_burrowed_0..1, crab_charge_0   the giant crab; burrowed = a mound with eye stalks
bosses/earth_spike_0..3                      a violet crystal spike breaking out of the ground (appear 0 -> 3,
                                             "Hide" plays it back)
bosses/void_idle_0..3, void_charge_0, void_teleport_0..2   the hooded void; teleport squeezes it into a sliver
bosses/black_hole_0..3                       the spinning black hole (centre pivot)
bosses/void_shot                             violet orb (centre pivot)
bosses/bell_idle_0..3, bell_charge_0         the haunted bronze bell, swinging
bosses/bell_shot, bell_small_shot, bell_spike   its shots (centre pivot; the spike faces right)
"""
import math
import re

from svgkit import (C, OUTLINE, Rng, Svg, blob_points, circle, ellipse, eye, out, paint, path, poly, rect,
                    smooth_closed, tones, translate, write_meta)
import enemies
import projectiles as pj
from ui import embed

SW = 3.0


def glow_eye(svg, cx, cy, rx, ry, colour, core=None, rot=0, sd=4):
    pj.glow(svg, ellipse(cx, cy, rx * 1.8, ry * 1.8, rot), colour, sd, 0.75)
    svg.add(paint(ellipse(cx, cy, rx, ry, rot), fill=colour))
    svg.add(paint(ellipse(cx - rx * 0.15, cy - ry * 0.1, rx * 0.45, ry * 0.45, rot), fill=core or C["white"]))


def group(svg, transform, draw):
    start = len(svg.body)
    draw()
    parts = svg.body[start:]
    del svg.body[start:]
    svg.add('<g transform="%s">%s</g>' % (transform, "".join(parts)))


def embed_scaled(dst, src, k, transform):
    """Embeds src scaled by k, dividing its stroke widths by k so outlines stay 3 px."""
    text_body = [re.sub(r'stroke-width="([\d.]+)"', lambda m: 'stroke-width="%.2f"' % (float(m.group(1)) / k), b)
                 for b in src.body]
    s2 = Svg(src.w, src.h)
    s2.body, s2.defs = text_body, src.defs
    embed(dst, s2, "%s scale(%s)" % (transform, k))


def orb_shot(size, hue, core_hue, ring=False):
    svg = Svg(size, size)
    c = size / 2
    r = size * 0.3
    pj.glow(svg, circle(c, c, r * 1.45), C[hue], size * 0.07, 0.7)
    if ring:
        svg.add(paint(circle(c, c, r), stroke=OUTLINE, width=r * 0.55 + 2 * SW))
        svg.add(paint(circle(c, c, r), stroke=C[hue], width=r * 0.55))
        svg.add(paint(circle(c, c, r), stroke=C[core_hue], width=r * 0.18))
    else:
        svg.body_shape(circle(c, c, r), hue=hue, shade=(r * 0.2, r * 0.2), highlight=circle(c - r * 0.35, c - r * 0.35, r * 0.3))
        svg.add(paint(circle(c - r * 0.1, c - r * 0.1, r * 0.42), fill=C[core_hue], opacity=0.9))
    return svg


# ---- mask: a big floating bone mask with horns and war paint

BONE = (C["violet_l"], C["white"], C["white"])


def mask_face(svg, cx, top, charge):
    # horns behind
    for s in (-1, 1):
        horn = path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (cx + s * 50, top + 60, cx + s * 96, top + 10, cx + s * 78, top - 30,
                                                          cx + s * 64, top + 20, cx + s * 22, top + 46))
        svg.body_shape(horn, hue="violet", shade=(s * 4, 4), highlight=None)
    face = path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx, top + 14, cx + 80, top + 16, cx + 92, top + 100, cx + 90, top + 160, cx + 40, top + 220,
        cx, top + 236, cx - 40, top + 220, cx - 90, top + 160, cx - 92, top + 100, cx - 80, top + 16, cx, top + 14))
    paint_marks = [
        paint(path("M%s %s L%s %s L%s %s Z" % (cx - 6, top + 16, cx + 6, top + 16, cx, top + 80)), fill=C["magenta"]),
        paint(path("M%s %s Q%s %s %s %s" % (cx - 84, top + 150, cx - 60, top + 140, cx - 40, top + 160)), stroke=C["magenta"], width=7),
        paint(path("M%s %s Q%s %s %s %s" % (cx + 84, top + 150, cx + 60, top + 140, cx + 40, top + 160)), stroke=C["magenta"], width=7),
        paint(path("M%s %s Q%s %s %s %s" % (cx - 78, top + 172, cx - 56, top + 162, cx - 40, top + 180)), stroke=C["magenta"], width=5),
        paint(path("M%s %s Q%s %s %s %s" % (cx + 78, top + 172, cx + 56, top + 162, cx + 40, top + 180)), stroke=C["magenta"], width=5),
    ]
    svg.body_shape(face, cols=BONE, shade=(8, 9), highlight=ellipse(cx - 54, top + 60, 12, 22, rot=15), details=paint_marks)
    # eye holes with glowing pupils, angled in
    for s in (-1, 1):
        hole = path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (cx + s * 14, top + 104, cx + s * 44, top + 76, cx + s * 72, top + 92,
                                                          cx + s * 50, top + 132, cx + s * 14, top + 104))
        svg.flat(hole, OUTLINE, width=2)
        ex = cx + s * 44
        glow_eye(svg, ex, top + 106, 10 if charge else 8, 8 if charge else 6, C["magenta_l"])
    # jagged mouth
    mw = 50 if charge else 40
    mh = 34 if charge else 20
    my = top + 178
    teeth = []
    for k in range(6):
        x = cx - mw + k * (2 * mw / 5)
        teeth.append((x, my + (0 if k % 2 else 8)))
    d = "M%s %s " % (cx - mw, my) + " ".join("L%.1f %.1f" % p for p in teeth) + \
        " L%s %s Q%s %s %s %s Z" % (cx + mw, my, cx, my + mh * 2, cx - mw, my)
    svg.flat(path(d), OUTLINE, width=2)
    if charge:
        svg.add(paint(ellipse(cx, my + mh * 0.7, mw * 0.5, mh * 0.4), fill=C["magenta"], opacity=0.8))


def mask(frame, charge=False):
    W, H = 300, 340
    g = 334
    svg = Svg(W, H)
    bob = [0, -5, -8, -4][frame % 4]
    top = 40 + bob
    if charge:
        pj.glow(svg, ellipse(150, top + 120, 130, 140), C["magenta"], 14, 0.5 + 0.15 * frame)
    mask_face(svg, 150, top, charge)
    return svg


def mask_hand(i):
    W, H = 170, 220
    g = 204
    svg = Svg(W, H)
    # portal on the ground
    svg.add(paint(ellipse(85, g, 70 if i else 56, 16 if i else 12), fill=C["shade_d"]))
    svg.add(paint(ellipse(85, g, 70 if i else 56, 16 if i else 12), stroke=C["magenta"], width=4))
    svg.add(paint(ellipse(85, g, 70 if i else 56, 16 if i else 12), stroke=OUTLINE, width=1.5))
    if i == 0:
        pj.glow(svg, ellipse(85, g, 50, 10), C["magenta"], 5, 0.6)
        return svg
    rise = [0, 0.3, 0.65, 1.0][i]
    off = (1 - rise) * 170
    cid = svg.clip(rect(0, 0, W, g))
    hand = Svg(W, H)
    hand._ids = 200
    cx = 85
    base = 196
    # forearm and palm
    hand.body_shape(rect(cx - 24, 118, 48, 90, 14), cols=BONE, shade=(6, 0), highlight=rect(cx - 18, 126, 5, 50, 2))
    hand.body_shape(ellipse(cx, 104, 40, 34), cols=BONE, shade=(6, 6), highlight=ellipse(cx - 20, 90, 7, 5))
    for k, (dx, h, lean) in enumerate(((-33, 56, -12), (-12, 70, -3), (10, 68, 4), (30, 54, 12))):
        x0 = cx + dx
        tip = (x0 + lean, 86 - h)
        finger = path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            x0 - 8, 92, x0 - 8 + lean * 0.5, 86 - h * 0.5, tip[0] - 6, tip[1] + 8, tip[0] + 6, tip[1] + 8,
            x0 + 8 + lean * 0.5, 86 - h * 0.5, x0 + 8, 92))
        hand.body_shape(finger, cols=BONE, shade=(3, 0))
        hand.flat(poly([(tip[0] - 6, tip[1] + 9), (tip[0] + lean * 0.3, tip[1] - 10), (tip[0] + 6, tip[1] + 9)]),
                  C["magenta"], width=2.5)
        hand.add(paint(path("M%s %s h10" % (x0 - 5 + lean * 0.4, 86 - h * 0.45)), stroke=C["violet_l"], width=2.5))
    thumb = path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (cx + 34, 110, cx + 66, 100, cx + 70, 70, cx + 52, 92, cx + 30, 96))
    hand.body_shape(thumb, cols=BONE, shade=(3, 3))
    svg.defs.extend(hand.defs)
    svg.add(svg.group('<g transform="translate(0 %s)">%s</g>' % (round(off, 1), "".join(hand.body)), clip=cid))
    # the portal's front lip over the wrist
    svg.add(paint(path("M%s %s A70 16 0 0 0 %s %s" % (15, g, 155, g)), stroke=C["shade"], width=7))
    svg.add(paint(path("M%s %s A70 16 0 0 0 %s %s" % (15, g, 155, g)), stroke=C["magenta"], width=3))
    if i < 3:
        for x in (40, 130):
            pj.sparkle(svg, x, g - 14, 7, C["magenta_l"])
    return svg


# ---- mega slime: a huge crowned slime with swallowed bones inside

MEGA_POSES = [(146, 190), (134, 210), (146, 190), (158, 176)]


def megaslime(frame, charge=False):
    W, H = 340, 300
    g = 292
    svg = Svg(W, H)
    rx, h = (124, 230) if charge else MEGA_POSES[frame]
    cx = 170
    top = g - h
    inside = [paint(path("M%s %s l30 -14 m-30 14 l4 6 m26 -20 l4 6" % (cx - 70, g - 50)), stroke=C["teal_d"], width=7,
                    opacity=0.7),
              paint(circle(cx - 40, g - h * 0.45, 13), fill=C["teal_d"], opacity=0.6),
              paint(circle(cx - 74, g - h * 0.32, 7), fill=C["teal_l"], opacity=0.8),
              paint(circle(cx - 20, g - h * 0.2, 5), fill=C["teal_l"], opacity=0.8),
              paint(circle(cx + 60, g - h * 0.18, 8), fill=C["teal_l"], opacity=0.6)]
    shine = ellipse(cx - rx * 0.5, top + h * 0.25, rx * 0.18, h * 0.09, rot=-30)
    svg.body_shape(enemies.slime_shape(cx, g, rx, h), hue="teal", shade=(12, 12), highlight=shine, details=inside)
    # drips on the ground
    for x in (cx - rx + 16, cx + rx - 24):
        svg.body_shape(ellipse(x, g - 4, 18, 7), hue="teal", shade=(0, 2))
    # crown
    ct = top - 30 + (6 if frame == 3 else 0)
    crown = path("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        cx - 44, ct + 44, cx - 52, ct, cx - 24, ct + 22, cx, ct - 12, cx + 24, ct + 22, cx + 52, ct, cx + 44, ct + 44,
        cx, ct + 52))
    svg.body_shape(crown, hue="gold", shade=(4, 4), highlight=rect(cx - 40, ct + 14, 5, 20, 2))
    svg.body_shape(circle(cx, ct + 30, 8), hue="magenta", shade=(2, 2), highlight=circle(cx - 3, ct + 27, 2.5))
    # angry eyes and mouth, turned right
    ey = top + h * 0.42
    for ex, r in ((cx + 30, 19), (cx + 84, 16)):
        eye(svg, ex, ey, r, look=(1, 0.15))
    svg.line([(cx + 6, ey - 30), (cx + 44, ey - 18)], width=7)
    svg.line([(cx + 70, ey - 18), (cx + 102, ey - 28)], width=7)
    if charge:
        svg.flat(ellipse(cx + 56, ey + 50, 28, 20), OUTLINE)
        svg.add(paint(ellipse(cx + 56, ey + 58, 16, 8), fill=C["red"]))
    else:
        svg.add(paint(path("M%s %s q20 12 40 0" % (cx + 36, ey + 40)), stroke=OUTLINE, width=6))
    return svg


def slime_sword():
    W, H = 64, 170
    svg = Svg(W, H)
    cx = 32
    pj.glow(svg, path("M%s 40 L%s 40 L%s 166 Z" % (cx - 14, cx + 14, cx)), C["green_l"], 5, 0.6)
    drips = [paint(path("M%s 48 q6 20 0 36 q-4 8 -8 0 Z" % (cx - 2)), fill=C["green"]),
             paint(circle(cx + 5, 96, 4), fill=C["green"])]
    svg.body_shape(path("M%s 44 H%s V140 L%s 166 L%s 140 Z" % (cx - 10, cx + 10, cx, cx - 10)), cols=pj.SILVER,
                   shade=(4, 0), highlight=rect(cx - 7, 50, 3, 80), details=drips)
    svg.body_shape(rect(cx - 28, 34, 56, 12, 5), cols=tones("shade"), shade=(0, 3))
    svg.body_shape(rect(cx - 6, 6, 12, 30, 3), cols=tones("shade"), shade=(3, 0))
    svg.body_shape(circle(cx, 8, 7), hue="green", shade=(2, 2), highlight=circle(cx - 2, 6, 2))
    return svg


# ---- queen wasp: the wasp family's shape, three times larger, deeper colours, a crown and a royal stinger

QUEEN_MAP = {C["gold"]: C["orange"], C["gold_l"]: C["gold"], C["gold_d"]: C["orange_d"]}


def queen_wasp(frame, charge=False):
    W, H = 390, 380
    svg = Svg(W, H)
    k = 3.6
    src = enemies.wasp(frame if not charge else 2)
    body = [enemies.recolour(b, QUEEN_MAP) for b in src.body]
    s2 = Svg(src.w, src.h)
    s2.body, s2.defs = body, src.defs
    if charge:
        pj.glow(svg, ellipse(190, 170, 170, 96), C["red"], 12, 0.35)
    tilt = 'rotate(-12 195 170)' if charge else ''
    embed_scaled(svg, s2, k, "%s translate(15 0)" % tilt)
    # crown on the head (head centre at wasp (72, 44 + bob) -> scaled)
    bob = [0, -2, 0, 2][frame] if not charge else 0
    hx, hy = 15 + 72 * k, (44 + bob) * k - 40
    crown = path("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        hx - 26, hy + 20, hx - 30, hy - 10, hx - 12, hy + 4, hx, hy - 20, hx + 12, hy + 4, hx + 30, hy - 10, hx + 26, hy + 20))
    if charge:
        svg.add('<g transform="rotate(-12 195 170)">')
    svg.body_shape(crown, hue="gold", shade=(3, 3), highlight=rect(hx - 22, hy + 2, 3, 12))
    svg.body_shape(circle(hx, hy + 9, 5.5), hue="magenta", shade=(1, 1))
    if charge:
        svg.add("</g>")
    return svg


def honey_mine(i, landed=False):
    W, H = 120, 110
    g = 100
    svg = Svg(W, H)
    cx = 60
    if landed:
        splat = smooth_closed(blob_points(cx, g - 14, 54, 18, 12, 0.3, 9), tension=0.6)
        svg.body_shape(splat, hue="green", shade=(0, 4), highlight=ellipse(cx - 24, g - 22, 8, 3))
        svg.body_shape(ellipse(cx, g - 22, 26, 14), cols=(C["green_d"], C["green"], C["green_l"]), shade=(3, 4),
                       highlight=ellipse(cx - 10, g - 28, 6, 3))
        pj.glow(svg, ellipse(cx, g - 22, 18, 8), C["green_l"], 3, 0.7)
        return svg
    squash = [(38, 44), (42, 40)][i]
    rx, ry = squash
    cy = g - ry - 4
    pj.glow(svg, ellipse(cx, cy, rx + 8, ry + 8), C["green_l"], 6, 0.5)
    drop = path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx, cy - ry - 14, cx + rx * 0.6, cy - ry * 0.6, cx + rx, cy + ry * 0.3, cx, cy + ry + 6, cx - rx, cy + ry * 0.3,
        cx - rx * 0.6, cy - ry * 0.6, cx, cy - ry - 14))
    cells = [paint(path("M%s %s l10 -6 l10 6 v12 l-10 6 l-10 -6 Z" % (cx - 10 + dx, cy - 6 + dy)), stroke=C["green_d"], width=2.5)
             for dx, dy in ((0, 0), (-20, 12), (20, 12))]
    svg.body_shape(drop, hue="green", shade=(6, 6), highlight=ellipse(cx - rx * 0.45, cy - ry * 0.35, 7, 11, rot=20),
                   details=cells)
    svg.add(paint(circle(cx + 8, cy + 10, 5), fill=C["green_l"]))
    return svg


def wasp_charge():
    W, H = 64, 64
    svg = Svg(W, H)
    svg.add(paint(rect(0, 8, W, 48), fill=C["red"], opacity=0.22))
    svg.add(paint(path("M0 9 H64 M0 55 H64"), stroke=C["red"], width=3, opacity=0.7))
    svg.add(paint(path("M14 16 L38 32 L14 48"), stroke=C["red"], width=10, opacity=0.85))
    svg.add(paint(path("M14 16 L38 32 L14 48"), stroke=C["red_l"], width=3.5, opacity=0.9))
    return svg


# ---- crab: a wide red shell, big raised claws, eye stalks

CRAB = tones("red")


def claw(svg, cx, cy, s, opened, lift):
    """Arm and pincer on side s (-1 left, 1 right); the pincer points up and leans outwards, its upper
    finger opened by `opened` degrees."""
    wx, wy = cx + s * 122, cy - 74 + lift
    svg.outlined_curve("M%s %s Q%s %s %s %s" % (cx + s * 70, cy - 20, cx + s * 124, cy - 22, wx, wy), C["red"], 22)

    def draw():
        svg.body_shape(path("M26 -52 Q44 -80 22 -104 Q12 -80 6 -60 Z").replace(
            "/>", ' transform="rotate(%s 20 -54)"/>' % opened), cols=CRAB, shade=(3, 3))
        palm = path("M-26 -6 Q-44 -36 -32 -62 Q-26 -92 -4 -106 Q-10 -80 -4 -58 Q8 -50 26 -54 Q40 -34 26 -6 Q0 8 -26 -6 Z")
        svg.body_shape(palm, cols=CRAB, shade=(5, 5), highlight=ellipse(-18, -54, 6, 12, rot=10),
                       details=[paint(circle(8, -26, 5), fill=C["red_d"]), paint(circle(-10, -14, 3.5), fill=C["red_d"])])
    group(svg, "translate(%s %s) scale(%s 1) rotate(18)" % (wx, wy, s), draw)


def crab_legs(svg, cx, cy, g, c, far):
    col = C["red_d"] if far else C["red"]
    for s in (-1, 1):
        for k in range(3):
            x0 = cx + s * (60 + k * 18)
            dx = 8 * c * (1 if (k % 2 == 0) != far else -1)
            knee = (cx + s * (110 + k * 28), cy - 30 + k * 10)
            foot = (cx + s * (120 + k * 32) + dx, g - 2 - (6 if far else 0))
            if far:
                knee = (knee[0] - s * 14, knee[1] - 6)
                foot = (foot[0] - s * 16, foot[1])
            d = "M%s %s L%s %s L%s %s" % (x0, cy + 10, knee[0], knee[1], foot[0], foot[1])
            svg.add(paint(path(d), stroke=OUTLINE, width=13 + 2 * SW))
            svg.add(paint(path(d), stroke=col, width=13))


def crab_body(svg, cx, cy, frame, raise_):
    spots = [paint(ellipse(cx + dx, cy + dy, r, r * 0.7), fill=C["red_d"]) for dx, dy, r in
             ((-50, -6, 12), (36, -18, 9), (6, 14, 7), (64, 8, 6), (-20, -26, 6))]
    rim = [paint(path("M%s %s Q%s %s %s %s" % (cx - 112, cy + 6, cx, cy + 44, cx + 112, cy + 6)), stroke=C["red_d"], width=5)]
    shell = path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx - 118, cy + 10, cx - 120, cy - 58, cx, cy - 64, cx + 120, cy - 58, cx + 118, cy + 10,
        cx + 80, cy + 50, cx, cy + 54, cx - 80, cy + 50, cx - 118, cy + 10))
    svg.body_shape(shell, cols=CRAB, shade=(8, 9), highlight=ellipse(cx - 70, cy - 36, 18, 8, rot=-15), details=spots + rim)
    # stalk eyes
    sway = [0, 3, 0, -3][frame]
    for ex in (cx + 18, cx + 62):
        svg.outlined_curve("M%s %s Q%s %s %s %s" % (ex - 6, cy - 56, ex - 4 + sway, cy - 78, ex + sway, cy - 96 - raise_),
                           C["red"], 9)
        eye(svg, ex + sway, cy - 104 - raise_, 13, look=(1, 0.3))
    svg.add(paint(path("M%s %s q16 10 32 0" % (cx + 36, cy + 22)), stroke=OUTLINE, width=5))


def crab(frame, charge=False):
    W, H = 400, 340
    g = 332
    svg = Svg(W, H)
    cx = 200
    c = [1, 0, -1, 0][frame]
    bob = [0, -4, 0, -4][frame] if not charge else -8
    cy = 230 + bob
    crab_legs(svg, cx, cy, g, c, True)
    opened = 30 if charge else [10, 22, 10, 0][frame]
    lift = -30 if charge else [0, -4, 0, 4][frame]
    for s in (-1, 1):
        claw(svg, cx, cy, s, opened, lift)
    crab_legs(svg, cx, cy, g, c, False)
    crab_body(svg, cx, cy, frame, 8 if charge else 0)
    return svg


def crab_burrowed(i):
    W, H = 400, 340
    g = 332
    svg = Svg(W, H)
    cx = 200
    mound = smooth_closed(blob_points(cx, g - 22, 140, 34, 14, 0.12, 3 + i), tension=0.6)
    svg.body_shape(mound, hue="brown", shade=(0, 6), highlight=ellipse(cx - 70, g - 40, 16, 5),
                   details=[paint(circle(cx + dx, g - 28 + dy, r), fill=C["brown_d"]) for dx, dy, r in
                            ((-60, 4, 6), (20, -6, 5), (80, 6, 7), (-10, 12, 4))])
    sway = [4, -4][i]
    for ex in (cx + 6, cx + 50):
        svg.outlined_curve("M%s %s Q%s %s %s %s" % (ex - 4, g - 44, ex + sway * 0.5, g - 70, ex + sway, g - 92), C["red"], 9)
        eye(svg, ex + sway, g - 100, 13, look=(1, 0.3))
    for x in (cx - 120, cx + 116):
        svg.body_shape(ellipse(x, g - 8, 14, 8), hue="brown", shade=(0, 2))
    return svg


def earth_spike(i):
    W, H = 130, 230
    g = 214
    svg = Svg(W, H)
    cx = 65
    svg.add(paint(ellipse(cx, g, 50, 13), fill=OUTLINE, opacity=0.75))
    for d in ("M%s %s l-26 6 l-12 -4" % (cx - 10, g), "M%s %s l24 4 l14 -6" % (cx + 10, g), "M%s %s l-6 10" % (cx, g + 4)):
        svg.add(paint(path(d), stroke=C["violet_l"] if i == 0 else OUTLINE, width=3))
    if i == 0:
        pj.glow(svg, ellipse(cx, g, 36, 8), C["violet_l"], 5, 0.7)
        return svg
    h = [0, 70, 150, 200][i]
    cid = svg.clip(rect(0, 0, W, g + 2))
    sp = Svg(W, H)
    sp._ids = 300
    tip = g - h
    sp.body_shape(poly([(cx - 36, g + 10), (cx - 30, tip + h * 0.45), (cx - 4, tip), (cx + 8, tip + 12),
                        (cx + 34, tip + h * 0.5), (cx + 38, g + 10)]), hue="violet", shade=(8, 0),
                  highlight=poly([(cx - 22, g - 10), (cx - 20, tip + h * 0.45), (cx - 6, tip + 14)]),
                  details=[paint(path("M%s %s L%s %s L%s %s" % (cx - 4, tip, cx + 2, tip + h * 0.5, cx - 4, g)),
                                 stroke=C["violet_d"], width=3)])
    svg.defs.extend(sp.defs)
    svg.add(svg.group(sp.body, clip=cid))
    for dx, dy, r in ((-44, -6, 9), (46, -4, 8), (-28, 4, 6), (30, 6, 7)):
        svg.body_shape(circle(cx + dx, g + dy - (i == 1) * 4, r), hue="brown", shade=(1, 2))
    if i == 3:
        pj.glow(svg, circle(cx - 4, tip + 8, 8), C["violet_l"], 3, 0.9)
    return svg


# ---- void: a hooded shade with glowing eyes and ragged hem

SHADE = tones("shade")


def void_figure(svg, cx, top, frame, charge, g):
    ph = frame * math.pi / 2
    hem_y = g - 64
    pts = []
    for k in range(9):
        x = cx - 96 + k * 24
        pts.append((x, hem_y + (18 if k % 2 else 0) + 6 * math.sin(ph + k)))
    hem = " ".join("L%.1f %.1f" % p for p in reversed(pts))
    cloak = path("M%s %s Q%s %s %s %s Q%s %s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx, top, cx + 76, top + 10, cx + 80, top + 110, cx + 100, top + 220, cx + 96, hem_y, hem,
        cx - 100, top + 220, cx - 80, top + 110, cx - 76, top + 10, cx, top))
    folds = [paint(path("M%s %s Q%s %s %s %s" % (cx + dx, top + 150, cx + dx * 1.3, top + 220, cx + dx * 1.2, hem_y)),
                   stroke=C["shade_d"], width=5) for dx in (-40, 10, 50)]
    svg.body_shape(cloak, cols=SHADE, shade=(12, 8), highlight=ellipse(cx - 48, top + 70, 10, 30, rot=10), details=folds)
    # sleeves with claws
    raise_ = -50 if charge else [0, -4, -6, -3][frame]
    for s in (-1, 1):
        sx = cx + s * 70
        sleeve = path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            sx - s * 10, top + 110, sx + s * 40, top + 140 + raise_, sx + s * 50, top + 180 + raise_,
            sx + s * 24, top + 190 + raise_, sx + s * 10, top + 170, sx - s * 16, top + 150))
        svg.body_shape(sleeve, cols=SHADE, shade=(s * 5, 5))
        for k in range(3):
            bx = sx + s * (30 + k * 8)
            by = top + 190 + raise_
            svg.flat(poly([(bx - 4, by - 2), (bx + s * 4, by + 22 - k * 3), (bx + 4, by - 2)]), C["violet_l"], width=2.5)
    # hood opening with eyes, turned a little to the right
    hood = path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (cx - 34, top + 90, cx - 20, top + 30, cx + 16, top + 34,
                                                     cx + 54, top + 44, cx + 40, top + 100))
    svg.flat(hood, OUTLINE, width=2)
    for ex in (cx + 4, cx + 34):
        glow_eye(svg, ex, top + 70, 9 if charge else 7, 5 if charge else 4, C["teal_l"], sd=5)
    if charge:
        pj.glow(svg, circle(cx, top + 100, 30), C["violet_l"], 8, 0.8)
        svg.body_shape(circle(cx, top + 110 + raise_ * 0.3, 20), hue="violet", shade=(3, 3),
                       highlight=circle(cx - 6, top + 104 + raise_ * 0.3, 5))


def void(frame, charge=False, teleport=None):
    W, H = 300, 390
    g = 382
    svg = Svg(W, H)
    bob = [0, -6, -10, -5][frame]
    top = 30 + bob
    cx = 150
    pj.glow(svg, ellipse(cx, top + 170, 120, 170), C["violet"], 16, 0.35 if not charge else 0.6)
    if teleport is None:
        void_figure(svg, cx, top, frame, charge, g)
    else:
        sx = [0.65, 0.32, 0.1][teleport]
        sy = [1.05, 1.15, 1.3][teleport]
        group(svg, "translate(%s %s) scale(%s %s) translate(%s %s)" % (cx, g - 60, sx, sy, -cx, -(g - 60)),
              lambda: void_figure(svg, cx, top, frame, False, g))
        pj.glow(svg, ellipse(cx, g - 200, 30 * (3 - teleport), 180), C["violet_l"], 8, 0.4 + 0.2 * teleport)
    return svg


def black_hole(i):
    S = 220
    c = S / 2
    svg = Svg(S, S)
    pj.glow(svg, circle(c, c, 96), C["violet"], 10, 0.6)
    rot = i * 22.5
    arms = []
    for k in range(4):
        a = math.radians(rot + k * 90)
        pts = []
        for t in range(9):
            r = 40 + t * 7.5
            th = a + t * 0.28
            pts.append((c + math.cos(th) * r, c + math.sin(th) * r))
        arms.append("M" + " L".join("%.1f %.1f" % p for p in pts))
    for d in arms:
        svg.add(paint(path(d), stroke=C["magenta"], width=12, opacity=0.6))
        svg.add(paint(path(d), stroke=C["violet_l"], width=4, opacity=0.9))
    svg.add(paint(circle(c, c, 46), fill=C["violet_d"]))
    svg.add(paint(circle(c, c, 42), fill=OUTLINE))
    svg.add(paint(circle(c, c, 44), stroke=C["magenta_l"], width=3))
    svg.add(paint(circle(c, c, 44), stroke=OUTLINE, width=1))
    return svg


# ---- bell: a haunted bronze bell with teal patina, a carved face and a swinging clapper

BRONZE = (C["brown_d"], C["brown_l"], C["gold_l"])


def bell_body(svg, cx, top, frame, charge):
    h = 250
    mouth = top + h
    shape = path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx - 44, top + 20, cx - 70, top + 40, cx - 78, top + 120, cx - 84, top + 200, cx - 118, mouth - 6,
        cx - 124, mouth + 10, cx + 124, mouth + 10, cx + 118, mouth - 6, cx + 84, top + 200, cx + 78, top + 120,
        cx + 70, top + 40, cx + 44, top + 20, cx, top - 4, cx - 44, top + 20))
    patina = [paint(ellipse(cx + dx, top + dy, rx, ry), fill=C["teal_d"], opacity=0.85) for dx, dy, rx, ry in
              ((-50, 90, 14, 24), (56, 150, 12, 20), (-70, 210, 16, 10), (30, 60, 10, 8))]
    bands = [paint(path("M%s %s Q%s %s %s %s" % (cx - 100, mouth - 26, cx, mouth - 10, cx + 100, mouth - 26)),
                   stroke=C["brown_d"], width=6),
             paint(path("M%s %s Q%s %s %s %s" % (cx - 76, top + 56, cx, top + 68, cx + 76, top + 56)), stroke=C["brown_d"], width=5)]
    svg.body_shape(shape, cols=BRONZE, shade=(12, 8), highlight=ellipse(cx - 52, top + 110, 10, 40, rot=8),
                   details=patina + bands)
    # face: slanted glowing eye slits and a jagged grin, turned a little right
    col = C["red_l"] if charge else C["magenta_l"]
    for ex, s in ((cx + 4, -1), (cx + 56, 1)):
        slit = path("M%s %s L%s %s L%s %s Z" % (ex - 22, top + 120 + s * 0, ex + 22, top + 112 - s * 8, ex + 4, top + 138))
        svg.flat(slit, OUTLINE, width=2)
        glow_eye(svg, ex + 2, top + 124, 8 if charge else 6, 5, col, sd=4)
    grin = "M%s %s " % (cx - 30, top + 170) + " ".join(
        "L%s %s" % (cx - 30 + k * 15, top + 170 + (12 if k % 2 else 0)) for k in range(1, 8)) + \
        " Q%s %s %s %s Z" % (cx + 40, top + 206, cx - 30, top + 170)
    svg.flat(path(grin), OUTLINE, width=2)


def bell(frame, charge=False):
    W, H = 320, 390
    g = 384
    svg = Svg(W, H)
    cx = 160
    top = 40 + [0, -4, -6, -3][frame]
    swing = 0 if charge else [-7, 0, 7, 0][frame]
    if charge:
        for r, o in ((150, 0.5), (120, 0.7)):
            svg.add(paint(ellipse(cx, top + 150, r, r * 1.1), stroke=C["red_l"], width=5, opacity=o))
    def draw():
        # yoke and ring on top
        svg.add(paint(circle(cx, top - 16, 18), stroke=OUTLINE, width=12 + 2 * SW))
        svg.add(paint(circle(cx, top - 16, 18), stroke=C["brown_l"], width=12))
        svg.body_shape(rect(cx - 50, top - 2, 100, 22, 8), cols=BRONZE, shade=(0, 5))
        # clapper swings the other way
        cs = -swing * 2.2
        clap = "M%s %s L%s %s" % (cx, top + 200, cx + cs, top + 268)
        svg.add(paint(path(clap), stroke=OUTLINE, width=12 + 2 * SW))
        svg.add(paint(path(clap), stroke=C["grey_d"], width=12))
        bell_body(svg, cx, top, frame, charge)
        svg.add(paint(ellipse(cx, top + 256, 110, 12), fill=OUTLINE))
        svg.body_shape(circle(cx + cs * 1.1, top + 272, 20), cols=pj.IRON, shade=(4, 4), highlight=circle(cx + cs - 7, top + 265, 5))
    group(svg, "rotate(%s %s %s)" % (swing, cx, top - 16), draw)
    return svg


def bell_spike():
    svg = Svg(72, 28)
    pj.glow(svg, ellipse(38, 14, 30, 9), C["violet_l"], 3, 0.6)
    svg.body_shape(poly([(6, 14), (20, 5), (68, 14), (20, 23)]), hue="violet", shade=(0, 4),
                   highlight=poly([(20, 7), (60, 13), (22, 12)]))
    return svg


def build():
    import trim
    grounds = {  # name prefix -> ground point (pivot) in the drawing's canvas; others pivot at their centre
        "mask_idle": (150, 334), "mask_charge": (150, 334), "mask_hand": (85, 204), "megaslime": (170, 292),
        "queen_wasp": (195, 380), "honey_mine": (60, 100), "crab": (200, 332), "earth_spike": (65, 214),
        "void_idle": (150, 382), "void_charge": (150, 382), "void_teleport": (150, 382),
        "bell_idle": (160, 384), "bell_charge": (160, 384),
    }
    sprites = {}
    for i in range(4):
        sprites["mask_idle_%d" % i] = mask(i)
        sprites["mask_hand_%d" % i] = mask_hand(i)
        sprites["megaslime_idle_%d" % i] = megaslime(i)
        sprites["queen_wasp_fly_%d" % i] = queen_wasp(i)
        sprites["crab_walk_%d" % i] = crab(i)
        sprites["earth_spike_%d" % i] = earth_spike(i)
        sprites["void_idle_%d" % i] = void(i)
        sprites["black_hole_%d" % i] = black_hole(i)
        sprites["bell_idle_%d" % i] = bell(i)
    for i in range(2):
        sprites["mask_charge_%d" % i] = mask(i * 2, charge=True)
        sprites["honey_mine_%d" % i] = honey_mine(i)
        sprites["crab_burrowed_%d" % i] = crab_burrowed(i)
    for i in range(3):
        sprites["void_teleport_%d" % i] = void(0, teleport=i)
    sprites.update({
        "megaslime_charge_0": megaslime(0, charge=True), "queen_wasp_charge_0": queen_wasp(0, charge=True),
        "crab_charge_0": crab(0, charge=True), "void_charge_0": void(0, charge=True), "bell_charge_0": bell(1, charge=True),
        "honey_mine_land": honey_mine(0, landed=True), "wasp_charge": wasp_charge(), "slime_sword": slime_sword(),
        "mask_shot": orb_shot(56, "magenta", "magenta_l"), "void_shot": orb_shot(52, "violet", "violet_l"),
        "bell_shot": orb_shot(56, "magenta", "magenta_l", ring=True), "bell_small_shot": orb_shot(32, "magenta", "white"),
        "bell_spike": bell_spike(),
    })
    entries = {"wasp_charge": {"tile": True}}
    for name, svg in sorted(sprites.items()):
        if name == "wasp_charge":
            svg.save(out("bosses", name))
            continue
        prefix = next((p for p in sorted(grounds, key=len, reverse=True) if name.startswith(p)), None)
        px, py = grounds[prefix] if prefix else (svg.w / 2, svg.h / 2)
        cropped, dx, dy = trim.crop(svg, keep=(px, py))
        cropped.save(out("bosses", name))
        entries[name] = {"pivot": [round((px - dx) / cropped.w, 4), round(1 - (py - dy) / cropped.h, 4)]}
    write_meta("bosses", {"pivot": [0.5, 0.5], "sprites": entries})


if __name__ == "__main__":
    build()
