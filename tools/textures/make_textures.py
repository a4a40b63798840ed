#!/usr/bin/env python3
"""Generates the lab's surface textures (tiles, panels, metal, ceiling, a screen) and the
window icon as small PNGs in assets/textures/. Deterministic: the same files every run.

    python3 tools/textures/make_textures.py [output-folder]

Pure Python (zlib only), so it runs anywhere the build does.
"""
import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples of 0..255 ints."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class ValueNoise:
    """Tileable value noise: a grid of random values, smoothly interpolated."""

    def __init__(self, seed, cells):
        rng = random.Random(seed)
        self.cells = cells
        self.v = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, u, v):
        n = self.cells
        x, y = u * n, v * n
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self.v[y0 % n][x0 % n]
        b = self.v[y0 % n][(x0 + 1) % n]
        c = self.v[(y0 + 1) % n][x0 % n]
        d = self.v[(y0 + 1) % n][(x0 + 1) % n]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fbm(layers, u, v):
    total, weight = 0.0, 0.0
    for i, n in enumerate(layers):
        w = 0.5 ** i
        total += n.at(u, v) * w
        weight += w
    return total / weight


def clamp8(x):
    return max(0, min(255, int(round(x * 255))))


def rgba(c, a=1.0):
    return (clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), clamp8(a))


