"""Player-side ability sprites seen in the field (family projectiles/, world page).

All of them are warm (gold, white, orange; silver and wood for thrown things) so that the player's own
shots never read as danger. Moving shots face right (+x) and the engine turns them; spinning ones
(orb, boomerang, recoiler, mace ball, rolling stone, stars) are drawn around their centre.

projectiles/scepter_orb          the ancient scepter's rotating star orb
projectiles/sacred_slash         the sacred blade's slash (pivot at the swing's centre, like fx/slash)
projectiles/sacred_wave          the wave the sacred blade sends on
projectiles/fireball             flame tail to the left
projectiles/explosion_0..3       fireball and meteor blast; 2 units across (radius 1 at scale 1)
projectiles/meteor               burning rock, tail to the left (the template tilts it along its fall)
projectiles/boomerang, dagger, recoiler
projectiles/rune_0..1            magic rune mine on the ground (idle pulse)
projectiles/trap, spike          spiky trap mine and the spikes it throws
projectiles/ice_shard, silver_stake, mace_ball, rolling_stone
projectiles/shooting_star, void_star
projectiles/guardian_field, time_field   the two fields; 256 px pictures of a circle of diameter 1 at scale 1:
                                 draw them Sliced (no border) at a drawn size of 1 x 1 unit, the ability
                                 scales them by 2 x radius
projectiles/lunar_ray            eclipse ray: a dark moon with a bright rim, spiralling in
projectiles/solar_ray, solar_beam   sun ray: the burning spot on the target and the light shaft above it
                                 (solar_beam's pivot is at its foot, put it on the spot)
projectiles/lightning_0..2       a strike from the sky (pivot at the foot): flash, full bolt, fading bolt
projectiles/thunder_ball         the thunder ring's crackling ball

Every function takes sw, the outline width in its own pixels, so the ability icons can embed a sprite
at a larger scale and still get the icons' 4 px outline (sw = 4 / scale).
"""
import math

from svgkit import (C, OUTLINE, Rng, Svg, circle, ellipse, out, paint, path, poly, rect, tones, translate,
                    write_meta)

SW = 3.0


def soft(svg, sd):
    fid = svg.uid("b")
    svg.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                    '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, sd))
    return fid


def glow(svg, shape, colour, sd, opacity=0.7):
    fid = soft(svg, sd)
    svg.add(paint(shape, fill=colour, opacity=opacity, extra='filter="url(#%s)"' % fid))


def star_pts(cx, cy, r_out, r_in, n, rot=-90.0):
    pts = []
    for k in range(n * 2):
        a = math.radians(rot + k * 180.0 / n)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def rounded_star(cx, cy, r_out, r_in, n, rot=-90.0, round_=0.25):
    """A star whose points and notches are slightly rounded (quadratic corners), so it stays chunky."""
    pts = star_pts(cx, cy, r_out, r_in, n, rot)
    m = len(pts)
    d = ""
    for i in range(m):
        p, q, nx = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (q[0] + (p[0] - q[0]) * round_, q[1] + (p[1] - q[1]) * round_)
        b = (q[0] + (nx[0] - q[0]) * round_, q[1] + (nx[1] - q[1]) * round_)
        d += ("M" if i == 0 else " L") + "%.2f %.2f Q%.2f %.2f %.2f %.2f" % (a[0], a[1], q[0], q[1], b[0], b[1])
    return path(d + " Z")


def sparkle(svg, x, y, s, colour=None, opacity=1.0):
    """A four-pointed glint."""
    svg.add(paint(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        x, y - s, x + s * 0.18, y - s * 0.18, x + s, y, x + s * 0.18, y + s * 0.18, x, y + s,
        x - s * 0.18, y + s * 0.18, x - s, y, x - s * 0.18, y - s * 0.18, x, y - s)),
        fill=colour or C["white"], opacity=opacity))


SILVER = (C["grey"], C["grey_l"], C["white"])
IRON = (C["ink"], C["grey_d"], C["grey"])


# ---- weapons' shots

