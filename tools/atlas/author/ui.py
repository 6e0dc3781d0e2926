"""UI art (the "ui" page). Reference resolution 1080 x 1920; text is drawn by the engine, never here.

ui/panel, ui/panel_inner         rounded panel frames, 4 px outline, dark translucent; 9-sliced
ui/button_<colour>               green, gold, red, blue, grey; 144 x 144, 9-sliced (the bottom lip is thicker)
ui/bar_xp_back/fill, ui/bar_boss_back/fill, ui/bar_load_back/fill   9-sliced bars
ui/joystick_base, ui/joystick_handle
ui/card                          ability card frame (9-sliced); ui/card_icon_back, ui/badge (white, tint them)
ui/shine                         diagonal white streak swept over a card
ui/check, ui/dot                 sign-in mark and page dot
icons/<name>                     128 x 128 icons, white glyphs with a dark outline where they sit on buttons
abilities/<ability>              128 x 128 ability icons (weapons, stat and endgame; the others: ability_icons.py)
stages/<theme>                   256 x 160 stage thumbnails
"""
import math
import re

from svgkit import (C, OUTLINE, Svg, circle, ellipse, out, paint, path, poly, rect, tones, translate, write_meta)
import characters
import enemies
import field
import fx

UI_STROKE = 4


def embed(dst, src, transform):
    """Draws another Svg's content into dst under a transform, renaming its ids so they cannot clash."""
    prefix = dst.uid("e")
    body = "".join(src.body)
    defs = "".join(src.defs)
    ren = lambda t: re.sub(r'(id="|url\(#)([a-z]\d+)', lambda m: m.group(1) + prefix + m.group(2), t)
    dst.defs.append(ren(defs))
    dst.add('<g transform="%s">%s</g>' % (transform, ren(body)))


# ---- panels, buttons, bars

def panel(fill, rim, opacity):
    svg = Svg(128, 128)
    svg.add(paint(rect(2, 2, 124, 124, 28), fill=fill, opacity=opacity))
    svg.add(paint(rect(7, 7, 114, 114, 23), stroke=rim, width=2.5, opacity=0.8))
    svg.add(paint(rect(2, 2, 124, 124, 28), stroke=OUTLINE, width=UI_STROKE))
    return svg


def button(hue):
    d, b, l = tones(hue) if hue != "grey" else (C["grey_d"], C["grey"], C["grey_l"])
    svg = Svg(144, 144)
    svg.add(paint(rect(2, 2, 140, 140, 32), fill=d))
    svg.add(paint(rect(2, 2, 140, 126, 32), fill=b))
    svg.add(paint(rect(18, 10, 108, 12, 6), fill=l, opacity=0.9))
    svg.add(paint(rect(2, 2, 140, 140, 32), stroke=OUTLINE, width=UI_STROKE))
    return svg


def bar_back(h):
    svg = Svg(96, h)
    svg.add(paint(rect(2, 2, 92, h - 4, (h - 4) / 2), fill=C["ink"], opacity=0.9))
    svg.add(paint(rect(2, 2, 92, h - 4, (h - 4) / 2), stroke=OUTLINE, width=UI_STROKE))
    return svg


def bar_fill(h, hue):
    d, b, l = tones(hue)
    svg = Svg(96, h)
    inner = h - 12
    svg.add(paint(rect(6, 6, 84, inner, inner / 2), fill=b))
    svg.add(paint(rect(6, 6 + inner * 0.62, 84, inner * 0.38, inner * 0.19), fill=d))
    svg.add(paint(rect(12, 8, 72, max(2, inner * 0.2), 1.5), fill=l))
    return svg


def joystick_base():
    svg = Svg(256, 256)
    svg.add(paint(circle(128, 128, 122), fill=C["ink"], opacity=0.45))
    svg.add(paint(circle(128, 128, 122), stroke=OUTLINE, width=UI_STROKE))
    svg.add(paint(circle(128, 128, 114), stroke=C["white"], width=3, opacity=0.35))
    for k in range(4):
        a = k * math.pi / 2
        cx, cy = 128 + math.cos(a) * 94, 128 + math.sin(a) * 94
        pts = [(cx + math.cos(a) * 10, cy + math.sin(a) * 10),
               (cx + math.cos(a + 2.2) * 12, cy + math.sin(a + 2.2) * 12),
               (cx + math.cos(a - 2.2) * 12, cy + math.sin(a - 2.2) * 12)]
        svg.add(paint(poly(pts), fill=C["white"], opacity=0.55))
    return svg


