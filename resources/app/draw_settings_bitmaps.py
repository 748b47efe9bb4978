#!/usr/bin/env python3
"""Draws the settings pages' browse button from settings_browse.txt (one character a pixel) as a
24-bit PNG in settings/. Run it again after changing the description."""
import os

from draw_program_bitmaps import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
COLOURS = {
    'k': (0, 0, 0),
    'w': (255, 255, 255),
    'y': (255, 214, 90),
    'd': (214, 160, 40),
    'g': (128, 128, 128),
    '.': (212, 208, 200),
}


def main():
    with open(os.path.join(HERE, 'settings_browse.txt'), encoding='utf-8') as description:
        rows = [line.strip() for line in description if line.strip() and not line.startswith('#')]
    if any(len(row) != 18 for row in rows) or len(rows) != 18:
        raise SystemExit('the browse button is 18 x 18 pixels')
    write_png(os.path.join(HERE, 'settings', 'browse.png'), [[COLOURS[c] for c in row] for row in rows])


if __name__ == '__main__':
    main()