def scepter_orb(sw=SW):
    svg = Svg(60, 60)
    glow(svg, circle(30, 30, 24), C["gold_l"], 4, 0.55)
    svg.body_shape(rounded_star(30, 30, 27, 11, 4, rot=-90, round_=0.18), hue="gold", shade=(3, 3),
                   highlight=poly([(30, 6), (26, 24), (33, 24)]), width=sw)
    svg.body_shape(rounded_star(30, 30, 18, 8, 4, rot=-45, round_=0.25), cols=(C["orange"], C["gold_l"], C["white"]),
                   shade=(2, 2), width=sw * 0.7)
    svg.body_shape(circle(30, 30, 8.5), cols=(C["gold_l"], C["white"], None), shade=(2, 2), width=sw * 0.8)
    sparkle(svg, 25.5, 26, 3.2)
    return svg


def sacred_slash(sw=SW):
    from fx import crescent
    svg = Svg(200, 240)
    cx, cy = 50, 120
    glow(svg, crescent(cx, cy, 140, 86, 0, 132), C["gold_l"], 6, 0.6)
    svg.add(paint(crescent(cx, cy, 136, 94, 0, 126), fill=C["gold"]))
    svg.add(paint(crescent(cx, cy, 131, 102, 0, 118), fill=C["gold_l"]))
    svg.add(paint(crescent(cx, cy, 126, 111, 0, 104), fill=C["white"]))
    for a, r, s in ((-40, 150, 6), (10, 146, 7), (44, 138, 5), (-12, 118, 4)):
        sparkle(svg, cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)), s)
    return svg


def sacred_wave(sw=SW):
    from fx import crescent
    svg = Svg(84, 128)
    cx, cy = 12, 64
    glow(svg, crescent(cx, cy, 66, 40, 0, 116), C["gold_l"], 4, 0.65)
    svg.add(paint(crescent(cx, cy, 62, 40, 0, 110), fill=C["orange"], opacity=0.9))
    svg.add(paint(crescent(cx, cy, 60, 46, 0, 104), fill=C["gold"]))
    svg.add(paint(crescent(cx, cy, 58, 50, 0, 94), fill=C["white"]))
    for y, l in ((40, 16), (64, 22), (88, 16)):
        svg.add(paint(path("M%s %s h%s" % (cx + 18, y, l)), stroke=C["gold_l"], width=3, opacity=0.8))
    return svg


# ---- launched

def flame(cx, cy, r, length, wob):
    """Teardrop flame: round head of radius r at (cx, cy), licking tongues trailing left over length."""
    tail = cx - length
    return path("M%s %s A%s %s 0 0 1 %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx, cy - r, r, r, cx, cy + r,
        cx - r * 1.2, cy + r * 1.05, cx - length * 0.55, cy + r * 0.75 + wob,
        cx - length * 0.7, cy + r * 0.2, tail + length * 0.08, cy + r * 0.45 - wob,
        cx - length * 0.62, cy - r * 0.05, tail, cy - r * 0.2 + wob,
        cx - length * 0.5, cy - r * 0.85, cx - r * 1.6, cy - r * 1.0 - wob * 0.5,
        cx - r * 0.8, cy - r * 1.05, cx, cy - r))


def fireball(sw=SW):
    svg = Svg(80, 48)
    cx, cy = 58, 24
    glow(svg, flame(cx, cy, 17, 52, 2), C["orange"], 3.5, 0.6)
    shape = flame(cx, cy, 15, 50, 2)
    svg.body_shape(shape, hue="orange", shade=(0, 4), width=sw,
                   details=[paint(flame(cx + 1, cy - 1, 10, 34, 1.5), fill=C["gold"]),
                            paint(flame(cx + 2, cy - 1.5, 6, 18, 1), fill=C["gold_l"]),
                            paint(circle(cx + 3, cy - 2, 3.5), fill=C["white"])])
    for x, y, r in ((14, 12, 2), (22, 38, 1.6), (6, 28, 1.3)):
        svg.add(paint(circle(x, y, r), fill=C["gold_l"]))
    return svg


def burst_shape(cx, cy, r_out, r_in, n, seed, rot=0.0):
    rng = Rng(seed)
    pts = []
    for k in range(n * 2):
        a = math.radians(rot + k * 180.0 / n)
        r = (r_out if k % 2 == 0 else r_in) * rng.uniform(0.85, 1.08)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    from svgkit import smooth_closed
    return smooth_closed(pts, tension=0.35)