def joystick_handle():
    svg = Svg(128, 128)
    svg.body_shape(circle(64, 64, 58), cols=(C["grey"], C["grey_l"], C["white"]), shade=(0, 8),
                   highlight=ellipse(46, 40, 16, 9, rot=-30), width=UI_STROKE)
    return svg


def card():
    svg = Svg(240, 320)
    svg.add(paint(rect(2, 2, 236, 316, 30), fill=C["ink"], opacity=0.95))
    svg.add(paint(rect(12, 12, 216, 132, 22), fill=C["grey_d"], opacity=0.7))
    svg.add(paint(rect(8, 8, 224, 304, 25), stroke=C["gold"], width=3, opacity=0.9))
    svg.add(paint(rect(2, 2, 236, 316, 30), stroke=OUTLINE, width=UI_STROKE))
    return svg


def card_icon_back():
    svg = Svg(160, 160)
    svg.add(paint(circle(80, 80, 76), fill=C["white"]))
    svg.add(paint(circle(80, 80, 76), stroke=OUTLINE, width=UI_STROKE))
    svg.add(paint(circle(80, 80, 66), stroke=OUTLINE, width=2, opacity=0.25))
    return svg


def badge():
    svg = Svg(96, 48)
    svg.add(paint(rect(2, 2, 92, 44, 22), fill=C["white"]))
    svg.add(paint(rect(2, 2, 92, 44, 22), stroke=OUTLINE, width=UI_STROKE))
    return svg


def shine():
    svg = Svg(96, 256)
    svg.add(paint(poly([(40, 0), (96, 0), (56, 256), (0, 256)]), fill=C["white"], opacity=0.35))
    svg.add(paint(poly([(62, 0), (80, 0), (40, 256), (22, 256)]), fill=C["white"], opacity=0.5))
    return svg


def check():
    svg = Svg(96, 96)
    svg.body_shape(circle(48, 48, 42), hue="green", shade=(0, 5), highlight=ellipse(34, 26, 10, 5), width=UI_STROKE)
    glyph(svg, "M28 50 L42 64 L70 32")
    return svg


def dot():
    svg = Svg(32, 32)
    svg.add(paint(circle(16, 16, 12), fill=C["white"]))
    svg.add(paint(circle(16, 16, 12), stroke=OUTLINE, width=UI_STROKE))
    return svg


# ---- icons (128 x 128)

def glyph(svg, d, width=16, colour=None):
    """A thick white stroke with a dark outline (arrows, crosses, ticks)."""
    svg.add(paint(path(d), stroke=OUTLINE, width=width + 2 * UI_STROKE))
    svg.add(paint(path(d), stroke=colour or C["white"], width=width))


def white_shape(svg, shape):
    svg.body_shape(shape, cols=(C["grey_l"], C["white"], None), shade=(0, 5), width=UI_STROKE)


def slash_off(svg):
    glyph(svg, "M22 22 L106 106", 12, C["red"])


def icon_pause():
    svg = Svg(128, 128)
    white_shape(svg, rect(32, 24, 24, 80, 8))
    white_shape(svg, rect(72, 24, 24, 80, 8))
    return svg


def icon_play():
    svg = Svg(128, 128)
    white_shape(svg, path("M40 24 Q36 22 36 30 V98 Q36 106 42 102 L102 68 Q108 64 102 60 Z"))
    return svg


def icon_close():
    svg = Svg(128, 128)
    d = "M32 32 L96 96 M96 32 L32 96"
    svg.add(paint(path(d), stroke=OUTLINE, width=30))
    svg.add(paint(path(d), stroke=C["white"], width=22))
    return svg


def icon_home():
    svg = Svg(128, 128)
    white_shape(svg, path("M64 14 L114 58 H100 V108 H28 V58 H14 Z"))
    svg.flat(rect(52, 70, 24, 38, 5), C["brown"], width=UI_STROKE)
    return svg


