#!/usr/bin/env python3
"""Draws the program's command-bar bitmaps described in program_bitmaps.txt as 24-bit PNGs in
program/, and writes program_bitmaps.zrc naming them. Shapes are sampled 4 x 4 per pixel, so
edges are smooth. Run it again after changing the description or a face."""
import math
import os
import sys
import pathlib

# The project's one PNG writer lives with its drawing tools.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "draw"))
from png_canvas import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4

BAR = (198, 198, 198)          # the view's background
KEY = (64, 70, 82)             # a key's body
KEY_PRESSED = (36, 40, 48)
EDGE = (24, 26, 30)
GLYPH = (240, 240, 240)
GLYPH_PRESSED = (200, 200, 200)

# A 5 x 7 font for the mode names.
FONT = {
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
}


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width, start=0.0, end=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return start <= a <= end
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def line(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def text(word, left, top, scale):
    cells = []
    for n, letter in enumerate(word):
        rows = FONT[letter]
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == '1':
                    x = left + (n * 6 + c) * scale
                    y = top + r * scale
                    cells.append((x, y))

    def inside(x, y):
        return any(cx <= x < cx + scale and cy <= y < cy + scale for cx, cy in cells)
    return inside


def key_body(w, h, pressed):
    body = KEY_PRESSED if pressed else KEY
    inset = 1.0 if pressed else 0.5
    return [(rounded_rect(inset, inset, w - inset, h - inset, 3.5), EDGE),
            (rounded_rect(inset + 1, inset + 1, w - inset - 1, h - inset - 1, 2.5), body)]


def speaker(w, h, colour):
    cx, cy = w / 2 - 3, h / 2
    return [(polygon([(cx - 5, cy - 2.5), (cx - 2, cy - 2.5), (cx + 2, cy - 6), (cx + 2, cy + 6),
                      (cx - 2, cy + 2.5), (cx - 5, cy + 2.5)]), colour)]


def microphone(w, h, colour):
    cx, cy = w / 2, h / 2 - 2
    return [(rounded_rect(cx - 2.5, cy - 6, cx + 2.5, cy + 2, 2.5), colour),
            (ring(cx, cy, 5, 1.4, 180, 360), colour),
            (line(cx, cy + 5, cx, cy + 8, 1.4), colour),
            (line(cx - 3, cy + 8, cx + 3, cy + 8, 1.4), colour)]


def face_layers(face, w, h, pressed):
    g = GLYPH_PRESSED if pressed else GLYPH
    d = 0.5 if pressed else 0.0
    cx, cy = w / 2 + d, h / 2 + d
    if face == 'exit':
        return key_body(w, h, pressed) + [
            (line(cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5, 2.2), g),
            (line(cx - 4.5, cy + 4.5, cx + 4.5, cy - 4.5, 2.2), g)]
    if face == 'close':
        return [(rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 3), (120, 120, 90)),
                (rounded_rect(1.5, 1.5, w - 1.5, h - 1.5, 2), (255, 255, 200)),
                (line(cx - 4, cy - 4, cx + 4, cy + 4, 2.0), (60, 60, 40)),
                (line(cx - 4, cy + 4, cx + 4, cy - 4, 2.0), (60, 60, 40))]
    if face == 'menu':
        return key_body(w, h, pressed) + [
            (rounded_rect(cx - 6, cy - 6, cx + 6, cy - 4, 1), g),
            (rounded_rect(cx - 6, cy - 1, cx + 6, cy + 1, 1), g),
            (rounded_rect(cx - 6, cy + 4, cx + 6, cy + 6, 1), g)]
    if face == 'previous':
        return key_body(w, h, pressed) + [
            (polygon([(cx + 2.5, cy - 5), (cx + 2.5, cy + 5), (cx - 3, cy)]), g)]
    if face == 'next':
        return key_body(w, h, pressed) + [
            (polygon([(cx - 2.5, cy - 5), (cx - 2.5, cy + 5), (cx + 3, cy)]), g)]
    if face == 'home':
        return key_body(w, h, pressed) + [
            (polygon([(cx - 6, cy - 0.5), (cx, cy - 6.5), (cx + 6, cy - 0.5)]), g),
            (rounded_rect(cx - 4.5, cy - 1, cx + 4.5, cy + 6, 0.5), g)]
    if face == 'plate':
        return [(rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 4), EDGE),
                (rounded_rect(1.5, 1.5, w - 1.5, h - 1.5, 3), (232, 236, 244))]
    if face.startswith('mode_'):
        name, colour = {'mode_normal': ('NORMAL', (40, 150, 70)),
                        'mode_learning': ('LEARNING', (214, 120, 20)),
                        'mode_design': ('DESIGN', (40, 100, 200))}[face]
        width = (len(name) * 6 - 1) * 2
        return [(rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 5), EDGE),
                (rounded_rect(1.5, 1.5, w - 1.5, h - 1.5, 4), colour),
                (text(name, (w - width) // 2, 5, 2), (255, 255, 255))]
    if face == 'sound_on':
        return key_body(w, h, pressed) + speaker(w, h, g) + [
            (ring(cx - 1, cy, 5, 1.3, 300, 360), g), (ring(cx - 1, cy, 5, 1.3, 0, 60), g),
            (ring(cx - 1, cy, 8, 1.3, 310, 360), g), (ring(cx - 1, cy, 8, 1.3, 0, 50), g)]
    if face == 'sound_off':
        return key_body(w, h, pressed) + speaker(w, h, g) + [
            (line(cx + 3, cy - 3, cx + 8, cy + 3, 1.6), (230, 80, 70)),
            (line(cx + 3, cy + 3, cx + 8, cy - 3, 1.6), (230, 80, 70))]
    if face == 'panel_main':
        layers = key_body(w, h, pressed)
        for row in range(3):
            for col in range(3):
                x = cx - 6 + col * 4.5
                y = cy - 6 + row * 4.5
                layers.append((circle(x + 1.5, y + 1.5, 1.6), g))
        return layers
    if face == 'panel_function':
        layers = key_body(w, h, pressed)
        for row in range(2):
            for col in range(2):
                x = cx - 6.5 + col * 7
                y = cy - 5 + row * 5.5
                layers.append((rounded_rect(x, y, x + 6, y + 4, 1), g))
        return layers
    if face == 'voice':
        return key_body(w, h, pressed) + microphone(w, h, g)
    if face == 'wake_word':
        # Listening on: the pressed face, lit.
        lit = (250, 200, 60) if pressed else g
        return key_body(w, h, pressed) + microphone(w, h, lit) + [
            (circle(w - 4.5, 4.5, 2), (250, 200, 60) if pressed else (120, 126, 140))]
    raise ValueError('unknown face ' + face)


def render(layers, w, h):
    pixels = []
    step = 1.0 / SAMPLES
    for y in range(h):
        row = []
        for x in range(w):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px, py = x + (sx + 0.5) * step, y + (sy + 0.5) * step
                    colour = BAR
                    for inside, c in layers:
                        if inside(px, py):
                            colour = c
                    for i in range(3):
                        acc[i] += colour[i]
            n = SAMPLES * SAMPLES
            row.append(tuple(int(round(v / n)) for v in acc))
        pixels.append(row)
    return pixels




def main():
    lines = []
    with open(os.path.join(HERE, 'program_bitmaps.txt'), encoding='utf-8') as description:
        for text_line in description:
            text_line = text_line.split('#', 1)[0].strip()
            if text_line:
                lines.append(text_line.split())
    zrc = ['# Generated by draw_program_bitmaps.py from program_bitmaps.txt.']
    for number, name, w, h, face, state in lines:
        w, h = int(w), int(h)
        pixels = render(face_layers(face, w, h, state == 'pressed'), w, h)
        write_png(os.path.join(HERE, 'program', name + '.png'), pixels)
        zrc.append('bitmap %s "program/%s.png"' % (number, name))
    with open(os.path.join(HERE, 'program_bitmaps.zrc'), 'w', encoding='utf-8') as out:
        out.write('\n'.join(zrc) + '\n')


if __name__ == '__main__':
    main()
