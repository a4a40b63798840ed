#!/usr/bin/env python3
"""Writes the cables' own meshes (OBJ) into assets/meshes/handling/. Deterministic.

    python3 tools/meshes/make_cable_meshes.py

A cable piece is stretched between two neighbouring points by scale alone, so its model
is 2 units long along its forward axis (z -1..1) and 1 unit across, centred on its origin.
"""
import math
import os

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "meshes", "handling"))


def segment(sides=10):
    verts, faces = [], []
    for z in (-1.0, 1.0):
        for s in range(sides):
            a = 2 * math.pi * s / sides
            verts.append((0.5 * math.cos(a), 0.5 * math.sin(a), z))
    for s in range(sides):
        a, b = s, (s + 1) % sides
        faces.append((a, b, b + sides, a + sides))
    # End caps, so a piece seen end-on is not hollow.
    faces.append(tuple(reversed(range(sides))))
    faces.append(tuple(range(sides, 2 * sides)))
    return verts, faces


def main():
    os.makedirs(HERE, exist_ok=True)
    verts, faces = segment()
    with open(os.path.join(HERE, "cable_segment.obj"), "w") as f:
        f.write("# cable piece: a tube 1 unit across, 2 units long along z\n")
        for v in verts:
            f.write("v %.4f %.4f %.4f\n" % v)
        for face in faces:
            f.write("f " + " ".join(str(i + 1) for i in face) + "\n")


if __name__ == "__main__":
    main()
