#!/usr/bin/env python3
"""Draws the pictures of the test gallery's skin (gallery.skin.txt names them; run this after
changing what it draws, and commit the PNG files it writes beside it).

  gallery_back.png    the gallery form's background (8 x 8, stretched)
  bar_back.png        a bar's empty groove, nine-slice (12 x 12, 4-pixel corners)
  bar_fill.png        a bar's filled part, nine-slice like the groove
  bar_thumb.png       a bar's thumb, nine-slice
  bar_thumb_off.png   the thumb of a disabled bar
  edit_normal.png     an edit field's face, nine-slice (12 x 12, 4-pixel corners)
  edit_hover.png      the face under the pen (a blue rim)
  edit_disabled.png   the face of a disabled field (greyed)
  edit_readonly.png   the face of a read-only field (a warm paper tone)
  edit_selection.png  the selection block and the caret (solid blue)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "draw"))
from png_canvas import Canvas  # noqa: E402


def path(name):
    return os.path.join(HERE, name)


def solid(name, colour):
    c = Canvas(8, 8, colour + (255,))
    c.save(path(name))


def slot(name, edge, face):
    """A rounded 12 x 12 piece: a darker rim around a face."""
    c = Canvas(12, 12, (226, 230, 236, 255))
    c.rounded_rect(0, 0, 12, 12, 4, edge + (255,))
    c.rounded_rect(1.5, 1.5, 10.5, 10.5, 3, face + (255,))
    c.save(path(name))


def main():
    solid("gallery_back.png", (226, 230, 236))
    slot("bar_back.png", (96, 104, 120), (182, 190, 204))
    slot("bar_fill.png", (24, 92, 60), (64, 176, 110))
    slot("bar_thumb.png", (28, 48, 96), (232, 238, 250))
    slot("bar_thumb_off.png", (120, 120, 120), (200, 200, 200))
    slot("edit_normal.png", (96, 104, 120), (255, 255, 255))
    slot("edit_hover.png", (40, 96, 200), (255, 255, 255))
    slot("edit_disabled.png", (150, 150, 150), (214, 214, 214))
    slot("edit_readonly.png", (140, 124, 96), (246, 238, 220))
    solid("edit_selection.png", (40, 96, 200))


if __name__ == "__main__":
    main()