def faded(svg, opacity, draw):
    """Runs draw() and wraps what it added to svg in one group with the given opacity."""
    start = len(svg.body)
    draw()
    parts = svg.body[start:]
    del svg.body[start:]
    svg.add(svg.group(parts, opacity=opacity))


def puff_ring(svg, cx, cy, r, n, pr, cols, seed, sw, opacity=1.0):
    rng = Rng(seed)
    def draw():
        for k in range(n):
            a = 2 * math.pi * k / n + rng.uniform(-0.15, 0.15)
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
            rr = pr * rng.uniform(0.8, 1.15)
            svg.body_shape(circle(x, y, rr), cols=cols, shade=(rr * 0.2, rr * 0.25),
                           highlight=circle(x - rr * 0.35, y - rr * 0.35, rr * 0.25) if cols[2] else None, width=sw)
    faded(svg, opacity, draw)


def explosion(i, sw=SW):
    S = 200
    c = S / 2
    svg = Svg(S, S)
    if i == 0:
        glow(svg, circle(c, c, 50), C["gold_l"], 8, 0.8)
        svg.body_shape(burst_shape(c, c, 52, 30, 8, 3), hue="gold", shade=(0, 0), width=sw,
                       details=[paint(burst_shape(c, c, 34, 20, 8, 4, 22), fill=C["gold_l"])])
        svg.add(paint(circle(c, c, 16), fill=C["white"]))
    elif i == 1:
        glow(svg, circle(c, c, 92), C["orange"], 10, 0.55)
        svg.body_shape(burst_shape(c, c, 94, 62, 10, 5), hue="orange", shade=(5, 6), width=sw,
                       details=[paint(burst_shape(c, c, 68, 44, 9, 6, 15), fill=C["gold"]),
                                paint(burst_shape(c, c, 42, 28, 8, 7, 30), fill=C["gold_l"]),
                                paint(circle(c - 4, c - 4, 18), fill=C["white"])])
    elif i == 2:
        glow(svg, circle(c, c, 90), C["orange"], 12, 0.35)
        puff_ring(svg, c, c, 70, 11, 22, (C["orange_d"], C["orange"], C["gold"]), 11, sw)
        svg.add(paint(circle(c, c, 54), fill=C["gold"], opacity=0.55))
        svg.add(paint(circle(c, c, 34), fill=C["gold_l"], opacity=0.45))
    else:
        puff_ring(svg, c, c, 80, 12, 16, (C["grey_d"], C["grey"], None), 13, sw * 0.8, opacity=0.75)
        for k in range(8):
            a = math.radians(k * 45 + 20)
            sparkle(svg, c + math.cos(a) * 54, c + math.sin(a) * 54, 5, C["gold_l"], 0.8)
    return svg


def meteor(sw=SW):
    svg = Svg(120, 68)
    cx, cy = 90, 34
    glow(svg, flame(cx, cy, 26, 86, 3), C["orange"], 4, 0.55)
    svg.body_shape(flame(cx, cy, 24, 84, 3), hue="orange", shade=(0, 4), width=sw,
                   details=[paint(flame(cx - 2, cy - 1, 18, 60, 2), fill=C["gold"]),
                            paint(flame(cx - 4, cy - 1, 12, 34, 1), fill=C["gold_l"])])
    from svgkit import blob_points, smooth_closed
    rock = smooth_closed(blob_points(cx + 2, cy, 19, 18, 9, 0.18, 4), tension=0.6)
    craters = [paint(ellipse(cx + 6, cy + 6, 5, 4), fill=C["brown_d"]),
               paint(ellipse(cx - 6, cy - 4, 3.5, 3), fill=C["brown_d"]),
               paint(ellipse(cx + 9, cy - 8, 2.5, 2), fill=C["brown_d"])]
    svg.body_shape(rock, hue="brown", shade=(4, 5), highlight=ellipse(cx - 6, cy - 9, 5, 3, rot=-30),
                   width=sw, details=craters)
    svg.add(paint(path("M%s %s A19 19 0 0 1 %s %s" % (cx - 14, cy - 10, cx - 4, cy - 18)), stroke=C["gold_l"],
                  width=3, opacity=0.9))
    return svg


