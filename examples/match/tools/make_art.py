#!/usr/bin/env python3
"""Draws the art of the sample game as PNG files and makes its sounds.

Usage: make_art.py SPRITE_DIR SOUND_DIR
  SPRITE_DIR/*.png   the images of the game's atlas, drawn from shapes with 4x4 supersampling
  SOUND_DIR/*.wav    the effects, 16-bit mono at 22.05 kHz, synthesised
  SOUND_DIR/music.ogg  an 8-second loop of four chords, encoded to Ogg Vorbis with sox
Standard library only, and sox for the Ogg file.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import wave
import zlib


def png(path, width, height, pixels):
    """Writes RGBA rows (top first), each a bytes-like of width * 4."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def draw(width, height, shade, samples=4):
    """`shade(x, y)` gives (r, g, b, a) in 0..1 or None at a point in pixel units (y down)."""
    rows = []
    step = 1.0 / samples
    for py in range(height):
        row = bytearray()
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = shade(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    if c is not None:
                        a = c[3]
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes([round(min(1, acc[0] / acc[3]) * 255), round(min(1, acc[1] / acc[3]) * 255),
                              round(min(1, acc[2] / acc[3]) * 255), round(alpha * 255)])
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(row)
    return rows


def hexcolor(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rounded_box(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def polygon_distance(x, y, points):
    """Signed distance to a convex polygon given clockwise or counter-clockwise."""
    inside = True
    best = float("inf")
    n = len(points)
    sign = None
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0, min(1, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(wx - ex * t, wy - ey * t))
        cross = ex * wy - ey * wx
        s = cross > 0
        if sign is None:
            sign = s
        elif s != sign:
            inside = False
    return -best if inside else best


def regular(cx, cy, radius, count, turn):
    return [(cx + radius * math.cos(turn + 2 * math.pi * i / count),
             cy + radius * math.sin(turn + 2 * math.pi * i / count)) for i in range(count)]


# The five gems: a colour, a shape (signed distance in an 80x80 box) and a darker rim.
def gem(color, distance):
    base = hexcolor(color)
    dark = mix(base, (0, 0, 0), 0.45)
    light = mix(base, (1, 1, 1), 0.55)

    def shade(x, y):
        d = distance(x, y)
        if d > 0:
            # A soft shadow below the gem.
            s = distance(x, y - 3)
            return (0, 0, 0, 0.25) if s <= 0 else None
        if d > -3.5:
            return dark + (1,)
        # Light from the top left.
        t = max(0, min(1, (x + y) / 120))
        c = mix(light, base, t ** 0.7)
        hx, hy = x - 28, y - 24
        if hx * hx / 150 + hy * hy / 60 < 1:
            c = mix(c, (1, 1, 1), 0.6)
        return c + (1,)

    return shade


GEMS = [
    ("gem_red", "e8483f", lambda x, y: math.hypot(x - 40, y - 39) - 32),
    ("gem_orange", "f39c2a", lambda x, y: polygon_distance(x, y, [(40, 5), (74, 39), (40, 73), (6, 39)])),
    ("gem_green", "3fbf5a", lambda x, y: rounded_box(x, y, 9, 8, 71, 70, 12)),
    ("gem_blue", "3d8ee8", lambda x, y: polygon_distance(x, y, regular(40, 39, 35, 6, math.pi / 6))),
    ("gem_purple", "9b59d6", lambda x, y: polygon_distance(x, y, regular(40, 45, 38, 3, -math.pi / 2))),
]


def panel(color, rim, radius, size=64, rim_width=3, gloss=0.0):
    base, edge = hexcolor(color), hexcolor(rim)

    def shade(x, y):
        d = rounded_box(x, y, 1, 1, size - 1, size - 1, radius)
        if d > 0:
            return None
        if d > -rim_width:
            return edge + (1,)
        c = base
        if gloss and y < size * 0.45:
            c = mix(base, (1, 1, 1), gloss)
        return c + (1,)

    return shade


def cell(x, y):
    d = rounded_box(x, y, 2, 2, 86, 86, 14)
    return (0.12, 0.16, 0.30, 0.55) if d <= 0 else None


def ring(x, y):
    d = rounded_box(x, y, 2, 2, 86, 86, 16)
    return (1, 0.95, 0.55, 1) if -5 <= d <= 0 else None


def pause_icon(x, y):
    if rounded_box(x, y, 1, 1, 55, 55, 14) > 0:
        return None
    for x0 in (17, 32):
        if rounded_box(x, y, x0, 14, x0 + 8, 42, 2) <= 0:
            return (1, 1, 1, 1)
    return hexcolor("34495e") + (0.9,)


def star(x, y):
    points = []
    for i in range(10):
        r = 30 if i % 2 == 0 else 13
        a = -math.pi / 2 + i * math.pi / 5
        points.append((32 + r * math.cos(a), 34 + r * math.sin(a)))
    # A star is not convex: test the five triangles of its points and the inner pentagon.
    inner = [points[i] for i in range(1, 10, 2)]
    inside = polygon_distance(x, y, inner) <= 0
    for i in range(0, 10, 2):
        tri = [points[i], points[(i + 1) % 10], points[(i - 1) % 10]]
        inside = inside or polygon_distance(x, y, tri) <= 0
    return (1, 0.82, 0.2, 1) if inside else None


def background(x, y):
    t = y / 256
    return mix(hexcolor("2b5876"), hexcolor("4e4376"), t) + (1,)


# Sounds --------------------------------------------------------------------------------------

RATE = 22050


def write_wav(path, samples):
    """Writes samples in [-1, 1] as 16-bit mono."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", round(max(-1, min(1, v)) * 32767)) for v in samples))


def tone(seconds, pitch, level=0.8, attack=0.005, decay=8.0, partials=((1, 1.0),)):
    """A note whose pitch(t) in Hz may glide, rising in `attack` s and dying away exponentially;
    `partials` are (multiple, weight) pairs. It ends on zero."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    total = sum(w for _, w in partials)
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * pitch(t) / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t) * min(1.0, (n - i) / (0.004 * RATE))
        out.append(level * env * sum(w * math.sin(k * phase) for k, w in partials) / total)
    return out


def notes(pitches, each, **kw):
    out = []
    for p in pitches:
        out += tone(each, lambda t, p=p: p, **kw)
    return out


def music():
    """Four chords of two seconds (C, A minor, F, G), soft sines that swell and fade, so the loop
    joins without a click."""
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63),
              (196.00, 246.94, 293.66)]
    out = []
    n = 2 * RATE
    for chord in chords:
        for i in range(n):
            t = i / RATE
            env = math.sin(math.pi * i / n) ** 2
            v = sum(math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t) for f in chord)
            bass = math.sin(math.pi * chord[0] * t)  # an octave below the root
            out.append(0.25 * env * (v / (1.3 * len(chord)) * 0.7 + 0.3 * bass))
    return out


