#!/usr/bin/env python3
"""Writes the lab devices' own meshes (OBJ) beside this file. Deterministic.

    python3 assets/meshes/lab/make_lab_meshes.py

OBJ's usual frame: right-handed, counter-clockwise fronts (the engine mirrors z on import).
"""
import math
import os

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "meshes", "lab"))


def write(name, verts, faces, comment):
    with open(os.path.join(HERE, name), "w") as f:
        f.write("# %s\n" % comment)
        for v in verts:
            f.write("v %.4f %.4f %.4f\n" % v)
        for face in faces:
            f.write("f " + " ".join(str(i + 1) for i in face) + "\n")


def dome():
    """Glass cover: a half sphere 1 m across standing on y = 0, open at the bottom."""
    rings, seg = 8, 24
    verts, faces = [], []
    for r in range(rings + 1):
        phi = (math.pi / 2) * r / rings
        for s in range(seg):
            th = 2 * math.pi * s / seg
            verts.append((0.5 * math.cos(phi) * math.cos(th), 0.5 * math.sin(phi), 0.5 * math.cos(phi) * math.sin(th)))
    for r in range(rings):
        for s in range(seg):
            a, b = r * seg + s, r * seg + (s + 1) % seg
            c, d = a + seg, b + seg
            faces.append((a, c, d, b))
    write("dome.obj", verts, faces, "lab glass cover: half sphere, 1 m across, open bottom")


def keycap():
    """A key cap: 1 x 1 x 1 box whose front face (-z) is bevelled in by 15%."""
    b = 0.35
    back = [(-0.5, -0.5, 0.5), (0.5, -0.5, 0.5), (0.5, 0.5, 0.5), (-0.5, 0.5, 0.5)]
    mid = [(-0.5, -0.5, -0.2), (0.5, -0.5, -0.2), (0.5, 0.5, -0.2), (-0.5, 0.5, -0.2)]
    front = [(-b, -b, -0.5), (b, -b, -0.5), (b, b, -0.5), (-b, b, -0.5)]
    verts = back + mid + front
    faces = [(0, 1, 2, 3)[::-1]]  # back, facing +z
    for i in range(4):
        j = (i + 1) % 4
        faces.append((4 + i, 4 + j, j, i))          # sides
        faces.append((8 + i, 8 + j, 4 + j, 4 + i))  # bevel
    faces.append((8, 9, 10, 11)[::-1])  # front, facing -z
    # Front faces were written for a camera looking along +z; OBJ counts the other way.
    write("keycap.obj", verts, [f[::-1] for f in faces], "keypad key cap, 1 m box with a bevelled front")


def leaves():
    """A small plant: seven tapered blades rising from the origin, about 0.5 m tall."""
    verts, faces = [], []
    for i in range(7):
        th = 2 * math.pi * i / 7 + 0.3
        lean = 0.35 + 0.1 * (i % 3)
        h = 0.35 + 0.05 * (i % 4)
        dx, dz = math.cos(th), math.sin(th)
        px, pz = -dz, dx
        base = len(verts)
        w = 0.05
        for t, width in ((0.0, w * 0.4), (0.45, w), (1.0, 0.0)):
            cx, cy, cz = dx * lean * h * t, h * t - 0.1 * t * t, dz * lean * h * t
            verts.append((cx - px * width, cy, cz - pz * width))
            verts.append((cx + px * width, cy, cz + pz * width))
        faces += [(base, base + 1, base + 3, base + 2), (base + 2, base + 3, base + 5, base + 4)]
    write("leaves.obj", verts, faces, "sample plant: seven tapered blades, double-sided material")


if __name__ == "__main__":
    dome()
    keycap()
    leaves()
