#!/usr/bin/env python3
"""Draws the panel library's control-panel bitmaps from bitmaps.txt into PNG files.

Tabs are light with a dark label when normal and dark (for a white name drawn over them by
the library) when selected; the Home button is drawn raised and pressed. Labels use the small
pixel font below. Run it from anywhere: python3 make_bitmaps.py
"""
import pathlib
import sys

# The project's one PNG writer lives with its drawing tools.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "draw"))
from png_canvas import png_bytes  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent

# A 5 x 7 pixel font for the letters of the labels ('#' is ink).
FONT = {
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "c": [".....", ".....", ".###.", "#....", "#....", "#....", ".###."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
}

FRAME = (40, 44, 52)
TAB_TOP, TAB_BOTTOM = (236, 238, 242), (196, 200, 210)
DARK_TOP, DARK_BOTTOM = (52, 72, 120), (18, 30, 64)
LABEL = (24, 28, 36)
FACE_UP_TOP, FACE_UP_BOTTOM = (244, 246, 250), (206, 210, 220)
FACE_DOWN_TOP, FACE_DOWN_BOTTOM = (150, 156, 170), (186, 190, 202)
LIGHT, SHADOW = (255, 255, 255), (96, 100, 112)
BACKGROUND = (255, 255, 255)


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def gradient(self, left, top, right, bottom, top_color, bottom_color):
        span = max(1, bottom - top - 1)
        for y in range(top, bottom):
            t = (y - top) / span
            color = tuple(round(a + (b - a) * t) for a, b in zip(top_color, bottom_color))
            for x in range(left, right):
                self.put(x, y, color)

    def hline(self, x0, x1, y, color):
        for x in range(x0, x1):
            self.put(x, y, color)

    def vline(self, x, y0, y1, color):
        for y in range(y0, y1):
            self.put(x, y, color)

    def text(self, label, color, dx=0, dy=0):
        width = len(label) * 6 - 1
        x0 = (self.width - width) // 2 + dx
        y0 = (self.height - 7) // 2 + dy
        for i, ch in enumerate(label):
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        self.put(x0 + i * 6 + col, y0 + row, color)

    def png(self):
        return png_bytes(self.pixels)


def tab(width, height, top_color, bottom_color, label):
    """A tab with rounded top corners, open at the bottom towards the device below it."""
    c = Canvas(width, height, BACKGROUND)
    c.gradient(1, 1, width - 1, height, top_color, bottom_color)
    c.hline(3, width - 3, 0, FRAME)
    c.vline(0, 3, height, FRAME)
    c.vline(width - 1, 3, height, FRAME)
    for x, y in ((1, 2), (2, 1), (width - 2, 2), (width - 3, 1)):
        c.put(x, y, FRAME)
    for x, y in ((0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (0, 2),
                 (width - 1, 0), (width - 2, 0), (width - 3, 0), (width - 1, 1),
                 (width - 2, 1), (width - 1, 2)):
        c.put(x, y, BACKGROUND)
    if label:
        c.text(label, LABEL, dy=1)
    return c


def button(width, height, pressed, label):
    """A push button with a bevel: light above and left when raised, the reverse when pressed."""
    c = Canvas(width, height, BACKGROUND)
    top, bottom = (FACE_DOWN_TOP, FACE_DOWN_BOTTOM) if pressed else (FACE_UP_TOP, FACE_UP_BOTTOM)
    c.gradient(1, 1, width - 1, height - 1, top, bottom)
    c.hline(1, width - 1, 0, FRAME)
    c.hline(1, width - 1, height - 1, FRAME)
    c.vline(0, 1, height - 1, FRAME)
    c.vline(width - 1, 1, height - 1, FRAME)
    near, far = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    c.hline(1, width - 1, 1, near)
    c.vline(1, 1, height - 1, near)
    c.hline(1, width - 1, height - 2, far)
    c.vline(width - 2, 1, height - 1, far)
    offset = 1 if pressed else 0
    c.text(label, LABEL, dx=offset, dy=offset)
    return c


def draw(look, width, height, label):
    if look == "tab":
        return tab(width, height, TAB_TOP, TAB_BOTTOM, label)
    if look == "dark-tab":
        return tab(width, height, DARK_TOP, DARK_BOTTOM, None)
    if look in ("raised", "pressed"):
        return button(width, height, look == "pressed", label)
    raise ValueError(f"unknown look {look}")


def main():
    for line in (HERE / "bitmaps.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        _, name, width, height, look, label = line.split()
        canvas = draw(look, int(width), int(height), None if label == "-" else label)
        (HERE / name).write_bytes(canvas.png())


if __name__ == "__main__":
    main()