def icon_restart():
    svg = Svg(128, 128)
    d = "M100 64 A36 36 0 1 1 86 35"
    glyph(svg, d, 16)
    svg.flat(poly([(70, 18), (106, 28), (86, 54)]), C["white"], width=UI_STROKE)
    return svg


def gear(cx, cy, r_out, r_in, teeth):
    pts = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = r_out if k % 4 in (1, 2) else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def icon_settings():
    svg = Svg(128, 128)
    pts = gear(64, 64, 56, 44, 8)
    d = "M" + " L".join("%.1f %.1f" % p for p in pts) + " Z M82 64 A18 18 0 1 0 46 64 A18 18 0 1 0 82 64 Z"
    svg.add(paint(path(d), fill=C["white"], extra='fill-rule="evenodd"'))
    svg.add(paint(path(d), stroke=OUTLINE, width=UI_STROKE))
    return svg


def speaker(svg):
    white_shape(svg, path("M16 48 H36 L64 22 V106 L36 80 H16 Z"))


def icon_sound(on):
    svg = Svg(128, 128)
    speaker(svg)
    if on:
        glyph(svg, "M80 48 Q90 64 80 80", 9)
        glyph(svg, "M94 34 Q114 64 94 94", 9)
    else:
        glyph(svg, "M80 48 L110 78 M110 48 L80 78", 10, C["red"])
    return svg


def icon_music(on):
    svg = Svg(128, 128)
    white_shape(svg, path("M44 30 L104 16 V84 H92 V40 L56 48 V96 H44 Z"))
    svg.body_shape(ellipse(36, 96, 16, 12, rot=-20), cols=(C["grey_l"], C["white"], None), shade=(0, 4), width=UI_STROKE)
    svg.body_shape(ellipse(86, 84, 16, 12, rot=-20), cols=(C["grey_l"], C["white"], None), shade=(0, 4), width=UI_STROKE)
    if not on:
        slash_off(svg)
    return svg


def icon_vibration(on):
    svg = Svg(128, 128)
    white_shape(svg, rect(40, 16, 48, 96, 10))
    svg.add(paint(rect(48, 26, 32, 66, 4), fill=C["blue_l"]))
    svg.add(paint(circle(64, 101, 4), fill=OUTLINE))
    for s in (-1, 1):
        x = 64 + s * 36
        glyph(svg, "M%s 40 l%s 8 l%s 8 l%s 8 l%s 8 l%s 8" % (x, s * 8, -s * 8, s * 8, -s * 8, s * 8), 6)
    if not on:
        slash_off(svg)
    return svg


def big(svg, src, scale, dx, dy):
    embed(svg, src, "translate(%s %s) scale(%s)" % (dx, dy, scale))
    return svg


def icon_coin():
    return big(Svg(128, 128), fx.coin(), 3.2, 6.4, 6.4)


def icon_stamina():
    svg = Svg(128, 128)
    svg.body_shape(poly([(74, 8), (24, 72), (58, 72), (46, 120), (104, 50), (68, 50), (84, 8)]), hue="green",
                   shade=(5, 5), highlight=poly([(70, 16), (34, 66), (48, 66)]), width=UI_STROKE)
    return svg


def icon_xp():
    svg = big(Svg(128, 128), fx.gem(46, 56, "blue"), 2.0, 18, 8)
    for x, y, s in ((22, 30, 9), (104, 86, 7), (98, 22, 6)):
        svg.add(paint(path("M%s %s l%s %s l%s %s l%s %s l%s %s Z" % (x, y - s, s * 0.3, s * 0.7, s * 0.7, s * 0.3, -s * 0.7,
                                                                  s * 0.3, -s * 0.3, s * 0.7)), fill=C["white"]))
        svg.add(paint(path("M%s %s l%s %s l%s %s l%s %s Z" % (x, y + s, -s * 0.3, -s * 0.7, -s * 0.7, -s * 0.3, s * 0.7,
                                                          -s * 0.3)), fill=C["white"]))
    return svg


def icon_lock():
    svg = Svg(128, 128)
    glyph(svg, "M40 60 V42 A24 24 0 0 1 88 42 V60", 12, C["grey_l"])
    svg.body_shape(rect(24, 56, 80, 62, 12), hue="gold", shade=(0, 6), highlight=rect(32, 62, 8, 24), width=UI_STROKE)
    svg.flat(path("M58 80 A8 8 0 1 1 70 80 L72 100 H56 Z"), OUTLINE, width=1)
    return svg


