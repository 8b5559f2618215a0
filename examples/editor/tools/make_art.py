#!/usr/bin/env python3
"""Draws the stage editor's pictures as PNG files.

Usage: make_art.py [OUT_DIR]
  OUT_DIR defaults to client/Assets/Arts/models/map/Textures beside this script's folder, the
  folder the editor's tables name ("Assets/Arts/models/map/Textures/...").
  block_{kind}_{look}.png   a cell of the lattice (335 x 170) in look 1, 2 (cracked) or 3 (dark)
  edge_{look}_{piece}.png   one outline side of a cell (piece 1 left, 2 top, 3 right, 4 bottom)
  item_{id}.png             figures: plants, chests and boxes
  marker_{name}.png         small markers of a block's label set
Standard library only; shapes are filled with 4 x 4 supersampling.
"""
import math
import os
import struct
import sys
import zlib

CELL_W, CELL_H = 335, 170
# The corners of a cell in picture pixels (y down): its lattice point, one column on, one row
# on and both, for a column step of (238, 52) and a row step of (97, -118) lattice units.
CORNERS = {"c00": (0, 52), "c01": (238, 0), "c11": (335, 118), "c10": (97, 170)}
# Outline sides in piece order: left (toward column - 1), top (row - 1), right, bottom.
SIDES = [("c00", "c10"), ("c00", "c01"), ("c01", "c11"), ("c10", "c11")]

# Block kinds of 30_blocks.CSV and their colours (r, g, b in 0..1).
KINDS = {
    300000: (0.42, 0.72, 0.32),  # grass, the kind the design import paints
    300001: (0.50, 0.80, 0.38),  # grass, checkerboard A
    300002: (0.36, 0.64, 0.28),  # grass, checkerboard B
    300100: (0.55, 0.55, 0.58),  # stone, no outline
    300200: (0.30, 0.55, 0.85),  # water
    300300: (0.86, 0.76, 0.50),  # sand
}
EDGE_COLOURS = {1: (1.0, 0.95, 0.70), 2: (0.95, 0.55, 0.25), 3: (0.35, 0.35, 0.40)}


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(width, height, colour_at, samples=4):
    """colour_at(x, y) -> (r, g, b, a) or None, at a point in pixels (y down)."""
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    if c is not None:
                        r += c[0] * c[3]
                        g += c[1] * c[3]
                        b += c[2] * c[3]
                        a += c[3]
            if a > 0:
                row += bytes([round(min(1.0, r / a) * 255), round(min(1.0, g / a) * 255),
                              round(min(1.0, b / a) * 255), round(a / samples ** 2 * 255)])
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(row)
    return rows


def inside_polygon(points, x, y):
    inside = False
    for k in range(len(points)):
        (x1, y1), (x2, y2) = points[k], points[k - 1]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


