"""Contact sheet for looking at art: python3 preview.py OUT.png ZOOM file.svg... (or a folder).

Each SVG is rasterised at ZOOM (0.4 shows the phone's 40 px view of a 100 px sprite) and laid out in
rows on a dark ground, the way the field shows it.
"""
import os
import subprocess
import sys
import tempfile

def main():
    outp, zoom = sys.argv[1], float(sys.argv[2])
    files = []
    for a in sys.argv[3:]:
        if os.path.isdir(a):
            files += sorted(os.path.join(a, n) for n in os.listdir(a) if n.endswith(".svg"))
        else:
            files.append(a)
    tmp = tempfile.mkdtemp(prefix="nfprev")
    items = []
    for i, fpath in enumerate(files):
        png = os.path.join(tmp, "%d.png" % i)
        subprocess.check_call(["rsvg-convert", "--zoom", str(zoom), "-o", png, fpath])
        with open(png, "rb") as fh:
            head = fh.read(24)
        w = int.from_bytes(head[16:20], "big"); h = int.from_bytes(head[20:24], "big")
        items.append((png, w, h))
    maxw = int(os.environ.get("SHEET_W", "1400"))
    x = y = 8; rowh = 0; placed = []
    for png, w, h in items:
        if x + w > maxw and x > 8:
            x = 8; y += rowh + 8; rowh = 0
        placed.append((png, x, y, w, h)); x += w + 8; rowh = max(rowh, h)
    tw, th = maxw, y + rowh + 8
    bg = os.environ.get("SHEET_BG", "#2b312f")
    body = ['<rect width="%d" height="%d" fill="%s"/>' % (tw, th, bg)]
    for png, px, py, w, h in placed:
        body.append('<image x="%d" y="%d" width="%d" height="%d" href="file://%s"/>' % (px, py, w, h, png))
    sheet = os.path.join(tmp, "sheet.svg")
    with open(sheet, "w") as fh:
        fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (tw, th, "".join(body)))
    subprocess.check_call(["rsvg-convert", "-o", outp, sheet])

main()
