#!/usr/bin/env python3
"""Writes the creatures' and the story weapons' low-poly meshes (OBJ) to
assets/meshes/creatures/. Deterministic. Every mesh is a few convex parts; the parts are
laid out in the game's frame (y up, +z the way the creature faces) and written in OBJ's
usual right-handed frame (z mirrored; the engine mirrors it back on import), each face
wound so that it faces out of its part.

    python3 tools/meshes/make_creature_meshes.py

Limbs hang from their joint: a limb's origin is its top end and it reaches down to y = -1,
so a template scales it to length and a clip swings it about the joint.
"""
import math
import os

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "meshes",
                                     "creatures"))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Mesh:
    def __init__(self):
        self.verts, self.faces = [], []

    def part(self, verts, faces):
        """A convex part: faces are turned to face away from the part's centre."""
        base = len(self.verts)
        # The game's frame to OBJ's: mirror z.
        vs = [(x, y, -z) for (x, y, z) in verts]
        c = tuple(sum(v[i] for v in vs) / len(vs) for i in range(3))
        self.verts += vs
        for f in faces:
            a, b, d = vs[f[0]], vs[f[1]], vs[f[2]]
            n = cross(sub(b, a), sub(d, a))
            fc = tuple(sum(vs[i][k] for i in f) / len(f) for k in range(3))
            if dot(n, sub(fc, c)) < 0:
                f = f[::-1]
            self.faces.append([base + i for i in f])
        return self

    def write(self, name, comment):
        os.makedirs(HERE, exist_ok=True)
        with open(os.path.join(HERE, name), "w") as out:
            out.write("# %s\n" % comment)
            for v in self.verts:
                out.write("v %.4f %.4f %.4f\n" % v)
            for f in self.faces:
                out.write("f " + " ".join(str(i + 1) for i in f) + "\n")