def floor_tiles(size=256, tiles=4, seed=1):
    rng = random.Random(seed)
    grime = [ValueNoise(seed * 10 + i, 4 << i) for i in range(4)]
    tile_shade = [[0.85 + 0.15 * rng.random() for _ in range(tiles)] for _ in range(tiles)]
    stains = [(rng.random(), rng.random(), 0.05 + 0.1 * rng.random()) for _ in range(5)]
    t = size // tiles
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = x / size, y / size
            tx, ty = x % t, y % t
            edge = min(tx, ty, t - 1 - tx, t - 1 - ty)
            g = fbm(grime, u, v)
            shade = tile_shade[y // t][x // t]
            base = (0.56 * shade, 0.60 * shade, 0.58 * shade)
            if edge < 2:  # grout
                k = 0.22 + 0.1 * g
                c = (k, k * 1.02, k * 0.98)
            else:
                near = max(0.0, 1.0 - (edge - 2) / 10.0)  # dirt gathers at the grout
                dark = 1.0 - 0.35 * near * g - 0.25 * max(0.0, g - 0.55)
                c = tuple(ch * dark for ch in base)
            for sx, sy, r in stains:
                dx = min(abs(u - sx), 1 - abs(u - sx))
                dy = min(abs(v - sy), 1 - abs(v - sy))
                d = math.hypot(dx, dy) / r
                if d < 1:
                    k = 1 - 0.3 * (1 - d * d) * g
                    c = (c[0] * k, c[1] * k * 0.97, c[2] * k * 0.9)
            row.append(rgba(c))
        rows.append(row)
    return rows


def wall_panels(size=256, seed=2):
    rng = random.Random(seed)
    streak = [ValueNoise(seed * 10 + i, 8 << i) for i in range(3)]
    blotch = [ValueNoise(seed * 20 + i, 3 << i) for i in range(3)]
    half = size // 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = x / size, y / size
            px, py = x % half, y % half
            edge = min(px, py, half - 1 - px, half - 1 - py)
            s = streak[0].at(u, v * 0.1) * 0.6 + fbm(streak, u * 1.0, v * 0.25) * 0.4
            b = fbm(blotch, u, v)
            base = (0.30, 0.34, 0.37)
            dirt = 1.0 - 0.35 * max(0.0, s - 0.45) - 0.2 * b * v  # streaks run down the wall
            c = tuple(ch * dirt for ch in base)
            if edge < 2:
                c = tuple(ch * 0.35 for ch in base)
            elif edge < 4:
                c = tuple(ch * 1.12 for ch in c)
            for rx, ry in ((8, 8), (half - 9, 8), (8, half - 9), (half - 9, half - 9)):
                if (px - rx) ** 2 + (py - ry) ** 2 <= 5:
                    c = (0.45, 0.47, 0.48) if (px - rx) + (py - ry) < 0 else (0.18, 0.19, 0.2)
            row.append(rgba(c))
        rows.append(row)
    return rows


def metal(size=128, seed=3):
    rng = random.Random(seed)
    brush = [ValueNoise(seed * 10 + i, 16 << i) for i in range(3)]
    scratches = [(rng.random() * size, rng.random() * size, rng.uniform(-0.5, 0.5), rng.randint(8, 40)) for _ in range(40)]
    img = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            n = fbm(brush, x / size * 0.15, y / size)
            k = 0.30 + 0.08 * n
            img[y][x] = [k, k * 1.02, k * 1.05]
    for sx, sy, slope, length in scratches:
        for i in range(length):
            x = int(sx + i) % size
            y = int(sy + i * slope) % size
            img[y][x] = [min(1.0, ch * 1.4) for ch in img[y][x]]
    return [[rgba(c) for c in row] for row in img]


def ceiling(size=128, seed=4):
    rng = random.Random(seed)
    holes = set((rng.randrange(size), rng.randrange(size)) for _ in range(size * size // 18))
    stain = [ValueNoise(seed * 10 + i, 2 << i) for i in range(3)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            s = fbm(stain, x / size, y / size)
            k = 0.62 - 0.12 * max(0.0, s - 0.5)
            c = (k, k * 0.99, k * 0.94)
            if edge < 2:
                c = (0.2, 0.2, 0.2)
            elif (x, y) in holes:
                c = tuple(ch * 0.6 for ch in c)
            row.append(rgba(c))
        rows.append(row)
    return rows


def screen(width=256, height=160, seed=5):
    """A monitor's picture: a dim teal readout with a trace and columns of figures."""
    rng = random.Random(seed)
    bars = [(rng.randrange(12, width // 2 - 20), rng.randrange(4, 14)) for _ in range(14)]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            scan = 0.75 + 0.25 * (y % 2)
            c = [0.02, 0.09, 0.08]
            # Frame.
            if x < 4 or y < 4 or x >= width - 4 or y >= height - 4:
                c = [0.01, 0.02, 0.02]
            else:
                # Trace across the lower half.
                trace = height * 0.72 + math.sin(x * 0.09) * 12 + math.sin(x * 0.31 + 1.0) * 5
                d = abs(y - trace)
                if d < 2.5:
                    c = [0.25, 0.95, 0.75]
                elif d < 6:
                    c = [c[0] + 0.04, c[1] + 0.18 * (1 - d / 6), c[2] + 0.14 * (1 - d / 6)]
                # Text-like rows in the upper left.
                line = (y - 14) // 10
                if 0 <= line < len(bars) // 2 and (y - 14) % 10 < 5:
                    start, words = bars[line]
                    if 14 <= x < 14 + start and (x // 6) % 7 != 0:
                        c = [0.18, 0.7, 0.6]
                # Grid.
                if x % 32 == 0 or y % 32 == 0:
                    c = [c[0] + 0.01, c[1] + 0.04, c[2] + 0.035]
            row.append(rgba([ch * scan for ch in c]))
        rows.append(row)
    return rows


def icon(size=64):
    """The window icon: a specimen flask glowing in the dark."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            # Rounded dark square.
            corner = max(abs(u), abs(v))
            if corner > 0.96:
                row.append((0, 0, 0, 0))
                continue
            c = [0.04, 0.05, 0.06]
            # Flask: a neck and a round body.
            neck = abs(u) < 0.16 and -0.72 < v < -0.1
            body = math.hypot(u, v - 0.28) < 0.48
            if neck or body:
                inside = body and v > 0.1
                c = [0.1, 0.85, 0.6] if inside else [0.55, 0.62, 0.64]
            else:
                glow = max(0.0, 1 - math.hypot(u, v - 0.28) / 0.9)
                c = [c[0], c[1] + 0.25 * glow * glow, c[2] + 0.18 * glow * glow]
            row.append(rgba(c))
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures")
    os.makedirs(out, exist_ok=True)
    jobs = {
        "floor_tiles.png": floor_tiles,
        "wall_panels.png": wall_panels,
        "metal.png": metal,
        "ceiling_tiles.png": ceiling,
        "screen.png": screen,
        "icon.png": icon,
    }
    for name, fn in jobs.items():
        rows = fn()
        write_png(os.path.join(out, name), len(rows[0]), len(rows), rows)
        print("wrote", os.path.normpath(os.path.join(out, name)))


if __name__ == "__main__":
    main()