def quad_at(p0, p1, p2, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])


def boomerang(sw=SW):
    svg = Svg(72, 72)
    a0, ctl, a1 = (9, 56), (36, -4), (63, 56)
    d = "M%s %s Q20 26 36 14 Q52 26 %s %s" % (a0 + a1)
    w = 13
    svg.add(paint(path(d), stroke=OUTLINE, width=w + 2 * sw))
    svg.add(paint(path(d), stroke=C["brown_d"], width=w))
    svg.add(translate(paint(path(d), stroke=C["brown"], width=w - 5), -1.2, -1.6))
    for t0, t1 in ((0.0, 0.13), (0.87, 1.0)):
        pts = [quad_at(a0, ctl, a1, t0 + (t1 - t0) * k / 6) for k in range(7)]
        seg = "M" + " L".join("%.1f %.1f" % p for p in pts)
        svg.add(paint(path(seg), stroke=C["gold"], width=w))
        svg.add(translate(paint(path(seg), stroke=C["gold_l"], width=4), -1.5, -2.5))
    hl = [quad_at(a0, ctl, a1, 0.2 + 0.25 * k / 8) for k in range(9)]
    svg.add(translate(paint(path("M" + " L".join("%.1f %.1f" % p for p in hl)), stroke=C["brown_l"], width=3), -2.5, -3))
    return svg


def dagger(sw=SW):
    svg = Svg(68, 24)
    cy = 12
    svg.body_shape(path("M28 %s L58 %s L66 %s L58 %s L28 %s Z" % (cy - 5, cy - 4.5, cy, cy + 4.5, cy + 5)),
                   cols=SILVER, shade=(0, 3), highlight=rect(30, cy - 3.5, 24, 2), width=sw)
    svg.body_shape(rect(8, cy - 3.5, 16, 7, 2.5), hue="brown", shade=(0, 2), width=sw)
    svg.body_shape(rect(22, cy - 10, 7, 20, 2.5), hue="gold", shade=(2, 0), width=sw)
    svg.body_shape(circle(6, cy, 4.5), hue="gold", shade=(1, 1), width=sw * 0.9)
    return svg


