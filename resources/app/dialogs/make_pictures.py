#!/usr/bin/env python3
"""Draws the dialogs' pictures listed in pictures.txt into PNG files beside this file.

browse    the browse button: a yellow folder with three dots on a grey button face
receiver  an audio receiver seen from the front: a dark box with a display and two knobs
player    a disc player: a tray with a silver disc and a green play mark
remote    a hand-held remote control: a slim dark body with a red key and a key pad

Pictures with a clear background are written with alpha 0 outside the drawing, which the
resource compiler turns into the icon's mask. Run it from anywhere: python3 make_pictures.py
"""
import math
import pathlib
import sys

# The project's one PNG writer lives with its drawing tools.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tools" / "draw"))
from png_canvas import png_bytes  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
FACE = (212, 208, 200)
SHADOW = (128, 128, 128)
FOLDER = (240, 200, 60)
FOLDER_DARK = (176, 132, 20)
BODY = (52, 56, 64)
BODY_LIGHT = (96, 102, 112)
DISPLAY = (90, 220, 240)
SILVER = (200, 204, 212)
GREEN = (40, 170, 60)
RED = (210, 40, 40)
KEY = (150, 156, 166)


class Picture:
    def __init__(self, width, height, clear):
        self.width, self.height = width, height
        self.pixels = [[None if clear else FACE] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def box(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius:
                    self.put(x, y, colour)

    def png(self):
        return png_bytes([[(0, 0, 0, 0) if p is None else p + (255,) for p in row]
                          for row in self.pixels])


def browse(p):
    p.frame(0, 0, p.width, p.height, SHADOW)
    p.box(3, 5, 9, 7, FOLDER_DARK)
    p.box(3, 6, 15, 14, FOLDER)
    p.frame(3, 6, 15, 14, FOLDER_DARK)
    for x in (5, 8, 11):
        p.box(x, 10, x + 2, 12, BLACK)


def receiver(p):
    p.box(1, 6, 21, 17, BODY)
    p.frame(1, 6, 21, 17, BLACK)
    p.box(2, 7, 20, 8, BODY_LIGHT)
    p.box(4, 9, 13, 13, DISPLAY)
    p.frame(4, 9, 13, 13, BLACK)
    p.disc(16.5, 11.5, 2.2, SILVER)
    p.box(4, 14, 6, 15, GREEN)
    p.box(2, 17, 4, 18, BLACK)
    p.box(18, 17, 20, 18, BLACK)


def player(p):
    p.box(1, 12, 21, 19, BODY)
    p.frame(1, 12, 21, 19, BLACK)
    p.disc(11, 9, 7.5, SILVER)
    p.disc(11, 9, 6.0, (224, 228, 236))
    p.disc(11, 9, 1.6, BODY)
    for i in range(3):
        p.box(15 + i, 13 + i, 16 + i, 18 - i, GREEN)
    p.box(3, 15, 11, 16, BODY_LIGHT)


def remote(p):
    p.box(7, 1, 15, 21, BODY)
    p.frame(7, 1, 15, 21, BLACK)
    p.box(9, 3, 13, 5, RED)
    for row in range(4):
        for left in (9, 12):
            p.box(left, 7 + row * 3, left + 2, 9 + row * 3, KEY)


DRAWINGS = {"browse": browse, "receiver": receiver, "player": player, "remote": remote}


def main():
    for line in (HERE / "pictures.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, width, height, drawing, background = line.split()
        picture = Picture(int(width), int(height), background == "clear")
        DRAWINGS[drawing](picture)
        (HERE / name).write_bytes(picture.png())


if __name__ == "__main__":
    main()
