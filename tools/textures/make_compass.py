#!/usr/bin/env python3
"""Draws the compass strip (one full turn across its width, north in the middle) and the
compass icons into assets/textures/compass/. Deterministic, pure Python.

    python3 tools/textures/make_compass.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_textures import write_png  # noqa

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures", "compass")

GLYPHS = {  # 5 x 7
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "E": ["11111", "10000", "11110", "10000", "10000", "10000", "11111"],
    "S": ["01111", "10000", "01110", "00001", "00001", "00001", "11110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
}


def strip(width=1440, height=48):
    px = [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]

    def put(x, y, c):
        px[y][x % width] = c

    for deg in range(0, 360, 5):
        # u = heading / 360 + 0.5: north sits in the middle of the texture.
        x = int(((deg / 360.0 + 0.5) % 1.0) * width)
        tall = 18 if deg % 45 == 0 else (11 if deg % 15 == 0 else 6)
        c = (220, 235, 230, 255) if deg % 45 == 0 else (140, 160, 160, 220)
        for y in range(height - tall, height):
            put(x, y, c)
            put(x + 1, y, c)
        letter = {0: "N", 90: "E", 180: "S", 270: "W"}.get(deg)
        if letter:
            col = (240, 90, 70, 255) if letter == "N" else (120, 230, 200, 255)
            for gy, row in enumerate(GLYPHS[letter]):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        for sy in range(3):
                            for sx in range(3):
                                put(x - 7 + gx * 3 + sx, 2 + gy * 3 + sy, col)
    return width, height, px


def icon(shape, color, size=32):
    px = [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]
    c = size / 2 - 0.5
    for y in range(size):
        for x in range(size):
            dx, dy = abs(x - c), abs(y - c)
            inside = {"diamond": dx + dy <= size * 0.45, "ring": 0.28 * size <= (dx * dx + dy * dy) ** 0.5 <= 0.45 * size,
                      "square": max(dx, dy) <= size * 0.36}[shape]
            if inside:
                px[y][x] = color
    return size, size, px


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "strip.png"), *strip())
    write_png(os.path.join(OUT, "loot.png"), *icon("square", (255, 200, 60, 255)))
    write_png(os.path.join(OUT, "zone.png"), *icon("ring", (90, 230, 200, 255)))
    write_png(os.path.join(OUT, "target.png"), *icon("diamond", (240, 80, 60, 255)))
    print("wrote the compass strip and icons")
