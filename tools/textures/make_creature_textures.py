#!/usr/bin/env python3
"""Generates the hurt vignette: a red frame that is clear in the middle and darkens to a
blood red at the edges, as a PNG in assets/textures/creatures/. Deterministic.

    python3 tools/textures/make_creature_textures.py [output-folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_textures import write_png  # noqa


def vignette(size=128):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            d = math.sqrt(dx * dx * 0.8 + dy * dy)  # a little wider than tall
            a = min(1.0, max(0.0, (d - 0.55) / 0.6)) ** 1.6
            row.append((int(120 + 60 * a), 4, 6, int(255 * a)))
        rows.append(row)
    return rows


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                              "assets", "textures", "creatures")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "hurt_vignette.png"), 128, 128, vignette())
    print("wrote", os.path.join(out, "hurt_vignette.png"))