SOUNDS = [
    ("click", lambda: tone(0.05, lambda t: 1400, level=0.5, attack=0.001, decay=60)),
    ("swap", lambda: tone(0.12, lambda t: 500 + 3000 * t, level=0.6, decay=18)),
    ("miss", lambda: tone(0.25, lambda t: 320 - 400 * t, level=0.7, decay=9, partials=((1, 1.0), (3, 0.3)))),
    ("pop", lambda: tone(0.3, lambda t: 880, level=0.8, decay=14, partials=((1, 1.0), (2, 0.4), (3, 0.15)))),
    ("combo", lambda: tone(0.35, lambda t: 1174.66, level=0.8, decay=11, partials=((1, 1.0), (2, 0.4), (3, 0.15)))),
    ("timeup", lambda: notes([784, 659.25, 523.25], 0.22, level=0.8, decay=6)),
    ("best", lambda: notes([523.25, 659.25, 783.99, 1046.5], 0.16, level=0.8, decay=5)),
]


def make_sounds(out):
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS:
        write_wav(os.path.join(out, name + ".wav"), make())
    sox = shutil.which("sox")
    if sox is None:
        sys.exit("make_art.py: sox is needed to encode the music (scripts/install-deps.sh)")
    raw = os.path.join(out, "music.tmp.wav")
    write_wav(raw, music())
    try:
        subprocess.run([sox, raw, os.path.join(out, "music.ogg")], check=True)
    finally:
        os.remove(raw)
    print("sounds: %d effects and the music in %s" % (len(SOUNDS), out))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    make_sounds(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    pictures = [(name, 80, 80, gem(color, shape)) for name, color, shape in GEMS]
    pictures += [
        ("cell", 88, 88, cell),
        ("select", 88, 88, ring),
        ("button", 64, 64, panel("2ecc71", "1e8449", 18, gloss=0.18)),
        ("button_blue", 64, 64, panel("3498db", "21618c", 18, gloss=0.18)),
        ("panel", 64, 64, panel("fdf6e3", "c9a66b", 20, rim_width=4)),
        ("board", 64, 64, panel("1b2440", "7f8fd1", 22, rim_width=3)),
        ("pause", 56, 56, pause_icon),
        ("star", 64, 64, star),
        ("background", 8, 256, background),
        ("shade", 8, 8, lambda x, y: (0, 0, 0, 0.6)),
    ]
    for name, w, h, shade in pictures:
        png(os.path.join(out, name + ".png"), w, h, draw(w, h, shade, 1 if name in ("background", "shade") else 4))
    print("art: %d images in %s" % (len(pictures), out))


if __name__ == "__main__":
    main()
