#!/usr/bin/env python3
"""Draws the face library from faces.txt: png/*.png, btnlist.bin, labellist.bin and faces.zrc.

Face pixels: blue = coverage (0 outside the shape), red = released shade, green = pressed shade;
170 is the button's plain colour, lower darkens towards black, higher lightens towards white.
Labels: white glyphs on black, with a mask that is black where the label is drawn and white
where it is transparent.
"""
import math
import os
import sys
import pathlib

# The project's one PNG writer lives with its drawing tools.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "draw"))
from png_canvas import png_bytes  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4  # coverage is measured on a 4 by 4 grid inside each pixel
LABEL_BOX = (32, 28)


def write_png(path, width, height, rows):
    """rows: list of rows, each a list of (r, g, b)."""
    with open(path, "wb") as out:
        out.write(png_bytes(rows))


def inside_polygon(points, x, y):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def shape_test(kind, args, width, height):
    """A function telling whether a point (in pixel units) is inside the shape."""
    if kind == "roundrect":
        r = float(args[0])
        def test(x, y):
            cx = min(max(x, r), width - r)
            cy = min(max(y, r), height - r)
            return 0 <= x <= width and 0 <= y <= height and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return test
    if kind == "ellipse":
        def test(x, y):
            return ((x - width / 2) / (width / 2)) ** 2 + ((y - height / 2) / (height / 2)) ** 2 <= 1
        return test
    if kind == "polygon":
        points = [tuple(float(v) + 0.5 for v in p.split(",")) for p in args]
        return lambda x, y: inside_polygon(points, x, y)
    raise SystemExit("unknown shape " + kind)


