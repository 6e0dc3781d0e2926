"""Rewrites every generated art family and the palette sheet: python3 tools/atlas/author/draw.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import svgkit  # noqa: E402


def palette():
    names = list(svgkit.PALETTE)
    cols = 6
    cell = 48
    rows = (len(names) + cols - 1) // cols
    svg = svgkit.Svg(cols * cell + 8, rows * cell + 8)
    for i, n in enumerate(names):
        x, y = 4 + (i % cols) * cell, 4 + (i // cols) * cell
        svg.add('<rect id="%s" x="%d" y="%d" width="%d" height="%d" rx="6" fill="%s" stroke="%s" stroke-width="2"/>'
                % (n, x + 2, y + 2, cell - 4, cell - 4, svgkit.PALETTE[n], svgkit.OUTLINE))
    with open(os.path.join(svgkit.ART, "palette.svg"), "w") as fh:
        fh.write("<!-- Nightfield palette: one swatch per colour, its id is the colour's name in svgkit.py -->\n")
        fh.write(svg.text())


def main():
    import characters
    import enemies
    import field
    import fx
    import ui
    import ability_icons
    import projectiles
    import chest
    import bosses
    import host
    import shop
    palette()
    for mod in (characters, enemies, field, fx, ui, ability_icons, projectiles, chest, bosses, host, shop):
        mod.build()


if __name__ == "__main__":
    main()
