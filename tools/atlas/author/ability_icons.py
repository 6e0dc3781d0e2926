"""Ability icons for the launched, strike/mine, bouncing/orbiting and field/ray abilities (128 x 128, family
abilities/, ui page; the weapons, stat and endgame icons are drawn in ui.py). Names are the ability type in
lower snake case: FlyingDagger -> abilities/flying_dagger.

Where an ability has a sprite in the field the icon shows that sprite large (embedded with its outline
width scaled so it comes out at the icons' 4 px), so a card and the field tell the same story.
"""
import math

from svgkit import C, OUTLINE, Svg, circle, ellipse, out, paint, path, poly, rect, tones
import projectiles as pj
from ui import embed, glyph

UI_STROKE = 4


def put(svg, fn, x, y, scale, rot=0, cx=None, cy=None):
    """Embeds sprite fn() with its top-left at (x, y), scaled, rotated by rot degrees about the sprite's centre."""
    src = fn(sw=UI_STROKE / scale)
    cx = src.w / 2 if cx is None else cx
    cy = src.h / 2 if cy is None else cy
    embed(svg, src, "translate(%s %s) scale(%s) rotate(%s %s %s)" % (x, y, scale, rot, cx, cy))


def centred(svg, fn, mx, my, scale, rot=0):
    src = fn(sw=UI_STROKE / scale)
    embed(svg, src, "translate(%s %s) scale(%s) rotate(%s) translate(%s %s)" % (mx, my, scale, rot, -src.w / 2, -src.h / 2))


def speed_lines(svg, pts, width=7, colour=None):
    for (x0, y0, x1, y1) in pts:
        glyph(svg, "M%s %s L%s %s" % (x0, y0, x1, y1), width, colour or C["gold_l"])


def ab_fireball():
    svg = Svg(128, 128)
    centred(svg, pj.fireball, 62, 66, 1.55, -35)
    return svg


def ab_meteor():
    svg = Svg(128, 128)
    centred(svg, pj.meteor, 62, 60, 1.08, 38)
    svg.add(paint(ellipse(96, 114, 22, 6), fill=C["orange_d"], opacity=0.7))
    return svg


def ab_boomerang():
    svg = Svg(128, 128)
    glyph(svg, "M84 10 A58 58 0 0 1 118 44", 6, C["gold_l"])
    glyph(svg, "M44 118 A58 58 0 0 1 10 84", 6, C["gold_l"])
    centred(svg, pj.boomerang, 64, 66, 1.3, -20)
    return svg


def ab_flying_dagger():
    svg = Svg(128, 128)
    speed_lines(svg, [(14, 70, 36, 48), (30, 94, 50, 74), (10, 108, 24, 94)])
    centred(svg, pj.dagger, 68, 60, 1.7, -45)
    return svg


def ab_twin_dagger():
    svg = Svg(128, 128)
    centred(svg, pj.dagger, 64, 64, 1.55, -45)
    centred(svg, pj.dagger, 64, 64, 1.55, -135)
    return svg


def ab_recoiler():
    svg = Svg(128, 128)
    glyph(svg, "M64 64 m-6 0 a10 10 0 0 1 20 -4 a22 22 0 0 1 -30 22 a36 36 0 0 1 -2 -52", 6, C["gold_l"])
    glyph(svg, "M64 64 m6 0 a10 10 0 0 1 -20 4 a22 22 0 0 1 30 -22 a36 36 0 0 1 2 52", 6, C["gold_l"])
    centred(svg, pj.recoiler, 40, 34, 0.9, 20)
    centred(svg, pj.recoiler, 90, 96, 0.9, -10)
    return svg


def bolt_glyph(svg, cx, cy, s, hue="gold", width=UI_STROKE):
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        cx + 4 * s, cy - 22 * s, cx - 12 * s, cy + 3 * s, cx - 1 * s, cy + 3 * s, cx - 6 * s, cy + 22 * s,
        cx + 12 * s, cy - 4 * s, cx + 1 * s, cy - 4 * s, cx + 8 * s, cy - 22 * s)
    svg.body_shape(path(d), cols=(C["gold"], C["gold_l"], C["white"]) if hue == "gold" else tones(hue), shade=(2, 2),
                   width=width)


def ab_lightning_amulet():
    svg = Svg(128, 128)
    glyph(svg, "M26 14 Q64 70 102 14", 6, C["gold_l"])
    svg.body_shape(path("M64 38 L74 50 H54 Z"), hue="gold", shade=(2, 2), width=UI_STROKE)
    svg.body_shape(circle(64, 82, 36), hue="gold", shade=(5, 5), highlight=ellipse(44, 64, 8, 5, rot=-40),
                   width=UI_STROKE)
    svg.body_shape(circle(64, 82, 25), cols=(OUTLINE, C["ink"], C["shade_l"]), shade=(3, 3), width=3)
    bolt_glyph(svg, 64, 82, 1.0)
    return svg


