#!/usr/bin/env python3
"""Draws the form toolkit's resource pictures (run it after changing what it draws).

  menubar_16.png, menubar_32.png  menu-bar button images, 16 and 32 pixels square, in a row:
                                  0 ok (a tick), 1 cancel (a cross), 2 menu (three lines),
                                  3 back (an arrow)
  icon_16.png, icon_32.png        the form windows' icon: a small remote control
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "draw"))
from png_canvas import Canvas  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
INK = (32, 48, 96, 255)
MAGENTA = (255, 0, 255, 255)  # the menu bar's transparent colour


def tick(c, x, s):
    c.line(x + 0.2 * s, 0.55 * s, x + 0.42 * s, 0.78 * s, 0.14 * s, INK)
    c.line(x + 0.42 * s, 0.78 * s, x + 0.82 * s, 0.22 * s, 0.14 * s, INK)


def cross(c, x, s):
    c.line(x + 0.22 * s, 0.22 * s, x + 0.78 * s, 0.78 * s, 0.14 * s, INK)
    c.line(x + 0.78 * s, 0.22 * s, x + 0.22 * s, 0.78 * s, 0.14 * s, INK)


def lines(c, x, s):
    for y in (0.28, 0.5, 0.72):
        c.rounded_rect(x + 0.18 * s, (y - 0.06) * s, x + 0.82 * s, (y + 0.06) * s, 0.05 * s, INK)


def back(c, x, s):
    c.polygon([(x + 0.15 * s, 0.5 * s), (x + 0.5 * s, 0.18 * s), (x + 0.5 * s, 0.38 * s),
               (x + 0.85 * s, 0.38 * s), (x + 0.85 * s, 0.62 * s), (x + 0.5 * s, 0.62 * s),
               (x + 0.5 * s, 0.82 * s)], INK)


def menu_bar_images(size):
    c = Canvas(size * 4, size, MAGENTA)
    for i, draw in enumerate((tick, cross, lines, back)):
        draw(c, i * size, size)
    c.save(os.path.join(HERE, "menubar_%d.png" % size))


def icon(size):
    c = Canvas(size, size)
    s = size
    c.rounded_rect(0.28 * s, 0.04 * s, 0.72 * s, 0.96 * s, 0.12 * s, (40, 44, 52, 255))
    c.ellipse(0.5 * s, 0.16 * s, 0.07 * s, 0.07 * s, (230, 60, 50, 255))
    for row in range(3):
        for col in range(2):
            cx = (0.41 + col * 0.18) * s
            cy = (0.36 + row * 0.17) * s
            c.rounded_rect(cx - 0.06 * s, cy - 0.05 * s, cx + 0.06 * s, cy + 0.05 * s,
                           0.03 * s, (150, 190, 240, 255))
    c.save(os.path.join(HERE, "icon_%d.png" % size), alpha=True)


if __name__ == "__main__":
    for size in (16, 32):
        menu_bar_images(size)
        icon(size)
