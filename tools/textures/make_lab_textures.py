#!/usr/bin/env python3
"""Writes the lab devices' textures (microscope slides, the eyepiece mask, the belt) as
PNGs beside this file. Pure Python (zlib only); the same files every run.

    python3 assets/textures/lab/make_lab_textures.py
"""
import math
import os
import random
import struct
import zlib

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "textures", "lab"))


def write_png(name, w, h, px):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw += bytes(px[y][x])

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(v)))


def cells(name, seed, size, n, base, wall, nucleus, jitter):
    """Cells as a Voronoi pattern: bright walls where two nearest seeds are equally far."""
    rng = random.Random(seed)
    pts = [(rng.random() * size, rng.random() * size) for _ in range(n)]
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            best = [1e9, 1e9]
            for (sx, sy) in pts:
                dx = min(abs(x - sx), size - abs(x - sx))
                dy = min(abs(y - sy), size - abs(y - sy))
                d = math.hypot(dx, dy)
                if d < best[0]:
                    best = [d, best[0]]
                elif d < best[1]:
                    best[1] = d
            edge = max(0.0, 1.0 - (best[1] - best[0]) / 3.0)
            nuc = max(0.0, 1.0 - best[0] / (size / math.sqrt(n) * 0.18))
            noise = rng.uniform(-jitter, jitter)
            c = [base[i] + noise + wall[i] * edge + nucleus[i] * nuc for i in range(3)]
            row.append((clamp(c[0]), clamp(c[1]), clamp(c[2]), 255))
        px.append(row)
    write_png(name, size, size, px)


def blood(name, seed, size):
    rng = random.Random(seed)
    discs = [(rng.random() * size, rng.random() * size, rng.uniform(9, 14)) for _ in range(60)]
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            c = [232, 214, 190]
            for (cx, cy, r) in discs:
                d = math.hypot(x - cx, y - cy)
                if d < r:
                    t = d / r
                    ring = 0.55 + 0.45 * t * t  # biconcave: paler centre
                    c = [200 * ring + 30, 60 * ring + 20, 60 * ring + 25]
            n = rng.uniform(-6, 6)
            row.append((clamp(c[0] + n), clamp(c[1] + n), clamp(c[2] + n), 255))
        px.append(row)
    write_png(name, size, size, px)


def organism(name, seed, size):
    """Organism 7: dark field, a branching body with glowing cyan nodes. Not a plant."""
    rng = random.Random(seed)
    strokes = []

    def branch(x, y, ang, length, depth):
        if depth == 0 or length < 4:
            return
        nx, ny = x + math.cos(ang) * length, y + math.sin(ang) * length
        strokes.append((x, y, nx, ny, depth))
        for _ in range(2):
            branch(nx, ny, ang + rng.uniform(-0.9, 0.9), length * rng.uniform(0.6, 0.8), depth - 1)

    for i in range(5):
        branch(size / 2, size / 2, i * 2 * math.pi / 5 + rng.uniform(-0.2, 0.2), size * 0.16, 6)
    nodes = [(s[2], s[3]) for s in strokes if s[4] <= 2]
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            v = 18 + rng.uniform(-5, 5)
            c = [v * 0.6, v * 0.8, v]
            dmin = 1e9
            for (x0, y0, x1, y1, depth) in strokes:
                vx, vy = x1 - x0, y1 - y0
                t = max(0, min(1, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy + 1e-9)))
                d = math.hypot(x - (x0 + vx * t), y - (y0 + vy * t)) / (0.6 + depth * 0.5)
                dmin = min(dmin, d)
            body = max(0.0, 1.0 - dmin / 2.2)
            c = [c[0] + 70 * body, c[1] + 40 * body, c[2] + 55 * body]
            for (nx, ny) in nodes[::3]:
                d = math.hypot(x - nx, y - ny)
                if d < 7:
                    g = (1 - d / 7) ** 2
                    c = [c[0] + 40 * g, c[1] + 230 * g, c[2] + 220 * g]
            row.append((clamp(c[0]), clamp(c[1]), clamp(c[2]), 255))
        px.append(row)
    write_png(name, size, size, px)


def eyepiece_mask(name, size):
    """Black outside a soft circle, clear inside: the look through an eyepiece."""
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
            a = 0 if d < 0.78 else min(1.0, (d - 0.78) / 0.12)
            row.append((0, 0, 0, clamp(a * 255)))
        px.append(row)
    write_png(name, size, size, px)


def belt(name):
    w, h = 64, 32
    px = [[(38, 40, 42, 255) if (x % 16) > 2 else (22, 23, 24, 255) for x in range(w)] for _ in range(h)]
    write_png(name, w, h, px)


if __name__ == "__main__":
    cells("slide_leaf.png", 7, 192, 70, (70, 130, 60), (120, 150, 60), (-40, -60, 40), 6)
    blood("slide_blood.png", 11, 192)
    organism("slide_organism7.png", 7, 192)
    eyepiece_mask("eyepiece_mask.png", 256)
    belt("belt.png")
