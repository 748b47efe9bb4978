#!/usr/bin/env python3
"""Draws the pictures of the program's skin (dialogs.txt names them; run this after changing
what it draws, and commit the PNG files it writes beside it).

  about_back.png      the About form's background, portrait (240 x 268)
  about_back_l.png    the same for landscape (320 x 188)
  product_panel.png   the product text's panel, drawn nine-slice (32 x 32, 8-pixel corners)
  zirk_button.png     the maker link's button face, with its mask zirk_button_1.png
  zirk_button_down.png  the same button pressed, with its mask zirk_button_down_1.png
  focus.png           the focus ring drawn over a focused button, with its mask focus_1.png
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "draw"))
from png_canvas import Canvas  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = (18, 34, 72)
BOTTOM = (52, 96, 158)


def path(name):
    return os.path.join(HERE, name)


def remote(c, left, top, width, height):
    """A hand-held remote with its keys, sending infrared waves to the right."""
    c.rounded_rect(left + 2, top + 3, left + width + 2, top + height + 3, width * 0.22,
                   (8, 16, 36, 120))
    c.rounded_rect(left, top, left + width, top + height, width * 0.22, (44, 48, 58, 255))
    c.rounded_rect(left + 3, top + 3, left + width - 3, top + height - 3, width * 0.18,
                   (66, 72, 86, 255))
    cx = left + width / 2
    c.ellipse(cx, top + height * 0.09, width * 0.09, width * 0.09, (235, 70, 56, 255))
    c.ellipse(cx, top + height * 0.27, width * 0.26, width * 0.26, (120, 130, 150, 255))
    c.ellipse(cx, top + height * 0.27, width * 0.11, width * 0.11, (200, 210, 226, 255))
    key_w, key_h = width * 0.2, height * 0.05
    for row in range(4):
        for col in range(3):
            kx = left + width * (0.2 + col * 0.3)
            ky = top + height * (0.5 + row * 0.11)
            colour = (140, 186, 240, 255) if row < 3 else (236, 196, 90, 255)
            c.rounded_rect(kx - key_w / 2, ky - key_h / 2, kx + key_w / 2, ky + key_h / 2,
                           key_h / 2, colour)
    # The infrared beam leaves from the top.
    for i, radius in enumerate((10, 17, 24)):
        alpha = 200 - i * 55
        for k in range(-6, 7):
            angle = k / 10.0
            x = cx + radius * angle
            y = top - 2 - radius * (1 - angle * angle / 2) * 0.55
            c.ellipse(x, y, 1.2, 1.2, (255, 214, 120, alpha))


def background(width, height, remote_box, name):
    c = Canvas(width, height, (0, 0, 0, 255))
    c.vertical_gradient(TOP, BOTTOM)
    # A soft highlight band along the top and a rule above the bottom.
    c.vertical_gradient((255, 255, 255), (255, 255, 255), (0, 0, width, 2))
    for y in range(height - 3, height):
        for x in range(width):
            c.blend(x, y, (10, 20, 44), 0.7)
    remote(c, *remote_box)
    c.save(path(name))


def panel():
    c = Canvas(32, 32)
    c.rounded_rect(0, 0, 32, 32, 8, (10, 20, 48, 150))
    c.rounded_rect(1, 1, 31, 31, 7, (236, 242, 252, 40))
    c.rounded_rect(2, 2, 30, 30, 6, (20, 36, 76, 210))
    c.save(path("product_panel.png"), background=(30, 60, 110))


def button(name, top, bottom, border):
    c = Canvas(160, 40)
    c.rounded_rect(0, 0, 160, 40, 20, border)
    face = Canvas(156, 36)
    face.vertical_gradient(top, bottom)
    shape = Canvas(160, 40)
    shape.rounded_rect(2, 2, 158, 38, 18, (255, 255, 255, 255))
    for y in range(36):
        for x in range(156):
            k = shape.pixels[(y + 2) * 160 + x + 2][3] / 255.0
            if k:
                c.blend(x + 2, y + 2, face.pixels[y * 156 + x][:3], k)
    c.save(path(name + ".png"))
    c.save_mask(path(name + "_1.png"))


def focus():
    c = Canvas(32, 32)
    c.rounded_rect(0, 0, 32, 32, 12, (255, 214, 120, 255))
    hole = Canvas(32, 32)
    hole.rounded_rect(3, 3, 29, 29, 10, (255, 255, 255, 255))
    for i, p in enumerate(hole.pixels):
        c.pixels[i][3] = round(c.pixels[i][3] * (1 - p[3] / 255.0))
    c.save(path("focus.png"))
    c.save_mask(path("focus_1.png"))


if __name__ == "__main__":
    background(240, 268, (24, 34, 44, 88), "about_back.png")
    background(320, 188, (18, 30, 40, 80), "about_back_l.png")
    panel()
    button("zirk_button", (120, 176, 246), (40, 92, 180), (14, 30, 70, 255))
    button("zirk_button_down", (36, 80, 160), (90, 150, 228), (14, 30, 70, 255))
    focus()