def icon_video():
    svg = Svg(128, 128)
    svg.body_shape(rect(10, 26, 108, 76, 14), cols=(C["grey_l"], C["white"], None), shade=(0, 6), width=UI_STROKE)
    svg.add(paint(rect(18, 34, 92, 58, 8), fill=C["ink"]))
    svg.flat(path("M54 46 V82 L84 64 Z"), C["red"], width=UI_STROKE)
    return svg


def icon_shop():
    svg = Svg(128, 128)
    glyph(svg, "M46 44 V34 A18 18 0 0 1 82 34 V44", 8, C["gold_l"])
    svg.body_shape(path("M22 44 H106 L112 116 H16 Z"), hue="orange", shade=(6, 6),
                   highlight=rect(28, 52, 8, 40), width=UI_STROKE)
    svg.flat(circle(46, 58, 5), OUTLINE, width=1)
    svg.flat(circle(82, 58, 5), OUTLINE, width=1)
    return svg


def icon_upgrades():
    svg = Svg(128, 128)
    svg.body_shape(path("M64 8 L112 60 H84 V118 H44 V60 H16 Z"), hue="green", shade=(6, 6),
                   highlight=poly([(64, 20), (34, 52), (44, 52)]), width=UI_STROKE)
    return svg


def icon_calendar():
    svg = Svg(128, 128)
    svg.body_shape(rect(14, 22, 100, 94, 14), cols=(C["grey_l"], C["white"], None), shade=(0, 6), width=UI_STROKE)
    svg.add(paint(path("M14 36 A14 14 0 0 1 28 22 H100 A14 14 0 0 1 114 36 V48 H14 Z"), fill=C["red"]))
    svg.add(paint(rect(14, 22, 100, 94, 14), stroke=OUTLINE, width=UI_STROKE))
    for x in (40, 88):
        svg.flat(rect(x - 5, 10, 10, 24, 5), C["grey_l"], width=UI_STROKE)
    for r in range(3):
        for c in range(4):
            svg.add(paint(rect(28 + c * 20, 58 + r * 18, 12, 10, 2), fill=C["grey"] if (r, c) != (1, 2) else C["red"]))
    return svg


def icon_wheel():
    svg = Svg(128, 128)
    cx, cy, r = 64, 68, 52
    cols = [C["red"], C["gold"], C["blue"], C["green"]] * 2
    for k in range(8):
        a0, a1 = math.radians(k * 45 - 90), math.radians(k * 45 - 45)
        svg.add(paint(path("M%s %s L%.1f %.1f A%s %s 0 0 1 %.1f %.1f Z" % (cx, cy, cx + r * math.cos(a0), cy + r * math.sin(a0),
                                                                          r, r, cx + r * math.cos(a1), cy + r * math.sin(a1))),
                      fill=cols[k]))
    svg.add(paint(circle(cx, cy, r), stroke=OUTLINE, width=6))
    svg.flat(circle(cx, cy, 10), C["white"], width=UI_STROKE)
    svg.flat(poly([(52, 6), (76, 6), (64, 26)]), C["white"], width=UI_STROKE)
    return svg


def icon_gift():
    svg = Svg(128, 128)
    for s in (-1, 1):
        svg.body_shape(ellipse(64 + s * 20, 26, 20, 12, rot=s * 20), hue="gold", shade=(0, 3), width=UI_STROKE)
    svg.body_shape(rect(18, 56, 92, 62, 8), hue="red", shade=(6, 6), width=UI_STROKE)
    svg.body_shape(rect(12, 36, 104, 26, 8), hue="red", shade=(0, 5), highlight=rect(20, 40, 30, 5), width=UI_STROKE)
    svg.body_shape(rect(54, 36, 20, 82), hue="gold", shade=(4, 0), width=UI_STROKE)
    return svg