def coverage(test, width, height):
    cover = [[0] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            hits = sum(test(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            cover[y][x] = round(255 * hits / (SAMPLES * SAMPLES))
    return cover


def distance_to_edge(cover, width, height, limit=6):
    """Pixels from each covered pixel to the nearest uncovered one (up to `limit`)."""
    dist = [[0] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if cover[y][x] < 128:
                continue
            best = limit
            for dy in range(-limit, limit + 1):
                for dx in range(-limit, limit + 1):
                    xx, yy = x + dx, y + dy
                    outside = not (0 <= xx < width and 0 <= yy < height) or cover[yy][xx] < 128
                    if outside:
                        best = min(best, math.hypot(dx, dy))
            dist[y][x] = best
    return dist


def clamp(v):
    return max(0, min(255, int(round(v))))


def draw_face(name, width, height, shape, flat):
    cover = coverage(shape, width, height)
    dist = distance_to_edge(cover, width, height)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            a = cover[y][x]
            if a == 0:
                row.append((0, 0, 0))
                continue
            d = dist[y][x]
            if flat:
                # A plain face with a dark rim; pressed it darkens.
                released = 120 if d < 1.5 else 170
                pressed = 90 if d < 1.5 else 125
            else:
                # Light from the top left: a bevel that catches the light, a gently shaded top.
                slope = (x / width + y / height) / 2  # 0 top left .. 1 bottom right
                if d < 4:
                    released = 235 - 150 * slope
                    pressed = 90 + 90 * slope
                else:
                    released = 190 - 40 * slope
                    pressed = 140 + 10 * slope
            row.append((clamp(released), clamp(pressed), a))
        rows.append(row)
    write_png(os.path.join(HERE, "png", name + ".png"), width, height, rows)


def draw_overlay(name, width, height):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            shadow = x == 1 or y == 1
            grey = 60 if edge else (150 if shadow else 214)
            row.append((grey, grey + 8 if not edge else grey, grey + 4 if not edge else grey))
        rows.append(row)
    write_png(os.path.join(HERE, "png", name + ".png"), width, height, rows)


def glyph_pixels(glyphs, text_lines, narrow=False):
    """The drawn pixels of text lines, centred in the label box; narrow glyphs are one pixel wide
    a cell (for labels that must also fit a face turned for landscape)."""
    box_w, box_h = LABEL_BOX
    lines = []
    for line in text_lines:
        cell_w = 2
        width = len(line) * 5 * cell_w + (len(line) - 1)
        if width > box_w or narrow:
            cell_w = 1
            width = len(line) * 5 + (len(line) - 1)
        lines.append((line, cell_w, width))
    total_h = len(lines) * 14 + (len(lines) - 1) * 2
    drawn = set()
    top = (box_h - total_h) // 2
    for line, cell_w, width in lines:
        left = (box_w - width) // 2
        for ch in line:
            rows = glyphs[ch]
            for gy, cells in enumerate(rows):
                for gx, c in enumerate(cells):
                    if c == "#":
                        for sx in range(cell_w):
                            for sy in range(2):
                                drawn.add((left + gx * cell_w + sx, top + gy * 2 + sy))
            left += 5 * cell_w + 1
        top += 16
    return drawn


def icon_pixels(args):
    tests = []
    i = 0
    while i < len(args):
        kind = args[i]
        if kind == "polygon":
            j = i + 1
            while j < len(args) and "," in args[j]:
                j += 1
            points = [tuple(float(v) for v in p.split(",")) for p in args[i + 1:j]]
            tests.append(lambda x, y, p=points: inside_polygon(p, x, y))
            i = j
        elif kind == "rect":
            x0, y0, w, h = (float(v) for v in args[i + 1:i + 5])
            tests.append(lambda x, y, r=(x0, y0, w, h): r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3])
            i += 5
        elif kind == "ring":
            cx, cy, r, w = (float(v) for v in args[i + 1:i + 5])
            tests.append(lambda x, y, c=(cx, cy, r, w): c[2] - c[3] <= math.hypot(x - c[0], y - c[1]) <= c[2])
            i += 5
        else:
            raise SystemExit("unknown icon shape " + kind)
    box_w, box_h = LABEL_BOX
    return {(x, y) for y in range(box_h) for x in range(box_w)
            if any(t(x + 0.5, y + 0.5) for t in tests)}


def draw_label(name, drawn):
    box_w, box_h = LABEL_BOX
    image = [[(255, 255, 255) if (x, y) in drawn else (0, 0, 0) for x in range(box_w)] for y in range(box_h)]
    mask = [[(0, 0, 0) if (x, y) in drawn else (255, 255, 255) for x in range(box_w)] for y in range(box_h)]
    write_png(os.path.join(HERE, "png", name + ".png"), box_w, box_h, image)
    write_png(os.path.join(HERE, "png", name + "_MASK.png"), box_w, box_h, mask)


def signed_byte(v):
    if not -128 <= v <= 127:
        raise SystemExit("label centre out of a signed byte: %d" % v)
    return v & 0xFF


def main():
    faces, overlays, labels, glyphs = [], [], [], {}
    with open(os.path.join(HERE, "faces.txt")) as description:
        for line in description:
            words = line.split("#", 1)[0].split() if not line.startswith("glyph") else line.split()
            if not words:
                continue
            if words[0] == "face":
                centre = words.index("centre")
                faces.append((words[1], int(words[2]), int(words[3]), words[4], words[5:centre],
                              int(words[centre + 1]), int(words[centre + 2])))
            elif words[0] == "overlay":
                overlays.append((words[1], int(words[2]), int(words[3])))
            elif words[0] == "label":
                labels.append((words[1], words[2], words[3:]))
            elif words[0] == "glyph":
                glyphs[words[1]] = words[2:9]
    os.makedirs(os.path.join(HERE, "png"), exist_ok=True)
    zrc = ["# Generated by make_faces.py from faces.txt: the face library's resources.", ""]
    for name, width, height, kind, args, cx, cy in faces:
        if width > 127 or height > 127:
            raise SystemExit(name + " is larger than 127 pixels")
        shape = shape_test(kind, args, width, height)
        draw_face(name, width, height, shape, flat=False)
        draw_face("FLAT_" + name, width, height, shape, flat=True)
        # Landscape turns the face a quarter turn counter-clockwise: (x, y) goes to (y, w - 1 - x).
        points = [signed_byte(v) for v in (cx, cy, cy, width - 1 - cx)]
        zrc.append('bitmap "%s" "png/%s.png"' % (name, name))
        zrc.append('bitmap "FLAT_%s" "png/FLAT_%s.png"' % (name, name))
        zrc.append('data POINTS "%s" bytes { %s }' % (name, " ".join(str(p) for p in points)))
    for name, width, height in overlays:
        draw_overlay(name, width, height)
        zrc.append('bitmap "%s" "png/%s.png"' % (name, name))
    for name, kind, args in labels:
        if kind == "icon":
            drawn = icon_pixels(args)
        else:
            drawn = glyph_pixels(glyphs, args, narrow=kind == "narrow")
        draw_label(name, drawn)
        zrc.append('bitmap "%s" "png/%s.png"' % (name, name))
        zrc.append('bitmap "%s_MASK" "png/%s_MASK.png"' % (name, name))
    names = lambda items: b"".join(n.encode("ascii") + b"\0" for n in items) + b"\0"
    with open(os.path.join(HERE, "btnlist.bin"), "wb") as out:
        out.write(names(f[0] for f in faces))
    with open(os.path.join(HERE, "labellist.bin"), "wb") as out:
        out.write(names(l[0] for l in labels))
    zrc.append('data STRINGS "BTNLIST" file "btnlist.bin"')
    zrc.append('data STRINGS "LABELLIST" file "labellist.bin"')
    with open(os.path.join(HERE, "faces.zrc"), "w") as out:
        out.write("\n".join(zrc) + "\n")


if __name__ == "__main__":
    sys.exit(main())
