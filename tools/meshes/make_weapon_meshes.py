#!/usr/bin/env python3
"""Writes the range weapons' own meshes (OBJ) into assets/meshes/weapons/. Deterministic.

    python3 tools/meshes/make_weapon_meshes.py

OBJ's usual frame: right-handed, counter-clockwise fronts (the engine mirrors z on import).
Lengths in metres, the muzzle end toward -z in OBJ (+z in the game).
"""
import math
import os

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "meshes",
                                     "weapons"))


def write(name, verts, faces, comment, both_sides=False):
    os.makedirs(HERE, exist_ok=True)
    if both_sides:  # thin parts are seen from either side
        faces = list(faces) + [tuple(reversed(f)) for f in faces]
    with open(os.path.join(HERE, name), "w") as f:
        f.write("# %s\n" % comment)
        for v in verts:
            f.write("v %.4f %.4f %.4f\n" % v)
        for face in faces:
            f.write("f " + " ".join(str(i + 1) for i in face) + "\n")


def prism(outline, depth):
    """Extrudes a counter-clockwise outline in the x-z plane (y up) by `depth` along y, centred."""
    n = len(outline)
    verts = [(x, -depth / 2, z) for x, z in outline] + [(x, depth / 2, z) for x, z in outline]
    faces = [tuple(reversed(range(n))), tuple(range(n, 2 * n))]
    for i in range(n):
        j = (i + 1) % n
        faces.append((i, j, n + j, n + i))
    return verts, faces


def knife_blade():
    """A flat single-edged blade, 16 cm, lying in the x-z plane; the tip at -z."""
    outline = [(-0.012, 0.0), (0.014, 0.0), (0.010, -0.11), (0.0, -0.16), (-0.012, -0.13)]
    v, f = prism(outline, 0.004)
    # Stand it on its edge: the blade's flat faces to the sides.
    v = [(y, x, z) for x, y, z in v]
    f = [tuple(reversed(face)) for face in f]
    write("knife_blade.obj", v, f, "range knife: blade, 16 cm, edge down, tip toward -z, both sides", True)


def drum(name, radius, length, sides, comment):
    """A many-sided cylinder along z, centred."""
    outline = [(radius * math.cos(2 * math.pi * i / sides), radius * math.sin(2 * math.pi * i / sides))
               for i in range(sides)]
    v, f = prism(outline, length)
    v = [(x, z, y) for x, y, z in v]
    f = [tuple(reversed(face)) for face in f]
    write(name, v, f, comment)


if __name__ == "__main__":
    knife_blade()
    drum("launcher_drum.obj", 0.07, 0.12, 6, "range launcher: six-sided drum, 14 cm across, 12 cm long")
    drum("energy_coil.obj", 0.035, 0.22, 10, "range energy weapon: coil housing, 22 cm long")
    print("wrote the weapon meshes")