ICONS = {
    "coin": icon_coin, "stamina": icon_stamina, "xp": icon_xp, "lock": icon_lock, "pause": icon_pause,
    "settings": icon_settings, "sound_on": lambda: icon_sound(True), "sound_off": lambda: icon_sound(False),
    "music_on": lambda: icon_music(True), "music_off": lambda: icon_music(False),
    "vibration_on": lambda: icon_vibration(True), "vibration_off": lambda: icon_vibration(False),
    "home": icon_home, "restart": icon_restart, "play": icon_play, "close": icon_close, "video": icon_video,
    "shop": icon_shop, "upgrades": icon_upgrades, "calendar": icon_calendar, "wheel": icon_wheel, "gift": icon_gift,
}


# ---- ability icons (128 x 128, objects on a transparent ground; the card puts a plate behind them)

def ab_wooden_wand():
    svg = Svg(128, 128)
    svg.add('<g transform="rotate(40 64 64)">')
    svg.body_shape(rect(58, 40, 12, 82, 5), hue="brown", shade=(4, 0), highlight=rect(60, 46, 3, 60), width=UI_STROKE)
    svg.body_shape(rect(54, 92, 20, 10, 3), hue="gold", shade=(0, 3), width=3)
    svg.add("</g>")
    svg.body_shape(circle(40, 42, 20), hue="green", shade=(4, 4), highlight=circle(34, 36, 6), width=UI_STROKE)
    for x, y in ((16, 20), (64, 18), (18, 70)):
        svg.add(paint(circle(x, y, 4), fill=C["gold_l"]))
    return svg


def sword(svg, blade, hilt, glow=False):
    svg.add('<g transform="rotate(45 64 64)">')
    if glow:
        fid = fx.soft(svg, 6)
        svg.add(paint(rect(50, 2, 28, 96, 12), fill=C["gold_l"], opacity=0.8, extra='filter="url(#%s)"' % fid))
    svg.body_shape(path("M56 88 V18 L64 4 L72 18 V88 Z"), cols=blade, shade=(5, 0), highlight=rect(58, 20, 3, 60),
                   width=UI_STROKE)
    svg.body_shape(rect(40, 86, 48, 12, 5), cols=hilt, shade=(0, 3), width=UI_STROKE)
    svg.body_shape(rect(58, 96, 12, 22, 3), hue="brown", shade=(3, 0), width=UI_STROKE)
    svg.body_shape(circle(64, 122, 6), cols=hilt, shade=(1, 1), width=3)
    svg.add("</g>")
    return svg


def ab_steel_sword():
    return sword(Svg(128, 128), (C["grey"], C["grey_l"], C["white"]), tones("gold"))


def ab_sacred_blade():
    return sword(Svg(128, 128), (C["gold_l"], C["white"], C["white"]), tones("gold"), glow=True)


def ab_ancient_scepter():
    svg = Svg(128, 128)
    svg.add('<g transform="rotate(35 64 64)">')
    svg.body_shape(rect(58, 44, 12, 80, 5), hue="gold", shade=(4, 0), highlight=rect(60, 50, 3, 60), width=UI_STROKE)
    svg.body_shape(path("M44 44 Q44 28 64 26 Q84 28 84 44 Z"), hue="gold", shade=(0, 4), width=UI_STROKE)
    svg.body_shape(circle(64, 22, 16), hue="violet", shade=(4, 4), highlight=circle(58, 16, 5), width=UI_STROKE)
    svg.add("</g>")
    return svg


def heart(svg, cx, cy, s, hue):
    d = ("M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z"
         .format(cx, cy + 40 * s, cx - 56 * s, cy - 4 * s, cx - 20 * s, cy - 44 * s, cy - 18 * s, cx + 20 * s, cx + 56 * s))
    svg.body_shape(path(d), hue=hue, shade=(5, 5), highlight=ellipse(cx - 24 * s, cy - 16 * s, 8 * s, 5 * s, rot=-30),
                   width=UI_STROKE)


def ab_max_hp():
    svg = Svg(128, 128)
    heart(svg, 64, 64, 1.1, "red")
    return svg


def ab_restore_hp():
    svg = Svg(128, 128)
    heart(svg, 58, 62, 1.0, "red")
    svg.flat(path("M86 70 h12 v14 h14 v12 h-14 v14 h-12 v-14 h-14 v-12 h14 Z"), C["green"], width=UI_STROKE)
    return svg