def ab_thunder_ring():
    svg = Svg(128, 128)
    ring = path("M8 84 A56 26 0 1 0 120 84 A56 26 0 1 0 8 84 Z M24 84 A40 15 0 1 1 104 84 A40 15 0 1 1 24 84 Z")
    svg.add(paint(ring, fill=C["gold"], extra='fill-rule="evenodd"'))
    svg.add(paint(path("M8 84 A56 26 0 0 0 120 84 L104 84 A40 15 0 0 1 24 84 Z"), fill=C["gold_d"]))
    svg.add(paint(path("M20 70 A56 26 0 0 1 60 58"), stroke=C["gold_l"], width=4))
    svg.add(paint(ring, stroke=OUTLINE, width=UI_STROKE, extra='fill-rule="evenodd"'))
    for d in ("M30 66 l8 -10 l-6 -2 l8 -12", "M98 66 l-8 -10 l6 -2 l-8 -12"):
        glyph(svg, d, 4, C["white"])
    centred(svg, pj.thunder_ball, 64, 40, 1.3)
    return svg


def ab_magic_rune():
    svg = Svg(128, 128)
    centred(svg, lambda sw: pj.rune(1, sw), 64, 70, 1.18)
    for x, y, s in ((22, 22, 7), (104, 28, 6), (98, 112, 5)):
        pj.sparkle(svg, x, y, s, C["gold_l"])
    return svg


def ab_spiky_trap():
    svg = Svg(128, 128)
    centred(svg, pj.trap, 60, 74, 1.3)
    centred(svg, pj.spike, 104, 26, 1.2, -50)
    return svg


def ab_ice_shard():
    svg = Svg(128, 128)
    centred(svg, pj.ice_shard, 70, 40, 1.5, -25)
    centred(svg, pj.ice_shard, 56, 90, 1.5, 20)
    centred(svg, pj.ice_shard, 30, 58, 1.0, -80)
    return svg


def ab_silver_stakes():
    svg = Svg(128, 128)
    for rot, dx in ((-75, -24), (-90, 0), (-105, 24)):
        r = math.radians(rot)
        centred(svg, pj.silver_stake, 64 + dx + math.cos(r) * 8, 66 + math.sin(r) * 8, 1.45, rot)
    return svg


def ab_mace_ball():
    svg = Svg(128, 128)
    svg.body_shape(rect(8, 84, 18, 40, 5).replace("/>", ' transform="rotate(-35 17 104)"/>'), hue="brown",
                   shade=(3, 0), width=UI_STROKE)
    for k in range(5):
        x, y = 26 + k * 9, 86 - k * 8
        svg.add(paint(ellipse(x, y, 6, 4, rot=-40), stroke=OUTLINE, width=8))
        svg.add(paint(ellipse(x, y, 6, 4, rot=-40), stroke=C["grey_l"], width=3.5))
    centred(svg, pj.mace_ball, 82, 46, 1.15)
    return svg


def ab_rolling_stone():
    svg = Svg(128, 128)
    speed_lines(svg, [(8, 48, 26, 48), (4, 72, 22, 72), (10, 96, 28, 96)], 7, C["white"])
    centred(svg, pj.rolling_stone, 74, 68, 1.22)
    svg.add(paint(ellipse(74, 118, 34, 5), fill=OUTLINE, opacity=0.35))
    return svg


def ab_shooting_star():
    svg = Svg(128, 128)
    for (x0, y0, x1, y1, w) in ((14, 114, 58, 70, 9), (34, 120, 66, 88, 6), (6, 92, 44, 58, 6)):
        glyph(svg, "M%s %s L%s %s" % (x0, y0, x1, y1), w, C["gold_l"])
    centred(svg, pj.shooting_star, 80, 48, 1.7)
    return svg


def ab_void_star():
    svg = Svg(128, 128)
    svg.add(paint(ellipse(64, 70, 56, 22, rot=-20), stroke=OUTLINE, width=8))
    svg.add(paint(ellipse(64, 70, 56, 22, rot=-20), stroke=C["gold_l"], width=3.5, extra='stroke-dasharray="12 8"'))
    centred(svg, pj.void_star, 62, 62, 1.9)
    return svg


def almond(cx, cy, w, h):
    return path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (cx - w, cy, cx, cy - h * 2, cx + w, cy, cx, cy + h * 2, cx - w, cy))


def ab_guardian_eye():
    svg = Svg(128, 128)
    fid = pj.soft(svg, 5)
    svg.add(paint(circle(64, 64, 52), fill=C["gold_l"], opacity=0.5, extra='filter="url(#%s)"' % fid))
    for k in range(12):
        a = math.radians(k * 30)
        l, r = 48, 60 if k % 2 == 0 else 54
        glyph(svg, "M%.1f %.1f L%.1f %.1f" % (64 + math.cos(a) * l, 64 + math.sin(a) * l, 64 + math.cos(a) * r,
                                            64 + math.sin(a) * r), 5, C["gold_l"])
    svg.body_shape(circle(64, 64, 42), hue="gold", shade=(4, 4), highlight=ellipse(44, 44, 8, 5, rot=-40), width=UI_STROKE)
    svg.body_shape(almond(64, 64, 32, 15), cols=(C["grey_l"], C["white"], None), shade=(0, 3), width=UI_STROKE)
    svg.add(paint(circle(64, 64, 13), fill=C["orange"]))
    svg.add(paint(circle(64, 64, 13), stroke=C["orange_d"], width=3))
    svg.add(paint(circle(64, 64, 6), fill=OUTLINE))
    svg.add(paint(circle(59, 59, 3.5), fill=C["white"]))
    return svg