def distance_to_segment(p, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def shade(colour, factor):
    return tuple(min(1.0, c * factor) for c in colour)


def block(colour, look):
    cell = [CORNERS["c00"], CORNERS["c01"], CORNERS["c11"], CORNERS["c10"]]
    # An inset rim, so neighbouring cells read as separate tiles.
    cx, cy = CELL_W / 2, CELL_H / 2
    inner = [(cx + (x - cx) * 0.9, cy + (y - cy) * 0.9) for x, y in cell]
    base = colour if look != 3 else shade(colour, 0.35)
    cracks = [((120, 60), (170, 95)), ((170, 95), (150, 130)), ((170, 95), (225, 100))]

    def at(x, y):
        if not inside_polygon(cell, x, y):
            return None
        if not inside_polygon(inner, x, y):
            return (*shade(base, 0.8), 1.0)
        if look == 2 and any(distance_to_segment((x, y), a, b) < 3 for a, b in cracks):
            return (0.2, 0.15, 0.1, 1.0)
        # A soft light from the top left.
        return (*shade(base, 1.1 - 0.25 * y / CELL_H), 1.0)

    return render(CELL_W, CELL_H, at, samples=2)


def edge(look, piece):
    a, b = CORNERS[SIDES[piece - 1][0]], CORNERS[SIDES[piece - 1][1]]
    colour = EDGE_COLOURS[look]

    def at(x, y):
        return (*colour, 1.0) if distance_to_segment((x, y), a, b) < 5 else None

    return render(CELL_W, CELL_H, at, samples=2)


def circles(parts):
    """parts: (cx, cy, radius, colour) drawn in order, later on top."""
    def at(x, y):
        hit = None
        for cx, cy, radius, colour in parts:
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                hit = (*colour, 1.0)
        return hit
    return at


def boxes(parts):
    """parts: (x0, y0, x1, y1, colour) drawn in order, later on top."""
    def at(x, y):
        hit = None
        for x0, y0, x1, y1, colour in parts:
            if x0 <= x < x1 and y0 <= y < y1:
                hit = (*colour, 1.0)
        return hit
    return at


def both(first, second):
    def at(x, y):
        top = second(x, y)
        return top if top is not None else first(x, y)
    return at


LEAF, DARK_LEAF, TRUNK = (0.25, 0.62, 0.25), (0.16, 0.45, 0.18), (0.45, 0.30, 0.15)
WOOD, DARK_WOOD, GOLD, IRON = (0.62, 0.40, 0.20), (0.42, 0.26, 0.12), (0.95, 0.78, 0.25), (0.55, 0.58, 0.62)

# Items of 12_item.CSV: (width, height, drawing).
ITEMS = {
    120011: (100, 90, circles([(50, 55, 32, DARK_LEAF), (35, 45, 22, LEAF), (62, 42, 20, LEAF)])),
    120012: (120, 100, circles([(40, 60, 30, DARK_LEAF), (80, 60, 30, DARK_LEAF), (60, 40, 30, LEAF)])),
    # Taller than 184 pixels: the figure lifts its picture.
    120100: (150, 210, both(boxes([(65, 120, 85, 210, TRUNK)]),
                            circles([(75, 80, 60, DARK_LEAF), (55, 60, 38, LEAF), (95, 55, 34, LEAF)]))),
    120200: (110, 90, circles([(30, 50, 16, (0.9, 0.3, 0.4)), (60, 40, 16, (0.95, 0.8, 0.2)),
                               (80, 60, 16, (0.7, 0.35, 0.9)), (55, 65, 14, (0.95, 0.5, 0.2))])),
    130001: (80, 80, circles([(40, 40, 30, (0.5, 0.5, 0.5))])),
    130501: (120, 100, boxes([(10, 30, 110, 95, WOOD), (10, 30, 110, 45, DARK_WOOD),
                              (52, 30, 68, 95, GOLD), (54, 50, 66, 64, DARK_WOOD)])),
    130502: (120, 100, boxes([(10, 30, 110, 95, GOLD), (10, 30, 110, 45, WOOD),
                              (52, 30, 68, 95, DARK_WOOD), (54, 50, 66, 64, GOLD)])),
    139301: (100, 100, boxes([(8, 8, 92, 92, WOOD), (8, 8, 92, 18, DARK_WOOD), (8, 82, 92, 92, DARK_WOOD),
                              (8, 8, 18, 92, DARK_WOOD), (82, 8, 92, 92, DARK_WOOD)])),
    139302: (100, 100, boxes([(8, 8, 92, 92, IRON), (8, 45, 92, 55, (0.35, 0.37, 0.4)),
                              (45, 8, 55, 92, (0.35, 0.37, 0.4))])),
}


def star(colour):
    points = [(24 + 22 * math.sin(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
               25 - 22 * math.cos(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45)) for k in range(10)]
    return lambda x, y: (*colour, 1.0) if inside_polygon(points, x, y) else None


MARKERS = {
    "colorful": circles([(24, 24, 20, (0.9, 0.3, 0.5)), (24, 24, 13, (0.3, 0.6, 0.95)),
                         (24, 24, 6, (0.95, 0.85, 0.2))]),
    "reward_active": star((1.0, 0.85, 0.2)),
    "reward_black": star((0.3, 0.3, 0.35)),
    "reward": boxes([(6, 14, 42, 42, WOOD), (6, 14, 42, 20, DARK_WOOD), (21, 14, 27, 42, GOLD)]),
}


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "client", "Assets", "Arts", "models", "map", "Textures")
    os.makedirs(out, exist_ok=True)
    for kind, colour in KINDS.items():
        for look in (1, 2, 3):
            write_png(os.path.join(out, f"block_{kind}_{look}.png"), CELL_W, CELL_H, block(colour, look))
    for look in (1, 2, 3):
        for piece in (1, 2, 3, 4):
            write_png(os.path.join(out, f"edge_{look}_{piece}.png"), CELL_W, CELL_H, edge(look, piece))
    for item, (width, height, drawing) in ITEMS.items():
        write_png(os.path.join(out, f"item_{item}.png"), width, height, render(width, height, drawing))
    for name, drawing in MARKERS.items():
        write_png(os.path.join(out, f"marker_{name}.png"), 48, 48, render(48, 48, drawing))


if __name__ == "__main__":
    main()
