#!/usr/bin/python3
"""Writes the picture fixtures of the media tests and, for each, what Pillow decodes from it.

Usage: make_pictures.py OUTDIR
For every fixture NAME it writes OUTDIR/NAME.<ext> (the picture), OUTDIR/NAME.rgb (Pillow's
decode as 8-bit RGB rows, top row first) and a line "NAME FILE WIDTH HEIGHT" in
OUTDIR/manifest.txt. BMP variants that Pillow cannot write are assembled here byte by byte and
then read back with Pillow, so the reference is always Pillow's reading of the exact file.
"""
import io
import random
import struct
import sys

from PIL import Image

rng = random.Random(1234)


def pattern_rgb(w, h):
    im = Image.new("RGB", (w, h))
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = ((x * 255) // max(1, w - 1), (y * 255) // max(1, h - 1),
                        rng.randrange(256))
    return im


def pattern_indexed(w, h, colors):
    return [[(x * 7 + y * 3 + rng.randrange(3)) % colors for x in range(w)] for y in range(h)]


def palette_of(colors):
    return [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(colors)]


def bmp_bytes(w, h, bits, rows, palette=(), compression=0, masks=None, top_down=False,
              header_size=40, pixel_data=None):
    """rows: top-down rows of palette indices (bits <= 8) or of raw pixel ints (16/32) or
    (r, g, b) tuples (24)."""
    if pixel_data is None:
        stride = ((w * bits + 31) // 32) * 4
        order = rows if top_down else list(reversed(rows))
        data = bytearray()
        for row in order:
            line = bytearray(stride)
            for x, v in enumerate(row):
                if bits <= 8:
                    per = 8 // bits
                    shift = (per - 1 - x % per) * bits
                    line[x // per] |= v << shift
                elif bits == 16:
                    struct.pack_into("<H", line, 2 * x, v)
                elif bits == 24:
                    line[3 * x:3 * x + 3] = bytes((v[2], v[1], v[0]))
                else:
                    struct.pack_into("<I", line, 4 * x, v)
            data += line
        pixel_data = bytes(data)
    if header_size == 12:
        info = struct.pack("<IHHHH", 12, w, h, 1, bits)
        pal = b"".join(bytes((b, g, r)) for (r, g, b) in palette)
    else:
        height = -h if top_down else h
        info = struct.pack("<IiiHHIIiiII", header_size, w, height, 1, bits, compression,
                           len(pixel_data), 2835, 2835, len(palette), 0)
        extra = b""
        if masks is not None:
            extra = struct.pack("<III", *masks)
        if header_size > 40:
            extra = extra.ljust(header_size - 40, b"\0")
        info += extra
        pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + len(info) + len(pal)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixel_data), 0, 0, offset)
    return head + info + pal + pixel_data


def rle8(rows):
    """Encodes top-down index rows as RLE8 (bottom row first), with runs and literals."""
    out = bytearray()
    for row in reversed(rows):
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and row[x + run] == row[x] and run < 255:
                run += 1
            if run >= 3 or len(row) - x < 3:
                out += bytes((run, row[x]))
                x += run
            else:
                n = min(len(row) - x, 5)
                out += bytes((0, n)) + bytes(row[x:x + n]) + (b"\0" if n % 2 else b"")
                x += n
        out += b"\0\0"
    out += b"\0\1"
    return bytes(out)


