"""Shop and upgrades art (the "ui" page): python3 tools/atlas/author/shop.py (or draw.py for everything).

shop/card                  the card under one character or one upgrade: rounded, 4 px outline, a gold rim
                           along the top edge; 9-sliced like ui/panel
shop/portrait_locked       drawn over a character's portrait while it is not bought: a light veil over
                           the plate, a padlock at its bottom-right (same 128 px plate as portraits/<name>)
shop/portrait_selected     drawn around the portrait of the character in use: a gold ring with a green
                           tick badge at the bottom-right (slightly larger than the plate)
upgrades/<type>            128 x 128 icons of the permanent upgrades: armor, health, healing, damage, revive
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

from svgkit import (C, OUTLINE, Svg, circle, ellipse, out, paint, path, poly, rect, write_meta)  # noqa: E402

UI_STROKE = 4


def glyph(svg, d, width=16, colour=None):
    svg.add(paint(path(d), stroke=OUTLINE, width=width + 2 * UI_STROKE))
    svg.add(paint(path(d), stroke=colour or C["white"], width=width))


# ---- frames

def card():
    svg = Svg(128, 128)
    svg.add(paint(rect(2, 2, 124, 124, 26), fill=C["ink"], opacity=0.94))
    svg.add(paint(path("M2 34 V28 A26 26 0 0 1 28 2 H100 A26 26 0 0 1 126 28 V34 Q64 26 2 34 Z"), fill=C["gold_d"]))
    svg.add(paint(path("M12 22 A16 16 0 0 1 28 10 H100 A16 16 0 0 1 116 22"), stroke=C["gold_l"], width=3, opacity=0.8))
    svg.add(paint(rect(8, 38, 112, 82, 20), stroke=C["grey_d"], width=2.5, opacity=0.8))
    svg.add(paint(rect(2, 2, 124, 124, 26), stroke=OUTLINE, width=UI_STROKE))
    return svg


def padlock(svg, cx, cy, s):
    glyph(svg, "M%s %s V%s A%s %s 0 0 1 %s %s V%s" % (cx - 18 * s, cy, cy - 14 * s, 18 * s, 18 * s, cx + 18 * s,
                                                      cy - 14 * s, cy), 9 * s, C["grey_l"])
    svg.body_shape(rect(cx - 28 * s, cy - 4 * s, 56 * s, 44 * s, 9 * s), hue="gold", shade=(0, 5),
                   highlight=rect(cx - 22 * s, cy + 1 * s, 6 * s, 18 * s), width=UI_STROKE)
    svg.flat(path("M%s %s a6 6 0 1 1 9 0 l2 14 h-13 Z" % (cx - 4.5 * s, cy + 14 * s)), OUTLINE, width=1)


def portrait_locked():
    # The character stays readable under a light veil; the padlock sits at the bottom-right.
    svg = Svg(128, 128)
    svg.add(paint(circle(64, 64, 58), fill=C["shade_d"], opacity=0.3))
    svg.add(paint(circle(64, 64, 58), stroke=OUTLINE, width=3))
    padlock(svg, 98, 90, 0.62)
    return svg


def portrait_selected():
    svg = Svg(140, 140)
    svg.add(paint(circle(70, 70, 64), stroke=OUTLINE, width=14))
    svg.add(paint(circle(70, 70, 64), stroke=C["gold"], width=8))
    svg.add(paint(path("M24 34 A56 56 0 0 1 70 12"), stroke=C["gold_l"], width=3))
    svg.body_shape(circle(112, 112, 22), hue="green", shade=(0, 3), highlight=ellipse(104, 104, 6, 3),
                   width=UI_STROKE)
    glyph(svg, "M101 112 L109 120 L123 103", 6)
    return svg


# ---- upgrade icons

def up_armor():
    svg = Svg(128, 128)
    svg.body_shape(path("M64 8 L112 24 V58 Q110 98 64 120 Q18 98 16 58 V24 Z"), cols=(C["grey"], C["grey_l"], C["white"]),
                   shade=(6, 6), highlight=poly([(28, 32), (40, 28), (36, 70)]), width=UI_STROKE)
    svg.body_shape(path("M64 26 L96 36 V60 Q94 88 64 104 Q34 88 32 60 V36 Z"), hue="teal", shade=(4, 4), width=3)
    svg.add(paint(path("M64 36 V96 M40 58 H88"), stroke=C["teal_l"], width=4, opacity=0.8))
    return svg


def heart_path(cx, cy, s):
    return ("M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z"
            .format(cx, cy + 40 * s, cx - 56 * s, cy - 4 * s, cx - 20 * s, cy - 44 * s, cy - 18 * s, cx + 20 * s,
                    cx + 56 * s))


def up_health():
    svg = Svg(128, 128)
    svg.body_shape(path(heart_path(58, 66, 1.0)), hue="red", shade=(5, 5),
                   highlight=ellipse(36, 50, 8, 5, rot=-30), width=UI_STROKE)
    # an upward arrow: more of it
    svg.body_shape(path("M96 10 L122 40 H106 V64 H86 V40 H70 Z"), hue="gold", shade=(3, 3), width=UI_STROKE)
    return svg


def up_healing():
    svg = Svg(128, 128)
    svg.body_shape(path("M46 10 H82 V46 H118 V82 H82 V118 H46 V82 H10 V46 H46 Z"), hue="green", shade=(6, 6),
                   highlight=rect(52, 16, 8, 30), width=UI_STROKE)
    for x, y, r in ((20, 22, 6), (108, 104, 5), (104, 20, 4)):
        svg.add(paint(circle(x, y, r), fill=C["green_l"]))
    return svg


def up_damage():
    svg = Svg(128, 128)
    svg.add('<g transform="rotate(40 64 64)">')
    svg.body_shape(path("M54 90 V20 L64 2 L74 20 V90 Z"), cols=(C["grey"], C["grey_l"], C["white"]), shade=(4, 0),
                   width=UI_STROKE)
    svg.body_shape(rect(38, 88, 52, 12, 5), hue="gold", shade=(0, 2), width=UI_STROKE)
    svg.body_shape(rect(57, 98, 14, 26, 4), hue="brown", shade=(2, 0), width=UI_STROKE)
    svg.add("</g>")
    # the spark of a harder hit
    svg.flat(poly([(26, 14), (32, 30), (48, 34), (32, 40), (26, 56), (20, 40), (4, 34), (20, 30)]), C["orange_l"],
             width=3)
    return svg


def up_revive():
    svg = Svg(128, 128)
    svg.body_shape(path("M64 8 C86 36 108 52 108 80 A44 40 0 0 1 20 80 C20 52 42 36 64 8 Z"), hue="orange",
                   shade=(6, 6), highlight=ellipse(44, 62, 7, 12, rot=20), width=UI_STROKE)
    svg.body_shape(path("M64 48 C74 62 86 70 86 86 A22 20 0 0 1 42 86 C42 70 54 62 64 48 Z"), hue="gold",
                   shade=(3, 3), width=3)
    return svg


UPGRADES = {"armor": up_armor, "health": up_health, "healing": up_healing, "damage": up_damage, "revive": up_revive}


def build():
    card().save(out("shop", "card"))
    portrait_locked().save(out("shop", "portrait_locked"))
    portrait_selected().save(out("shop", "portrait_selected"))
    write_meta("shop", {"page": "ui", "sprites": {"card": {"border": [40, 40, 40, 40]}}})
    for name, fn in UPGRADES.items():
        fn().save(out("upgrades", name))
    write_meta("upgrades", {"page": "ui"})


if __name__ == "__main__":
    build()
