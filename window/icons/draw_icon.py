#!/usr/bin/env python3
"""Draws the program's icon: the scalable min_max.svg, the 256-pixel
min_max.png that the program carries, and min_max-<size>.png for the smaller
sizes a desktop asks for (16 to 128 pixels).

The design is on a 64-unit grid, so at 64, 128 and 256 pixels every straight
edge falls on a pixel boundary. Below 64 a plain scaling would put edges
between pixels and blur them, so each of those sizes has its own drawing on
its pixel grid (the same frame, bars, arrows and baseline, with widths and
gaps rounded to whole pixels, and arrows drawn as pixel steps).

    draw_icon.py            writes the files beside this script
    draw_icon.py --check    writes nothing; says which files differ from
                            what it draws, or have a blurred straight edge,
                            and then exits with 1

Only Python's standard library is needed. The check compares pixels, not
the PNG files' bytes, so another zlib's compression is no difference.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Colours as (red, green, blue).
FRAME_LINE = (0x5A, 0x5A, 0x5A)
FRAME_FILL = (0xF2, 0xEF, 0xE6)
LOWEST = (0x2F, 0x7E, 0xBF)    # the shortest bar and its arrow: the minimum
HIGHEST = (0xC8, 0x45, 0x2F)   # the tallest bar and its arrow: the maximum
MIDDLE = (0x7A, 0x9A, 0x3A)    # the bar between, without an arrow
BASELINE = (0x33, 0x33, 0x33)

# The design, in units of the 64-unit grid.
#   margin, border, radius: the frame's transparent margin, its line width
#     and the radius of its outer corners
#   lefts, width: the three bars' left edges and their width
#   tops, bottom: the bars' top edges (lowest, highest, middle) and the
#     bottom edge they share
#   arrows: the tips of the arrows over the lowest and the highest bar and
#     their height (the base is as wide as the bar)
#   baseline: left, right, top and bottom edges of the line under the bars
DESIGN = dict(
    margin=1, border=2, radius=11,
    lefts=(12, 27, 42), width=10,
    tops=(38, 14, 28), bottom=54,
    arrows=((30, 6), (6, 6)),
    baseline=(8, 56, 55, 57),
)

# The sizes under 64, on their own pixel grids, in pixels; arrows gives the
# tips of the two arrows. The arrows are pixel steps, one pixel narrower on
# each side per row, from the tip to a base as wide as the bar, so that their
# height follows from the bar's width: a 3-pixel bar has an arrow of 1 and 3
# pixels, a 4-pixel bar one of 2 and 4.
PIXEL_DRAWINGS = {
    16: dict(
        margin=0, border=1, radius=3,
        lefts=(2, 6, 10), width=3,
        tops=(10, 5, 7), bottom=13,
        arrows=(7, 2),
        baseline=(2, 14, 13, 14),
    ),
    24: dict(
        margin=0, border=1, radius=4,
        lefts=(4, 10, 16), width=4,
        tops=(14, 5, 10), bottom=20,
        arrows=(11, 2),
        baseline=(3, 21, 21, 22),
    ),
    32: dict(
        margin=0, border=1, radius=5,
        lefts=(5, 13, 21), width=6,
        tops=(19, 7, 14), bottom=27,
        arrows=(15, 3),
        baseline=(4, 28, 28, 29),
    ),
    48: dict(
        margin=1, border=2, radius=8,
        lefts=(9, 20, 31), width=8,
        tops=(28, 10, 21), bottom=40,
        arrows=(23, 5),
        baseline=(6, 42, 41, 43),
    ),
}

SCALED_SIZES = (64, 128, 256)


def rounded_rect(x0, y0, x1, y1, r, steps=64):
    """The outline of a rectangle with round corners of radius r, as a
    polygon that keeps within a hundredth of a pixel of the true arcs at
    these sizes."""
    points = []
    corners = ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0),
               (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180))
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def pixel_arrow(left, width, tip):
    """An arrow of pixel rows: the tip row is one pixel wide for an odd
    width and two for an even one, each row below two wider, the last as
    wide as the bar."""
    rows = (width + 1) // 2
    shapes = []
    for row in range(rows):
        inset = rows - 1 - row
        shapes.append(rect(left + inset, tip + row, left + width - inset, tip + row + 1))
    return shapes


def shapes_for(size):
    """What is painted, in order, at the given pixel size: (colour,
    [polygons])."""
    if size in PIXEL_DRAWINGS:
        d, k = PIXEL_DRAWINGS[size], 1
    else:
        d, k = DESIGN, size // 64
    m, b, r = d["margin"] * k, d["border"] * k, d["radius"] * k
    w, bottom = d["width"] * k, d["bottom"] * k
    lefts = [x * k for x in d["lefts"]]
    tops = [y * k for y in d["tops"]]
    bx0, bx1, by0, by1 = (v * k for v in d["baseline"])

    out = [
        (FRAME_LINE, [rounded_rect(m, m, size - m, size - m, r)]),
        (FRAME_FILL, [rounded_rect(m + b, m + b, size - m - b, size - m - b, r - b)]),
    ]
    colours = (LOWEST, HIGHEST, MIDDLE)
    for i, (left, top) in enumerate(zip(lefts, tops)):
        out.append((colours[i], [rect(left, top, left + w, bottom)]))
    if size in PIXEL_DRAWINGS:
        for i, tip in enumerate(d["arrows"]):
            # The bar starts below the arrow's last row, as in the design.
            if tip + (w + 1) // 2 >= tops[i]:
                raise ValueError("at %d pixels the arrow over bar %d runs into it" % (size, i + 1))
            out.append((colours[i], pixel_arrow(lefts[i], w, tip)))
    else:
        for i, (tip, height) in enumerate(d["arrows"]):
            left, tip, height = lefts[i], tip * k, height * k
            out.append((colours[i], [[(left + w / 2, tip), (left + w, tip + height), (left, tip + height)]]))
    out.append((BASELINE, [rect(bx0, by0, bx1, by1)]))
    return out


def coverage(size, polygons):
    """How much of each pixel the polygons cover (0 to 1), computed exactly
    from the signed area each edge sweeps, row by row (the polygons of one
    shape do not overlap)."""
    stride = size + 2
    acc = [0.0] * (stride * size + 2)
    for poly in polygons:
        for (xa, ya), (xb, yb) in zip(poly, poly[1:] + poly[:1]):
            if ya == yb:
                continue
            direction = 1.0
            if ya > yb:
                direction = -1.0
                xa, ya, xb, yb = xb, yb, xa, ya
            dxdy = (xb - xa) / (yb - ya)
            x = xa
            for y in range(max(0, math.floor(ya)), min(size, math.ceil(yb))):
                dy = min(y + 1.0, yb) - max(float(y), ya)
                xnext = x + dxdy * dy
                d = dy * direction
                lo, hi = (x, xnext) if x < xnext else (xnext, x)
                lo_floor = math.floor(lo)
                i0 = int(lo_floor)
                i1 = int(math.ceil(hi))
                base = y * stride
                if i1 <= i0 + 1:
                    mid = 0.5 * (x + xnext) - lo_floor
                    acc[base + i0] += d - d * mid
                    acc[base + i0 + 1] += d * mid
                else:
                    s = 1.0 / (hi - lo)
                    f0 = lo - lo_floor
                    a0 = 0.5 * s * (1.0 - f0) * (1.0 - f0)
                    f1 = hi - i1 + 1.0
                    am = 0.5 * s * f1 * f1
                    acc[base + i0] += d * a0
                    if i1 == i0 + 2:
                        acc[base + i0 + 1] += d * (1.0 - a0 - am)
                    else:
                        a1 = s * (1.5 - f0)
                        acc[base + i0 + 1] += d * (a1 - a0)
                        for xi in range(i0 + 2, i1 - 1):
                            acc[base + xi] += d * s
                        a2 = a1 + (i1 - i0 - 3) * s
                        acc[base + i1 - 1] += d * (1.0 - a2 - am)
                    acc[base + i1] += d * am
                x = xnext
    result = []
    for y in range(size):
        total = 0.0
        row = []
        for xi in range(size):
            total += acc[y * stride + xi]
            row.append(min(1.0, abs(total)))
        result.append(row)
    return result


def draw(size):
    """The icon at the given size as rows of (r, g, b, a) in 0..255."""
    # Painted in floating point with straight alpha, rounded once at the end.
    canvas = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for colour, polygons in shapes_for(size):
        cover = coverage(size, polygons)
        for y in range(size):
            row = canvas[y]
            for x in range(size):
                a = cover[y][x]
                if a < 1e-9:
                    continue
                r0, g0, b0, a0 = row[x]
                out_a = a + a0 * (1.0 - a)
                keep = a0 * (1.0 - a)
                row[x] = tuple((c * a + c0 * keep) / out_a for c, c0 in zip(colour, (r0, g0, b0))) + (out_a,)
    pixels = []
    for row in canvas:
        out = bytearray()
        for r, g, b, a in row:
            alpha = int(math.floor(a * 255.0 + 0.5))
            if alpha == 0:
                out += b"\0\0\0\0"
            else:
                out += bytes(int(math.floor(c + 0.5)) for c in (r, g, b)) + bytes((alpha,))
        pixels.append(bytes(out))
    return pixels


def blended_outside_curves(size, rows):
    """The pixels that are neither transparent nor one of the colours at full
    strength, apart from the frame's round corners and the sloped sides of
    the arrows at the scaled sizes: on a crisp drawing there are none."""
    d, k = (PIXEL_DRAWINGS[size], 1) if size in PIXEL_DRAWINGS else (DESIGN, size // 64)
    m, r = d["margin"] * k, d["radius"] * k
    curves = [(x, y, x + r, y + r) for x in (m, size - m - r) for y in (m, size - m - r)]
    if size not in PIXEL_DRAWINGS:
        for left, (tip, height) in zip(d["lefts"], d["arrows"]):
            curves.append((left * k, tip * k, (left + d["width"]) * k, (tip + height) * k))
    solid = {bytes(c) + b"\xff" for c in (FRAME_LINE, FRAME_FILL, LOWEST, HIGHEST, MIDDLE, BASELINE)}
    found = []
    for y, row in enumerate(rows):
        for x in range(size):
            pixel = row[4 * x:4 * x + 4]
            if pixel[3] == 0 or pixel in solid:
                continue
            if not any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in curves):
                found.append((x, y))
    return found


def png_bytes(size, rows):
    """An 8-bit RGBA PNG, each row with the filter that leaves the smallest
    sum of differences (the usual choice of PNG encoders)."""
    def paeth(a, b, c):
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        if pa <= pb and pa <= pc:
            return a
        return b if pb <= pc else c

    raw = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        candidates = []
        for kind in range(5):
            out = bytearray([kind])
            for i, value in enumerate(row):
                left = row[i - 4] if i >= 4 else 0
                up = previous[i]
                corner = previous[i - 4] if i >= 4 else 0
                predictor = (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]
                out.append((value - predictor) & 0xFF)
            cost = sum(v if v < 128 else 256 - v for v in out[1:])
            candidates.append((cost, kind, out))
        raw += min(candidates)[2]
        previous = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def png_pixels(data):
    """(width, height, rows) of an 8-bit RGBA PNG without interlacing, or
    None for anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, header, idat = 8, None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None or header[2:] != (8, 6, 0, 0, 0):
        return None
    width, height = header[:2]
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def svg_text():
    d = DESIGN
    m, b, r = d["margin"], d["border"], d["radius"]
    line = m + b / 2
    w, bottom = d["width"], d["bottom"]
    bx0, bx1, by0, by1 = d["baseline"]

    def hexa(colour):
        return "#%02x%02x%02x" % colour

    def num(v):
        return ("%g" % v)

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
           "  <!-- Three bars; arrows mark the lowest and the highest. Drawn by draw_icon.py,"
           " with min_max.png and the smaller sizes: change the drawing there. -->",
           '  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>'
           % (num(line), num(line), num(64 - 2 * line), num(64 - 2 * line), num(r - b / 2),
              hexa(FRAME_FILL), hexa(FRAME_LINE), num(b))]
    colours = (LOWEST, HIGHEST, MIDDLE)
    for i, (left, top) in enumerate(zip(d["lefts"], d["tops"])):
        out.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                   % (left, top, w, bottom - top, hexa(colours[i])))
        if i < len(d["arrows"]):
            tip, height = d["arrows"][i]
            out.append('  <polygon points="%s,%d %d,%d %d,%d" fill="%s"/>'
                       % (num(left + w / 2), tip, left, tip + height, left + w, tip + height, hexa(colours[i])))
    out.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
               % (bx0, by0, bx1 - bx0, by1 - by0, hexa(BASELINE)))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def wanted_files():
    """File name -> bytes to write, and for PNGs the pixels to compare."""
    files = {"min_max.svg": (svg_text().encode(), None)}
    for size in sorted(PIXEL_DRAWINGS) + list(SCALED_SIZES):
        name = "min_max.png" if size == 256 else "min_max-%d.png" % size
        rows = draw(size)
        files[name] = (png_bytes(size, rows), (size, size, rows))
    return files


def main(argv):
    check = "--check" in argv[1:]
    folder = HERE
    differ = []
    for name, (data, pixels) in wanted_files().items():
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as f:
                    present = f.read()
            except OSError:
                differ.append(name + " (missing)")
                continue
            same = png_pixels(present) == pixels if pixels else present == data
            if not same:
                differ.append(name)
            elif pixels:
                blended = blended_outside_curves(pixels[0], pixels[2])
                if blended:
                    print("%s: blurred pixels on straight edges, first at %d,%d"
                          % (name, *blended[0]), file=sys.stderr)
                    differ.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if differ:
        print("not as draw_icon.py draws them (run it to redraw): " + ", ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
