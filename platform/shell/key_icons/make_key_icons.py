#!/usr/bin/env python3
"""Draws the icons of the emulated handheld's application buttons from key_icons.txt.

Each icon is a small rounded key cap seen from above, lit from the top left, with the button's
number in white. Pixels outside the cap are transparent (alpha 0), which the resource compiler
turns into the icon's mask. Run it from anywhere: python3 make_key_icons.py
"""
import pathlib
import sys

# The project's one PNG writer lives with its drawing tools.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tools" / "draw"))
from png_canvas import png_bytes  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
SIZE = 16
CLEAR = None
WHITE = (255, 255, 255)
OUTLINE = (20, 20, 24)

# A 5 x 7 pixel font for the digits ('#' is ink).
DIGITS = {
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
}


def shade(colour, amount):
    return tuple(max(0, min(255, c + amount)) for c in colour)


def draw(digit, body):
    px = [[CLEAR] * SIZE for _ in range(SIZE)]
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            corner = (x in (1, SIZE - 2)) and (y in (1, SIZE - 2))
            if corner:
                continue
            edge = x in (1, SIZE - 2) or y in (1, SIZE - 2)
            if edge:
                px[y][x] = OUTLINE
            else:
                light = 40 if (x < 4 or y < 4) else (-30 if (x > SIZE - 5 or y > SIZE - 5) else 0)
                px[y][x] = shade(body, light)
    for row, bits in enumerate(DIGITS[digit]):
        for col, bit in enumerate(bits):
            if bit == "#":
                px[4 + row][5 + col] = WHITE
    return px


def png(pixels):
    return png_bytes([[(0, 0, 0, 0) if p is None else p + (255,) for p in row] for row in pixels])


def main():
    for line in (HERE / "key_icons.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        _, name, digit, r, g, b = line.split()
        (HERE / name).write_bytes(png(draw(digit, (int(r), int(g), int(b)))))


if __name__ == "__main__":
    main()