def rle4(rows):
    out = bytearray()
    for row in reversed(rows):
        x = 0
        while x < len(row):
            n = min(len(row) - x, 6)
            if x % 12 == 0 and n >= 4:
                # a run alternating two indices
                out += bytes((n, (row[x] << 4) | row[x + 1]))
                for i in range(n):
                    row[x + i] = row[x + (i % 2)]
            else:
                packed = bytearray((n + 1) // 2)
                for i in range(n):
                    packed[i // 2] |= row[x + i] << (4 if i % 2 == 0 else 0)
                if n < 3:
                    # short literals cannot be written as literals: use runs of one
                    for i in range(n):
                        out += bytes((1, row[x + i] << 4))
                    x += n
                    continue
                out += bytes((0, n)) + packed + (b"\0" if len(packed) % 2 else b"")
            x += n
        out += b"\0\0"
    out += b"\0\1"
    return bytes(out)


fixtures = []


def add(name, ext, data):
    fixtures.append((name, ext, data))


def main(outdir):
    w, h = 37, 23  # odd sizes: every row needs padding
    for bits, colors in ((1, 2), (4, 16), (8, 256)):
        rows = pattern_indexed(w, h, colors)
        add("bmp%d" % bits, "bmp", bmp_bytes(w, h, bits, rows, palette_of(colors)))
    rows = pattern_indexed(w, h, 10)
    add("bmp8_short_palette", "bmp", bmp_bytes(w, h, 8, rows, palette_of(10)))
    add("bmp8_core", "bmp", bmp_bytes(w, h, 8, pattern_indexed(w, h, 256), palette_of(256),
                                      header_size=12))
    rgb = [[(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(w)]
           for _ in range(h)]
    add("bmp24", "bmp", bmp_bytes(w, h, 24, rgb))
    add("bmp24_top_down", "bmp", bmp_bytes(w, h, 24, rgb, top_down=True))
    raw16 = [[rng.randrange(65536) for _ in range(w)] for _ in range(h)]
    add("bmp16_555", "bmp", bmp_bytes(w, h, 16, [[v & 0x7FFF for v in r] for r in raw16]))
    add("bmp16_565", "bmp", bmp_bytes(w, h, 16, raw16, compression=3,
                                      masks=(0xF800, 0x07E0, 0x001F)))
    raw32 = [[rng.randrange(1 << 24) for _ in range(w)] for _ in range(h)]
    add("bmp32", "bmp", bmp_bytes(w, h, 32, raw32))
    add("bmp32_fields_v5", "bmp", bmp_bytes(w, h, 32, raw32, compression=3,
                                            masks=(0xFF0000, 0xFF00, 0xFF), header_size=124))
    rows = [[(x // 4 + y) % 8 if x < 20 else (x * 5 + y) % 256 for x in range(w)]
            for y in range(h)]
    add("bmp_rle8", "bmp", bmp_bytes(w, h, 8, rows, palette_of(256), compression=1,
                                     pixel_data=rle8(rows)))
    rows = [[(x // 3 + y) % 16 for x in range(w)] for y in range(h)]
    add("bmp_rle4", "bmp", bmp_bytes(w, h, 4, rows, palette_of(16), compression=2,
                                     pixel_data=rle4([list(r) for r in rows])))

    def gif(im, **options):
        buf = io.BytesIO()
        im.save(buf, "GIF", **options)
        return buf.getvalue()

    p = Image.new("P", (w, h))
    p.putpalette([c for rgb3 in palette_of(256) for c in rgb3])
    p.putdata([v for row in pattern_indexed(w, h, 256) for v in row])
    add("gif", "gif", gif(p, interlace=False))
    add("gif_interlaced", "gif", gif(p, interlace=True))
    add("gif_transparent", "gif", gif(p, transparency=5, interlace=False))
    small = Image.new("P", (w, h))
    small.putpalette([c for rgb3 in palette_of(16) for c in rgb3])
    small.putdata([v for row in pattern_indexed(w, h, 16) for v in row])
    add("gif16", "gif", gif(small, interlace=False))
    # A frame smaller than its screen, placed at (5, 3), with a transparent index.
    framed = bytearray(gif(small, transparency=2, interlace=False))
    struct.pack_into("<HH", framed, 6, w + 9, h + 6)
    desc = framed.index(b"\x2c\x00\x00\x00\x00")
    struct.pack_into("<HH", framed, desc + 1, 5, 3)
    add("gif_framed", "gif", bytes(framed))

    def jpeg(im, **options):
        buf = io.BytesIO()
        im.save(buf, "JPEG", **options)
        return buf.getvalue()

    photo = pattern_rgb(61, 45)
    add("jpeg420", "jpg", jpeg(photo, quality=90))
    add("jpeg444", "jpg", jpeg(photo, quality=95, subsampling=0))
    add("jpeg_gray", "jpg", jpeg(photo.convert("L"), quality=90))
    add("jpeg_progressive", "jpg", jpeg(photo, quality=85, progressive=True))

    with open("%s/manifest.txt" % outdir, "w") as manifest:
        for name, ext, data in fixtures:
            path = "%s/%s.%s" % (outdir, name, ext)
            with open(path, "wb") as f:
                f.write(data)
            im = Image.open(path)
            im.load()
            ref = im.convert("RGB")
            with open("%s/%s.rgb" % (outdir, name), "wb") as f:
                f.write(ref.tobytes())
            manifest.write("%s %s.%s %d %d\n" % (name, name, ext, ref.width, ref.height))


if __name__ == "__main__":
    main(sys.argv[1])