def frustum(bottom, top):
    """A box between two horizontal rectangles: each (cx, y, cz, half-width, half-depth)."""
    v = []
    for (cx, y, cz, hw, hd) in (bottom, top):
        v += [(cx - hw, y, cz - hd), (cx + hw, y, cz - hd), (cx + hw, y, cz + hd), (cx - hw, y, cz + hd)]
    faces = [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    return v, faces


def box(c, h):
    return frustum((c[0], c[1] - h[1], c[2], h[0], h[2]), (c[0], c[1] + h[1], c[2], h[0], h[2]))


def ellipsoid(c, r, seg=8, rings=5):
    v = [(c[0], c[1] - r[1], c[2])]
    for i in range(1, rings):
        phi = math.pi * i / rings - math.pi / 2
        for s in range(seg):
            th = 2 * math.pi * s / seg
            v.append((c[0] + r[0] * math.cos(phi) * math.cos(th), c[1] + r[1] * math.sin(phi),
                      c[2] + r[2] * math.cos(phi) * math.sin(th)))
    v.append((c[0], c[1] + r[1], c[2]))
    top = len(v) - 1
    faces = []
    for s in range(seg):
        faces.append((0, 1 + (s + 1) % seg, 1 + s))
    for i in range(rings - 2):
        for s in range(seg):
            a, b = 1 + i * seg + s, 1 + i * seg + (s + 1) % seg
            faces.append((a, b, b + seg, a + seg))
    last = 1 + (rings - 2) * seg
    for s in range(seg):
        faces.append((last + s, last + (s + 1) % seg, top))
    return v, faces


def spike(base, tip, r):
    """A four-sided spike from a square base of half-size r around `base` to `tip`."""
    v = [(base[0] - r, base[1], base[2] - r), (base[0] + r, base[1], base[2] - r),
         (base[0] + r, base[1], base[2] + r), (base[0] - r, base[1], base[2] + r), tip]
    return v, [(0, 1, 2, 3), (0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)]


def limb(top=0.06, bottom=0.045):
    """A limb 1 m long hanging from its joint at the origin."""
    return Mesh().part(*frustum((0, -1, 0.01, bottom, bottom * 0.9), (0, 0, 0, top, top * 0.9)))


def main():
    # The infected worker: a hunched torso leaning forward, a long skull with a hanging jaw.
    Mesh().part(*frustum((0, 0, 0, 0.19, 0.12), (0, 0.62, 0.13, 0.27, 0.14))) \
        .part(*frustum((0, 0.5, 0.2, 0.09, 0.06), (0, 0.66, 0.22, 0.06, 0.05))) \
        .write("worker_torso.obj", "infected worker torso, hips at the origin, shoulders 0.62 m up, hunched forward")
    Mesh().part(*ellipsoid((0, 0.13, 0), (0.11, 0.14, 0.125))) \
        .part(*frustum((0, -0.08, 0.1, 0.065, 0.03), (0, 0.05, 0.06, 0.085, 0.05))) \
        .write("worker_head.obj", "infected worker head with an open jaw, neck at the origin")
    limb(0.07, 0.05).write("limb_thick.obj", "limb 1 m long hanging from its joint (legs, upper arms)")
    limb(0.045, 0.03).write("limb_thin.obj", "limb 1 m long hanging from its joint (forearms, spider legs)")
    m = Mesh()
    for i, x in enumerate((-0.04, 0, 0.04)):
        m.part(*spike((x, 0, 0), (x * 1.6, -0.16 - 0.03 * (i == 1), 0.05), 0.018))
    m.part(*box((0, 0.02, 0), (0.06, 0.03, 0.03)))
    m.write("claw.obj", "a hand of three claws, wrist at the origin")
    # A pipe for the armed worker.
    Mesh().part(*frustum((0, -0.9, 0, 0.03, 0.03), (0, 0.05, 0, 0.035, 0.035))) \
        .part(*box((0, -0.88, 0), (0.06, 0.05, 0.06))) \
        .write("pipe.obj", "a length of steel pipe with a valve, held at the origin")

    # The doll spider: a porcelain head far too big on a small body; eight bent legs.
    Mesh().part(*ellipsoid((0, 0.18, 0), (0.2, 0.19, 0.19), 10, 6)) \
        .write("doll_head.obj", "doll spider head, neck at the origin")
    Mesh().part(*ellipsoid((0, 0, 0), (0.16, 0.1, 0.24))) \
        .write("doll_body.obj", "doll spider body, centred")
    m = Mesh()
    m.part(*frustum((0.3, 0.22, 0, 0.02, 0.02), (0, 0, 0, 0.03, 0.03)))
    m.part(*spike((0.3, 0.22, 0), (0.55, -0.2, 0), 0.022))
    m.write("spider_leg.obj", "a doll spider leg bent at the knee, hip at the origin, reaching out along +x")

    # The mannequin: smooth, faceless, jointed.
    Mesh().part(*ellipsoid((0, 0.3, 0), (0.2, 0.32, 0.12), 10, 6)) \
        .part(*frustum((0, -0.05, 0, 0.17, 0.1), (0, 0.12, 0, 0.15, 0.1))) \
        .write("mannequin_torso.obj", "mannequin torso, hips at the origin")
    Mesh().part(*ellipsoid((0, 0.13, 0), (0.1, 0.14, 0.115), 10, 6)) \
        .write("mannequin_head.obj", "mannequin head, an egg without a face, neck at the origin")

    # The insect: a flat, long body, six legs, two feelers.
    m = Mesh().part(*ellipsoid((0, 0.03, 0), (0.05, 0.03, 0.11), 8, 4))
    for side in (-1, 1):
        for z in (-0.05, 0, 0.05):
            m.part(*spike((side * 0.03, 0.03, z), (side * 0.13, 0, z + 0.04 * (z >= 0) - 0.02), 0.006))
        m.part(*spike((side * 0.015, 0.04, 0.1), (side * 0.06, 0.06, 0.24), 0.004))
    m.write("insect.obj", "a crawling insect, belly on y = 0, head along +z")

    # Hole face: a head that is a ring around a hole.
    m = Mesh()
    seg = 10
    for s in range(seg):
        a, b = 2 * math.pi * s / seg, 2 * math.pi * (s + 1) / seg
        r0, r1 = 0.07, 0.16
        pts = []
        for ang in (a, b):
            for r in (r0, r1):
                for z in (-0.1, 0.08):
                    pts.append((r * math.cos(ang), 0.15 + r * math.sin(ang), z))
        m.part(pts, [(0, 1, 3, 2), (4, 6, 7, 5), (0, 2, 6, 4), (1, 5, 7, 3), (0, 4, 5, 1), (2, 3, 7, 6)])
    m.write("holeface_head.obj", "a head that is a ring around a hole, neck at the origin")

    # The story weapons, held along +z.
    Mesh().part(*frustum((0, 0, 0.02, 0.012, 0.02), (0, 0, 0.24, 0.004, 0.002))) \
        .part(*box((0, 0, -0.06), (0.016, 0.02, 0.07))) \
        .part(*box((0, 0, 0.012), (0.03, 0.028, 0.008))) \
        .write("knife.obj", "the story knife: blade along +z, handle behind the origin")
    Mesh().part(*box((0, 0.03, 0.05), (0.018, 0.022, 0.11))) \
        .part(*frustum((0, -0.12, -0.06, 0.016, 0.028), (0, 0.01, -0.02, 0.017, 0.03))) \
        .part(*box((0, 0.035, 0.17), (0.008, 0.008, 0.02))) \
        .write("pistol.obj", "the story pistol: barrel along +z, grip below")


if __name__ == "__main__":
    main()
    print("wrote creature meshes to", HERE)