def ab_heal_endgame():
    svg = big(Svg(128, 128), fx.food(), 2.3, 6, 12)
    return svg


def ab_magnet():
    return big(Svg(128, 128), fx.magnet(), 2.6, 4, 4)


def ab_move_speed():
    svg = Svg(128, 128)
    for y in (44, 64, 84):
        glyph(svg, "M8 %s H36" % y, 8)
    svg.body_shape(path("M48 20 H80 V70 Q112 74 116 96 V108 H44 Z"), hue="brown", shade=(5, 5),
                   highlight=rect(54, 26, 6, 36), width=UI_STROKE)
    svg.add(paint(rect(44, 98, 72, 10, 3), fill=C["brown_d"]))
    svg.body_shape(path("M80 40 Q104 18 122 26 Q108 34 112 44 Q98 40 84 56 Z"), cols=(C["grey_l"], C["white"], None),
                   shade=(0, 3), width=3)
    return svg


def ab_damage():
    svg = Svg(128, 128)
    for rot in (45, -45):
        svg.add('<g transform="rotate(%s 64 64)">' % rot)
        svg.body_shape(path("M56 88 V18 L64 4 L72 18 V88 Z"), cols=(C["red_d"], C["red"], C["red_l"]), shade=(4, 0),
                       width=UI_STROKE)
        svg.body_shape(rect(42, 86, 44, 11, 4), hue="gold", shade=(0, 2), width=UI_STROKE)
        svg.body_shape(rect(58, 96, 12, 24, 3), hue="brown", shade=(2, 0), width=UI_STROKE)
        svg.add("</g>")
    return svg


def ab_xp():
    svg = Svg(128, 128)
    svg.body_shape(path("M16 28 Q40 18 64 30 Q88 18 112 28 V104 Q88 94 64 106 Q40 94 16 104 Z"), hue="blue",
                   shade=(0, 5), highlight=rect(22, 34, 6, 50), width=UI_STROKE)
    svg.add(paint(path("M64 30 V106"), stroke=OUTLINE, width=3))
    embed(svg, fx.gem(24, 30, "blue"), "translate(76 44) scale(1.2)")
    svg.add(paint(path("M26 50 q14 -6 28 0 M26 66 q14 -6 28 0 M26 82 q14 -6 28 0"), stroke=C["blue_l"], width=3))
    return svg


def ab_cooldown():
    svg = Svg(128, 128)
    svg.body_shape(path("M34 16 H94 Q94 50 70 64 Q94 78 94 112 H34 Q34 78 58 64 Q34 50 34 16 Z"),
                   cols=(C["blue_d"], C["blue_l"], C["white"]), shade=(4, 0), width=UI_STROKE)
    svg.add(paint(path("M44 104 Q64 84 84 104 Z"), fill=C["gold"]))
    svg.add(paint(path("M50 34 H78 Q72 48 64 52 Q56 48 50 34 Z"), fill=C["gold"]))
    for y in (12, 108):
        svg.flat(rect(26, y, 76, 10, 4), C["brown"], width=UI_STROKE)
    return svg


def ab_damage_reduction():
    svg = Svg(128, 128)
    svg.body_shape(path("M64 10 L110 26 V58 Q108 96 64 118 Q20 96 18 58 V26 Z"), cols=(C["grey"], C["grey_l"], C["white"]),
                   shade=(6, 6), highlight=poly([(30, 34), (40, 30), (38, 70)]), width=UI_STROKE)
    svg.body_shape(path("M64 26 L94 36 V58 Q92 84 64 100 Q36 84 34 58 V36 Z"), hue="blue", shade=(4, 4), width=3)
    return svg


def ab_projectile_speed():
    svg = Svg(128, 128)
    for y in (40, 64, 88):
        glyph(svg, "M10 %s H%s" % (y, 44 if y == 64 else 34), 7, C["gold_l"])
    embed(svg, fx.bolt(), "translate(24 28) scale(1.4)")
    return svg


