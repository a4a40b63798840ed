#!/usr/bin/env python3
"""Draws the range's small pick-up icons (attachment kinds, ammunition, the sidearm) as
48x48 PNGs in assets/textures/kit/. Deterministic; pure Python.

    python3 tools/textures/make_kit_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_textures import write_png  # noqa

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "textures",
                                    "kit"))
N = 48


def icon(name, color, shapes):
    """shapes: (x0, y0, x1, y1) boxes in 0..1, y down, filled with `color` on a dark tile."""
    px = []
    for y in range(N):
        row = []
        for x in range(N):
            u, v = (x + 0.5) / N, (y + 0.5) / N
            edge = min(u, v, 1 - u, 1 - v) < 0.05
            c = (46, 70, 66, 255) if edge else (14, 17, 19, 230)
            for x0, y0, x1, y1 in shapes:
                if x0 <= u <= x1 and y0 <= v <= y1:
                    c = color
            row.append(c)
        px.append(row)
    write_png(os.path.join(OUT, name + ".png"), N, N, px)


def main():
    os.makedirs(OUT, exist_ok=True)
    g = (150, 220, 200, 255)
    icon("barrel", g, [(0.15, 0.42, 0.85, 0.58), (0.7, 0.36, 0.88, 0.64)])
    icon("scope", g, [(0.2, 0.38, 0.8, 0.56), (0.12, 0.34, 0.24, 0.6), (0.76, 0.34, 0.88, 0.6), (0.45, 0.56, 0.55, 0.7)])
    icon("stock", g, [(0.15, 0.35, 0.6, 0.55), (0.55, 0.3, 0.85, 0.72)])
    icon("grip", g, [(0.2, 0.25, 0.8, 0.38), (0.42, 0.38, 0.58, 0.82)])
    icon("magazine", g, [(0.36, 0.18, 0.64, 0.82), (0.32, 0.18, 0.68, 0.26)])
    icon("flashlight", (240, 220, 140, 255), [(0.15, 0.4, 0.6, 0.6), (0.6, 0.3, 0.82, 0.7)])
    icon("laser", (240, 90, 80, 255), [(0.15, 0.42, 0.4, 0.58), (0.4, 0.48, 0.9, 0.52)])
    icon("ammo", (220, 180, 90, 255), [(0.22, 0.3, 0.34, 0.8), (0.44, 0.3, 0.56, 0.8), (0.66, 0.3, 0.78, 0.8)])
    icon("shells", (210, 70, 50, 255), [(0.25, 0.3, 0.45, 0.8), (0.55, 0.3, 0.75, 0.8)])
    icon("sidearm", g, [(0.15, 0.3, 0.8, 0.45), (0.2, 0.45, 0.38, 0.8)])
    print("wrote the kit's icons in", OUT)


if __name__ == "__main__":
    main()