def recoiler(sw=SW):
    """A spinning throwing ring: gold disc with four hooked blades."""
    svg = Svg(64, 64)
    c = 32
    blades = []
    for k in range(4):
        a = math.radians(k * 90)
        def P(r, da):
            return (c + math.cos(a + math.radians(da)) * r, c + math.sin(a + math.radians(da)) * r)
        blades.append("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            P(14, -30) + P(30, -20) + P(30, 20) + P(22, 8) + P(14, 40)))
    shape = path(" ".join(blades))
    svg.body_shape(shape, cols=SILVER, shade=(2, 2), width=sw)
    ring = path("M%s %s A16 16 0 1 0 %s %s A16 16 0 1 0 %s %s Z M%s %s A7 7 0 1 1 %s %s A7 7 0 1 1 %s %s Z" % (
        c + 16, c, c - 16, c, c + 16, c, c + 7, c, c - 7, c, c + 7, c))
    svg.body_shape(ring, hue="gold", shade=(2, 3), highlight=ellipse(c - 8, c - 9, 4, 2.5, rot=-40), width=sw)
    return svg


# ---- strikes and mines

def rune(i, sw=SW):
    svg = Svg(104, 80)
    cx, cy, rx, ry = 52, 40, 46, 33
    on = i == 1
    if on:
        glow(svg, ellipse(cx, cy, rx + 4, ry + 4), C["gold_l"], 5, 0.55)
    svg.body_shape(ellipse(cx, cy, rx, ry), cols=(C["ink"], C["grey_d"], C["grey"]), shade=(0, 5),
                   highlight=ellipse(cx - 22, cy - 16, 9, 4, rot=-20), width=sw)
    glyph_col = C["white"] if on else C["gold"]
    ring = C["gold_l"] if on else C["gold_d"]
    svg.add(paint(ellipse(cx, cy - 1, rx - 9, ry - 7), stroke=ring, width=3))
    # a six-pointed rune: two triangles squashed by the tilt, with ticks on the ring
    tri = lambda rot: [(cx + math.cos(math.radians(rot + k * 120)) * (rx - 16),
                        cy - 1 + math.sin(math.radians(rot + k * 120)) * (ry - 12)) for k in range(3)]
    for rot in (-90, 90):
        svg.add(paint(poly(tri(rot)), stroke=glyph_col, width=3.2))
    for k in range(12):
        a = math.radians(k * 30 + 15)
        x0, y0 = cx + math.cos(a) * (rx - 9), cy - 1 + math.sin(a) * (ry - 7)
        x1, y1 = cx + math.cos(a) * (rx - 4), cy - 1 + math.sin(a) * (ry - 3)
        svg.add(paint(path("M%.1f %.1f L%.1f %.1f" % (x0, y0, x1, y1)), stroke=ring, width=2.4))
    svg.add(paint(circle(cx, cy - 1, 6 if on else 4.5), fill=glyph_col))
    return svg


def trap(sw=SW):
    svg = Svg(92, 76)
    cx, cy = 46, 40
    for k in range(6):
        a = math.radians(k * 60 - 90)
        tip = (cx + math.cos(a) * 43, cy + math.sin(a) * 33)
        l = (cx + math.cos(a - 0.35) * 22, cy + math.sin(a - 0.35) * 17)
        r = (cx + math.cos(a + 0.35) * 22, cy + math.sin(a + 0.35) * 17)
        svg.body_shape(poly([l, tip, r]), cols=SILVER, shade=(2, 3), width=sw)
    svg.body_shape(ellipse(cx, cy, 26, 20), cols=IRON, shade=(0, 4), highlight=ellipse(cx - 10, cy - 8, 6, 3, rot=-20),
                   width=sw)
    svg.body_shape(ellipse(cx, cy - 1, 11, 8), hue="gold", shade=(2, 2), highlight=ellipse(cx - 4, cy - 4, 3, 1.6),
                   width=sw * 0.9)
    return svg


def spike(sw=SW):
    svg = Svg(40, 18)
    svg.body_shape(path("M4 5 Q20 4 37 9 Q20 14 4 13 Z"), cols=SILVER, shade=(0, 3), highlight=rect(8, 6, 16, 1.6),
                   width=sw)
    svg.body_shape(rect(2, 4, 6, 10, 2), cols=IRON, shade=(1, 1), width=sw * 0.8)
    return svg


# ---- bouncing and orbiting

def ice_shard(sw=SW):
    svg = Svg(64, 32)
    cy = 16
    glow(svg, ellipse(34, cy, 28, 11), C["blue_l"], 3.5, 0.5)
    out_ = poly([(4, cy), (18, cy - 10), (48, cy - 8), (61, cy), (48, cy + 8), (18, cy + 10)])
    svg.body_shape(out_, cols=(C["blue"], C["blue_l"], C["white"]), shade=(0, 4), width=sw,
                   details=[paint(poly([(18, cy - 10), (48, cy - 8), (61, cy), (22, cy - 1)]), fill=C["white"]),
                            paint(poly([(4, cy), (18, cy - 10), (22, cy - 1)]), fill=C["blue_l"]),
                            paint(path("M22 %s L56 %s" % (cy - 1, cy)), stroke=C["blue_l"], width=1.8)])
    return svg


def silver_stake(sw=SW):
    svg = Svg(72, 20)
    cy = 10
    svg.body_shape(path("M14 %s L52 %s L70 %s L52 %s L14 %s Z" % (cy - 4.5, cy - 3.5, cy, cy + 3.5, cy + 4.5)),
                   cols=SILVER, shade=(0, 3), highlight=rect(16, cy - 3, 32, 1.8), width=sw)
    svg.body_shape(rect(4, cy - 6, 12, 12, 3), hue="gold", shade=(2, 2), width=sw)
    svg.body_shape(rect(15, cy - 7, 4, 14, 1.5), hue="gold", shade=(1, 0), width=sw * 0.8)
    return svg


def mace_ball(sw=SW):
    svg = Svg(80, 80)
    c = 40
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        tip = (c + math.cos(a) * 37, c + math.sin(a) * 37)
        l = (c + math.cos(a - 0.3) * 24, c + math.sin(a - 0.3) * 24)
        r = (c + math.cos(a + 0.3) * 24, c + math.sin(a + 0.3) * 24)
        svg.body_shape(poly([l, tip, r]), cols=SILVER, shade=(1.5, 2), width=sw)
    svg.body_shape(circle(c, c, 25), cols=IRON, shade=(4, 5), highlight=ellipse(c - 10, c - 10, 7, 4, rot=-40),
                   width=sw, details=[paint(path("M%s %s Q%s %s %s %s" % (c - 25, c + 2, c, c + 10, c + 25, c + 2)),
                                            stroke=C["gold"], width=4.5)])
    return svg


def rolling_stone(sw=SW):
    from svgkit import blob_points, smooth_closed
    svg = Svg(84, 84)
    c = 42
    shape = smooth_closed(blob_points(c, c, 36, 35, 10, 0.12, 7), tension=0.7)
    cracks = [paint(path("M%s %s l8 6 l-3 9 l7 6" % (c - 6, c - 18)), stroke=C["brown_d"], width=2.6),
              paint(path("M%s %s l-10 4 l-4 9" % (c + 16, c + 6)), stroke=C["brown_d"], width=2.6),
              paint(ellipse(c - 16, c + 12, 5, 4), fill=C["brown"]),
              paint(ellipse(c + 14, c - 14, 4, 3), fill=C["brown"])]
    svg.body_shape(shape, cols=(C["brown"], C["brown_l"], C["skin_l"]), shade=(6, 7),
                   highlight=ellipse(c - 16, c - 18, 8, 4.5, rot=-35), width=sw, details=cracks)
    return svg


def shooting_star(sw=SW):
    svg = Svg(56, 56)
    c = 28
    glow(svg, circle(c, c, 22), C["gold_l"], 4, 0.6)
    svg.body_shape(rounded_star(c, c + 1.5, 25, 11, 5, round_=0.2), hue="gold", shade=(3, 3),
                   highlight=poly([(c - 3, c - 12), (c - 9, c - 1), (c - 2, c - 2)]), width=sw)
    sparkle(svg, c - 4, c - 2, 4.5)
    return svg


def void_star(sw=SW):
    svg = Svg(56, 56)
    c = 28
    glow(svg, circle(c, c, 22), C["gold_l"], 4, 0.55)
    shape = rounded_star(c, c + 1.5, 25, 11, 5, round_=0.2)
    svg.body_shape(shape, cols=(C["shade_d"], C["shade"], C["violet"]), shade=(3, 3),
                   highlight=poly([(c - 3, c - 12), (c - 9, c - 1), (c - 2, c - 2)]), width=sw,
                   details=[paint(rounded_star(c, c + 1.5, 20, 8.5, 5, round_=0.2), stroke=C["gold_l"], width=2.4)])
    svg.add(paint(circle(c, c + 1, 4), fill=C["white"]))
    sparkle(svg, c + 14, c - 14, 4, C["gold_l"])
    return svg


# ---- fields and rays

def guardian_field(sw=SW):
    S = 256
    c = S / 2
    svg = Svg(S, S)
    svg.add(paint(circle(c, c, 124), fill=C["gold"], opacity=0.16))
    svg.add(paint(circle(c, c, 96), fill=C["gold_l"], opacity=0.08))
    svg.add(paint(circle(c, c, 122), stroke=C["gold_d"], width=8, opacity=0.6))
    svg.add(paint(circle(c, c, 122), stroke=C["gold_l"], width=3.5, opacity=0.9))
    svg.add(paint(circle(c, c, 104), stroke=C["gold_l"], width=2.5, opacity=0.45,
                  extra='stroke-dasharray="10 12"'))
    for k in range(8):
        a = math.radians(k * 45)
        x, y = c + math.cos(a) * 113, c + math.sin(a) * 113
        svg.add(paint(ellipse(x, y, 7, 4, rot=k * 45 + 90), fill=C["white"], opacity=0.85))
        svg.add(paint(circle(x, y, 2), fill=C["gold_d"], opacity=0.9))
    return svg


def time_field(sw=SW):
    S = 256
    c = S / 2
    svg = Svg(S, S)
    svg.add(paint(circle(c, c, 124), fill=C["blue_l"], opacity=0.14))
    svg.add(paint(circle(c, c, 122), stroke=C["white"], width=3.5, opacity=0.85))
    svg.add(paint(circle(c, c, 116), stroke=C["gold_l"], width=2, opacity=0.6))
    for k in range(12):
        a = math.radians(k * 30 - 90)
        r0 = 98 if k % 3 == 0 else 106
        svg.add(paint(path("M%.1f %.1f L%.1f %.1f" % (c + math.cos(a) * r0, c + math.sin(a) * r0,
                                                    c + math.cos(a) * 116, c + math.sin(a) * 116)),
                      stroke=C["white"], width=5 if k % 3 == 0 else 3, opacity=0.8))
    svg.add(paint(path("M%s %s V%s M%s %s L%s %s" % (c, c, c - 70, c, c, c + 48, c + 28)), stroke=C["white"],
                  width=4, opacity=0.3))
    svg.add(paint(circle(c, c, 60), stroke=C["blue_l"], width=2.5, opacity=0.35, extra='stroke-dasharray="6 10"'))
    return svg


def lunar_ray(sw=SW):
    svg = Svg(64, 64)
    c = 32
    glow(svg, circle(c, c, 24), C["white"], 4, 0.7)
    svg.add(paint(circle(c, c, 21), fill=C["gold_l"]))
    svg.add(paint(circle(c, c, 21), stroke=OUTLINE, width=sw))
    cid = svg.clip(circle(c, c, 19.5))
    svg.add(svg.group([paint(circle(c + 5, c - 4, 18), fill=C["ink"]),
                       paint(circle(c + 8, c - 8, 5), fill=C["grey_d"]),
                       paint(circle(c + 12, c + 4, 3), fill=C["grey_d"])], clip=cid))
    svg.add(paint(path("M%s %s A21 21 0 0 0 %s %s" % (c - 18, c - 8, c + 4, c + 21)), stroke=C["white"], width=3))
    return svg


def solar_ray(sw=SW):
    svg = Svg(96, 96)
    c = 48
    glow(svg, circle(c, c, 38), C["orange"], 6, 0.55)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        r0, r1 = 22, 40 if k % 2 == 0 else 33
        tip = (c + math.cos(a) * r1, c + math.sin(a) * r1)
        l = (c + math.cos(a - 0.22) * r0, c + math.sin(a - 0.22) * r0)
        r = (c + math.cos(a + 0.22) * r0, c + math.sin(a + 0.22) * r0)
        svg.add(paint(poly([l, tip, r]), fill=C["gold"], opacity=0.9))
    svg.add(paint(circle(c, c, 22), fill=C["orange"], opacity=0.85))
    svg.add(paint(circle(c, c, 15), fill=C["gold_l"]))
    svg.add(paint(circle(c, c, 8), fill=C["white"]))
    return svg


def solar_beam(sw=SW):
    svg = Svg(64, 240)
    fid = soft(svg, 5)
    svg.add(paint(path("M8 0 H56 L40 232 H24 Z"), fill=C["gold_l"], opacity=0.35, extra='filter="url(#%s)"' % fid))
    svg.add(paint(path("M18 0 H46 L36 234 H28 Z"), fill=C["gold_l"], opacity=0.55))
    svg.add(paint(path("M27 0 H37 L33 236 H31 Z"), fill=C["white"], opacity=0.9))
    return svg


def bolt_points(seed, x0, y0, x1, y1, n, amp):
    rng = Rng(seed)
    pts = [(x0, y0)]
    for k in range(1, n):
        t = k / n
        pts.append((x0 + (x1 - x0) * t + rng.uniform(-amp, amp), y0 + (y1 - y0) * t))
    pts.append((x1, y1))
    return pts


def lightning(i, sw=SW):
    W, H = 112, 330
    svg = Svg(W, H)
    g = H - 14
    main = bolt_points(21, 62, 0, 56, g, 9, 16)
    dmain = "M" + " L".join("%.1f %.1f" % p for p in main)
    branches = []
    for seed, k, dx in ((31, 3, -30), (37, 5, 28), (41, 7, -20)):
        x, y = main[k]
        br = bolt_points(seed, x, y, x + dx, y + 60, 3, 8)
        branches.append("M" + " L".join("%.1f %.1f" % p for p in br))
    if i == 0:
        glow(svg, ellipse(56, g, 30, 10), C["gold_l"], 5, 0.7)
        svg.add(paint(path(dmain), stroke=C["gold_l"], width=10, opacity=0.7))
        svg.add(paint(path(dmain), stroke=C["white"], width=4))
    elif i == 1:
        fid = soft(svg, 6)
        svg.add(paint(path(dmain), stroke=C["gold"], width=22, opacity=0.6, extra='filter="url(#%s)"' % fid))
        for b in branches:
            svg.add(paint(path(b), stroke=OUTLINE, width=5 + 2 * sw * 0.6))
            svg.add(paint(path(b), stroke=C["gold_l"], width=5))
        svg.add(paint(path(dmain), stroke=OUTLINE, width=12 + 2 * sw))
        svg.add(paint(path(dmain), stroke=C["gold"], width=12))
        svg.add(paint(path(dmain), stroke=C["white"], width=5))
        glow(svg, ellipse(56, g, 46, 14), C["white"], 5, 0.85)
        svg.body_shape(burst_shape(56, g, 30, 14, 7, 9), hue="gold", shade=(0, 2), width=sw * 0.8)
        svg.add(paint(ellipse(56, g, 10, 5), fill=C["white"]))
    else:
        svg.add(paint(path(dmain), stroke=C["gold"], width=10, opacity=0.55))
        svg.add(paint(path(dmain), stroke=C["gold_l"], width=4, opacity=0.8))
        for x, y, s in ((30, g - 8, 6), (84, g - 4, 7), (48, g - 22, 4), (70, g + 6, 5)):
            sparkle(svg, x, y, s, C["gold_l"])
        svg.add(paint(ellipse(56, g, 22, 6), fill=C["orange_d"], opacity=0.5))
    return svg


def thunder_ball(sw=SW):
    svg = Svg(52, 52)
    c = 26
    glow(svg, circle(c, c, 20), C["gold_l"], 4, 0.7)
    svg.body_shape(circle(c, c, 14), cols=(C["gold"], C["gold_l"], C["white"]), shade=(2, 3),
                   highlight=circle(c - 4, c - 4, 4), width=sw)
    for seed, a in ((51, -60), (52, 60), (53, 180)):
        r = math.radians(a)
        pts = bolt_points(seed, c + math.cos(r) * 10, c + math.sin(r) * 10, c + math.cos(r) * 24, c + math.sin(r) * 24, 3, 3)
        svg.add(paint(path("M" + " L".join("%.1f %.1f" % p for p in pts)), stroke=C["white"], width=2.6))
    svg.add(paint(path("M%s %s l-5 8 h6 l-5 9" % (c + 2, c - 9)), stroke=C["orange_d"], width=3))
    return svg


SPRITES = {
    "scepter_orb": scepter_orb, "sacred_slash": sacred_slash, "sacred_wave": sacred_wave,
    "fireball": fireball, "meteor": meteor, "boomerang": boomerang, "dagger": dagger, "recoiler": recoiler,
    "trap": trap, "spike": spike, "ice_shard": ice_shard, "silver_stake": silver_stake, "mace_ball": mace_ball,
    "rolling_stone": rolling_stone, "shooting_star": shooting_star, "void_star": void_star,
    "guardian_field": guardian_field, "time_field": time_field, "lunar_ray": lunar_ray, "solar_ray": solar_ray,
    "solar_beam": solar_beam, "thunder_ball": thunder_ball,
}
ANIMS = {"explosion": (explosion, 4), "rune": (rune, 2), "lightning": (lightning, 3)}


def build():
    for name, fn in SPRITES.items():
        fn().save(out("projectiles", name))
    for name, (fn, n) in ANIMS.items():
        for i in range(n):
            fn(i).save(out("projectiles", "%s_%d" % (name, i)))
    write_meta("projectiles", {"pivot": [0.5, 0.5], "sprites": {
        "sacred_slash": {"pivot": [0.25, 0.5]},
        "lightning_*": {"pivot": [0.5, round(14 / 330, 3)]},
        "solar_beam": {"pivot": [0.5, 0.02]},
    }})


if __name__ == "__main__":
    build()