def ab_size():
    svg = Svg(128, 128)
    svg.body_shape(circle(64, 64, 22), hue="violet", shade=(4, 4), highlight=circle(58, 58, 6), width=UI_STROKE)
    for a in (45, 135, 225, 315):
        r = math.radians(a)
        x1, y1 = 64 + math.cos(r) * 34, 64 + math.sin(r) * 34
        x2, y2 = 64 + math.cos(r) * 54, 64 + math.sin(r) * 54
        glyph(svg, "M%.1f %.1f L%.1f %.1f" % (x1, y1, x2, y2), 8)
        side = [(x2 + math.cos(r + 2.5) * 18, y2 + math.sin(r + 2.5) * 18), (x2, y2),
                (x2 + math.cos(r - 2.5) * 18, y2 + math.sin(r - 2.5) * 18)]
        glyph(svg, "M%.1f %.1f L%.1f %.1f L%.1f %.1f" % (side[0] + side[1] + side[2]), 8)
    return svg


def ab_duration():
    svg = Svg(128, 128)
    svg.body_shape(circle(64, 68, 50), cols=(C["grey_l"], C["white"], None), shade=(5, 5), width=UI_STROKE)
    svg.add(paint(path("M64 68 L64 18 A50 50 0 0 1 114 68 Z"), fill=C["gold"], opacity=0.85))
    svg.add(paint(circle(64, 68, 50), stroke=OUTLINE, width=UI_STROKE))
    svg.add(paint(path("M64 68 V36 M64 68 L84 80"), stroke=OUTLINE, width=7))
    svg.flat(rect(54, 6, 20, 12, 4), C["grey"], width=UI_STROKE)
    return svg


def ab_gold():
    svg = Svg(128, 128)
    for k, (x, y) in enumerate(((14, 66), (54, 70), (34, 40), (74, 38), (54, 10))):
        embed(svg, fx.coin(), "translate(%s %s) scale(1.45)" % (x, y))
    return svg


def ab_gold_endgame():
    svg = Svg(128, 128)
    svg.body_shape(path("M40 30 Q64 42 88 30 L80 48 Q120 70 110 104 Q104 120 64 120 Q24 120 18 104 Q8 70 48 48 Z"),
                   hue="brown", shade=(6, 6), highlight=ellipse(36, 76, 6, 14, rot=20), width=UI_STROKE)
    svg.add(paint(path("M46 48 Q64 56 82 48"), stroke=C["gold"], width=6))
    embed(svg, fx.coin(), "translate(44 70) scale(1.1)")
    return svg


ABILITIES = {
    "wooden_wand": ab_wooden_wand, "steel_sword": ab_steel_sword, "ancient_scepter": ab_ancient_scepter,
    "sacred_blade": ab_sacred_blade, "magnet": ab_magnet, "move_speed": ab_move_speed, "damage": ab_damage,
    "max_hp": ab_max_hp, "xp": ab_xp, "cooldown": ab_cooldown, "restore_hp": ab_restore_hp,
    "damage_reduction": ab_damage_reduction, "projectile_speed": ab_projectile_speed, "size": ab_size,
    "duration": ab_duration, "gold": ab_gold, "heal_endgame": ab_heal_endgame, "gold_endgame": ab_gold_endgame,
}


# ---- stage thumbnails: a corner of the field with its props and a monster, under a moon

def stage_thumb(theme, ground_key, props, monster, sky):
    W, H = 256, 160
    svg = Svg(W, H)
    cid = svg.clip(rect(4, 4, W - 8, H - 8, 18))
    inner = Svg(W, H)
    inner.add(paint(rect(0, 0, W, H), fill=C[ground_key]))
    embed(inner, field.ground(ground_key, 5), "scale(0.5)")
    inner.add(paint(rect(0, 0, W, 48), fill=sky))
    inner.add(paint(circle(208, 26, 14), fill=C["white"], opacity=0.9))
    inner.add(paint(circle(214, 22, 12), fill=sky))
    embed(inner, field.wall_h(field.WALLS[theme]), "translate(0 30) scale(1 0.5)")
    for (fn, x, y, s) in props:
        embed(inner, fn(), "translate(%s %s) scale(%s)" % (x, y, s))
    embed(inner, monster, "translate(150 78) scale(0.8)")
    fid = fx.soft(inner, 18)
    inner.add(paint(ellipse(128, 110, 90, 50), fill=C["white"], opacity=0.12, extra='filter="url(#%s)"' % fid))
    svg.defs.extend(inner.defs)
    svg.add(svg.group(inner.body, clip=cid))
    svg.add(paint(rect(4, 4, W - 8, H - 8, 18), stroke=OUTLINE, width=UI_STROKE))
    return svg