def ab_time_gazer():
    svg = Svg(128, 128)
    svg.body_shape(circle(64, 64, 54), cols=(C["blue_d"], C["blue"], C["blue_l"]), shade=(4, 4), width=UI_STROKE)
    svg.add(paint(circle(64, 64, 45), fill=C["ink"]))
    for k in range(12):
        a = math.radians(k * 30)
        svg.add(paint(path("M%.1f %.1f L%.1f %.1f" % (64 + math.cos(a) * 38, 64 + math.sin(a) * 38, 64 + math.cos(a) * 44,
                                                    64 + math.sin(a) * 44)), stroke=C["white"], width=4 if k % 3 == 0 else 2.5))
    svg.body_shape(almond(64, 64, 30, 14), cols=(C["grey_l"], C["white"], None), shade=(0, 3), width=UI_STROKE)
    svg.add(paint(circle(64, 64, 13), fill=C["blue_l"]))
    svg.add(paint(circle(64, 64, 13), stroke=C["blue_d"], width=3))
    svg.add(paint(path("M64 64 V54 M64 64 L71 69"), stroke=OUTLINE, width=3.5))
    svg.add(paint(circle(58, 58, 2.5), fill=C["white"]))
    svg.flat(rect(54, 2, 20, 10, 4), C["gold"], width=UI_STROKE)
    return svg


def ab_lunar_projector():
    svg = Svg(128, 128)
    moon = path("M78 14 A50 50 0 1 0 116 84 A40 40 0 1 1 78 14 Z")
    svg.body_shape(moon, cols=(C["gold"], C["gold_l"], C["white"]), shade=(4, 4),
                   highlight=ellipse(30, 60, 6, 16, rot=15), width=UI_STROKE)
    glyph(svg, "M84 48 A26 26 0 1 1 70 96", 5, C["white"])
    centred(svg, pj.lunar_ray, 92, 36, 0.85)
    centred(svg, pj.lunar_ray, 102, 100, 0.6)
    return svg


def ab_solar_magnifier():
    svg = Svg(128, 128)
    fid = pj.soft(svg, 3)
    svg.add(paint(path("M50 44 L108 104 L98 112 Z"), fill=C["gold_l"], opacity=0.85, extra='filter="url(#%s)"' % fid))
    centred(svg, pj.solar_ray, 104, 108, 0.5)
    glyph(svg, "M30 72 L12 108", 14, C["brown"])
    cx, cy, ro, ri = 56, 46, 38, 28
    svg.add(paint(circle(cx, cy, ri + 1), fill=C["blue_l"], opacity=0.55))
    svg.add(paint(ellipse(cx - 10, cy - 12, 10, 5, rot=-40), fill=C["white"], opacity=0.9))
    lens = path("M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z" % (
        cx + ro, cy, ro, ro, cx - ro, cy, ro, ro, cx + ro, cy, cx + ri, cy, ri, ri, cx - ri, cy, ri, ri, cx + ri, cy))
    svg.body_shape(lens, hue="gold", shade=(3, 3), highlight=ellipse(cx - 26, cy - 20, 5, 3, rot=-45), width=UI_STROKE)
    for k in range(8):
        a = math.radians(k * 45)
        glyph(svg, "M%.1f %.1f L%.1f %.1f" % (cx + math.cos(a) * 8, cy + math.sin(a) * 8, cx + math.cos(a) * 15,
                                            cy + math.sin(a) * 15), 3.5, C["gold"])
    svg.flat(circle(cx, cy, 7), C["gold_l"], width=3)
    return svg


ICONS = {
    "fireball": ab_fireball, "meteor": ab_meteor, "boomerang": ab_boomerang, "flying_dagger": ab_flying_dagger,
    "twin_dagger": ab_twin_dagger, "recoiler": ab_recoiler, "lightning_amulet": ab_lightning_amulet,
    "thunder_ring": ab_thunder_ring, "magic_rune": ab_magic_rune, "spiky_trap": ab_spiky_trap,
    "ice_shard": ab_ice_shard, "silver_stakes": ab_silver_stakes, "mace_ball": ab_mace_ball,
    "rolling_stone": ab_rolling_stone, "shooting_star": ab_shooting_star, "void_star": ab_void_star,
    "guardian_eye": ab_guardian_eye, "time_gazer": ab_time_gazer, "lunar_projector": ab_lunar_projector,
    "solar_magnifier": ab_solar_magnifier,
}


def build():
    for name, fn in ICONS.items():
        fn().save(out("abilities", name))


if __name__ == "__main__":
    build()
