"""A small RGBA canvas for the generator scripts that draw the project's pictures.

Shapes are filled with coverage from 4 x 4 samples a pixel, so edges are smooth; pictures are
written as 8-bit PNG files (RGB, or RGBA when asked) with zlib, and 1-bit masks as grey PNGs.
"""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b = colour[:3]
        a = (colour[3] / 255.0 if len(colour) > 3 else 1.0) * min(coverage, 1.0)
        p = self.pixels[y * self.width + x]
        base_a = p[3] / 255.0
        out_a = a + base_a * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = round((c * a + p[i] * base_a * (1 - a)) / out_a)
        p[3] = round(out_a * 255)

    def fill_shape(self, inside, box, colour):
        """Fills where inside(x, y) holds for sample points, within box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = (int(v) for v in box)
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, hits / 16.0)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(px, py):
            if not (x0 <= px <= x1 and y0 <= py <= y1):
                return False
            cx = min(max(px, x0 + radius), x1 - radius)
            cy = min(max(py, y0 + radius), y1 - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius

        self.fill_shape(inside, (x0, y0, x1, y1), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill_shape(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1,
                        (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def polygon(self, points, colour):
        def inside(px, py):
            crossings = False
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    crossings = not crossings
            return crossings

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill_shape(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5 or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                      (x0 - nx, y0 - ny)], colour)

    def vertical_gradient(self, top, bottom, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        span = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            t = (y - y0) / span
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            for x in range(x0, x1):
                self.blend(x, y, colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                p = other.pixels[y * other.width + x]
                if p[3]:
                    self.blend(left + x, top + y, p[:3], p[3] / 255.0)

    def save(self, path, alpha=False, background=(255, 255, 255)):
        """RGB over the background (white where nothing is drawn), or RGBA."""
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                if alpha:
                    rows += bytes((r, g, b, a))
                else:
                    k = a / 255.0
                    rows += bytes(round(c * k + bg * (1 - k)) for c, bg in zip((r, g, b),
                                                                               background))
        _write_png(path, self.width, self.height, 6 if alpha else 2, 8, bytes(rows))

    def save_mask(self, path, threshold=128):
        """A 1-bit grey PNG: white where the picture is opaque, black where it is not."""
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            byte = 0
            for x in range(self.width):
                if self.pixels[y * self.width + x][3] >= threshold:
                    byte |= 0x80 >> (x % 8)
                if x % 8 == 7 or x == self.width - 1:
                    rows.append(byte)
                    byte = 0
        _write_png(path, self.width, self.height, 0, 1, bytes(rows))


def png_bytes(rows):
    """An 8-bit PNG of rows of (r, g, b) or (r, g, b, a) pixels: RGB or RGBA by the pixels' size."""
    channels = len(rows[0][0])
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6 if channels == 4 else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def write_png(path, rows):
    with open(path, "wb") as out:
        out.write(png_bytes(rows))


def _write_png(path, width, height, colour_type, depth, rows):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(rows, 9)) + _chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(data)