STAGES = {
    "graveyard": ("grave", [(field.grave, 20, 60, 0.9), (field.cross, 90, 52, 0.8), (field.dead_bush, 190, 100, 0.7)],
                  lambda: enemies.pumpkin(0), "#141a22"),
    "forest": ("forest", [(field.stump, 20, 70, 0.9), (field.mushrooms, 96, 96, 0.8), (field.bush, 186, 56, 0.8)],
               lambda: enemies.plant(0), "#101c14"),
    "ruins": ("desert", [(field.pillar, 24, 44, 0.9), (field.rubble, 90, 104, 0.8), (field.bones, 186, 110, 0.7)],
              lambda: enemies.eyeball(0), "#1f1812"),
    "ice": ("ice", [(field.crystal, 24, 54, 0.9), (field.snow_rock, 96, 100, 0.8), (field.frozen_tree, 190, 40, 0.8)],
            lambda: enemies.jellyfish(0), "#0e1620"),
    "caldera": ("ember", [(field.obsidian_spire, 22, 44, 0.9), (field.lava_vent, 92, 104, 0.8),
                          (field.charred_tree, 188, 40, 0.75)], lambda: enemies.fire_slime(0), "#1c1012"),
    "marsh": ("marsh", [(field.reeds, 20, 56, 0.9), (field.lily_pool, 84, 106, 0.8), (field.mossy_snag, 190, 42, 0.75)],
              lambda: variant("stag_beetle"), "#0e1a16"),
    "keep": ("keep", [(field.banner, 22, 36, 0.8), (field.brazier, 96, 84, 0.75), (field.statue, 188, 40, 0.75)],
             lambda: enemies.vampire(0), "#16141c"),
    "rift": ("rift", [(field.rift_shard, 24, 36, 0.85), (field.rune_stone, 98, 84, 0.75), (field.void_bloom, 190, 64, 0.8)],
             lambda: variant("shade_vampire"), "#100c1c"),
}


def variant(name):
    """A recoloured enemy family (the shade family, the stag beetle) as a drawable Svg."""
    base, mapping = enemies.VARIANTS[name]
    svg = enemies.ENEMIES[base][0](0)
    svg.body = [enemies.recolour(b, mapping) for b in svg.body]
    svg.defs = [enemies.recolour(d, mapping) for d in svg.defs]
    return svg


def build():
    ui = {
        "panel": panel(C["ink"], C["grey_d"], 0.9),
        "panel_inner": panel(C["grey_d"], C["grey"], 0.6),
        "bar_xp_back": bar_back(32), "bar_xp_fill": bar_fill(32, "blue"),
        "bar_boss_back": bar_back(40), "bar_boss_fill": bar_fill(40, "red"),
        "bar_load_back": bar_back(32), "bar_load_fill": bar_fill(32, "gold"),
        "joystick_base": joystick_base(), "joystick_handle": joystick_handle(),
        "card": card(), "card_icon_back": card_icon_back(), "badge": badge(), "shine": shine(),
        "check": check(), "dot": dot(),
    }
    for hue in ("green", "gold", "red", "blue", "grey"):
        ui["button_" + hue] = button(hue)
    for name, svg in ui.items():
        svg.save(out("ui", name))
    write_meta("ui", {"page": "ui", "sprites": {
        "panel*": {"border": [40, 40, 40, 40]},
        "button_*": {"border": [40, 48, 40, 40]},
        "bar_*": {"border": [16, 14, 16, 14]},
        "card": {"border": [48, 48, 48, 48]},
        "badge": {"border": [22, 22, 22, 22]},
    }})
    for name, fn in ICONS.items():
        fn().save(out("icons", name))
    write_meta("icons", {"page": "ui"})
    for name, fn in ABILITIES.items():
        fn().save(out("abilities", name))
    write_meta("abilities", {"page": "ui"})
    for theme, (gk, props, monster, sky) in STAGES.items():
        stage_thumb(theme, gk, props, monster(), sky).save(out("stages", theme))
    write_meta("stages", {"page": "ui"})


if __name__ == "__main__":
    build()
