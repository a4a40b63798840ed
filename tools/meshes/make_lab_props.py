#!/usr/bin/env python3
"""Writes Level0's furniture as low-poly OBJ meshes (assets/meshes/lab/props). Deterministic.

    python3 tools/meshes/make_lab_props.py

Each prop is a handful of blocks joined into one mesh, origin on the floor at its centre
(a wall shelf: at its top's centre), in metres, authored in the engine's frame (+z forward;
the files store z mirrored, as OBJ's right-handed frame wants). Every face carries UVs in metres over the
material's tile, so the lab's metal and panel textures keep their scale on any part.
"""
import os

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "meshes", "lab", "props"))
TILE = 0.5  # metres per texture repeat


class Mesh:
    def __init__(self):
        self.v, self.vt, self.f = [], [], []

    def block(self, lo, hi, faces="xXyYzZ"):
        """An axis-aligned block from corner `lo` to `hi`; `faces` names the sides kept
        (x/X: the -x/+x side, and so on), so blocks that sit against each other drop the
        hidden ones."""
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        sides = {
            "x": [(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)],
            "X": [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)],
            "y": [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
            "Y": [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)],
            "z": [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)],
            "Z": [(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)],
        }
        normal = {"x": (-1, 0, 0), "X": (1, 0, 0), "y": (0, -1, 0), "Y": (0, 1, 0), "z": (0, 0, -1), "Z": (0, 0, 1)}
        for k in faces:
            # Authored in the engine's frame (left-handed); written in OBJ's, z mirrored.
            quad = [(p[0], p[1], -p[2]) for p in sides[k]]
            n = (normal[k][0], normal[k][1], -normal[k][2])
            # Wind counter-clockwise seen from outside (right-handed).
            a, b, c = quad[0], quad[1], quad[2]
            u = [b[i] - a[i] for i in range(3)]
            w = [c[i] - a[i] for i in range(3)]
            cr = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
            if sum(cr[i] * n[i] for i in range(3)) < 0:
                quad = quad[::-1]
            # UVs: the two axes the face spans.
            axes = [i for i in range(3) if n[i] == 0]
            base = len(self.v)
            for p in quad:
                self.v.append(p)
                self.vt.append((p[axes[0]] / TILE, p[axes[1]] / TILE))
            self.f.append([base + i for i in range(4)])
        return self

    def write(self, name, comment):
        os.makedirs(HERE, exist_ok=True)
        with open(os.path.join(HERE, name), "w") as out:
            out.write("# %s\n" % comment)
            for p in self.v:
                out.write("v %.4f %.4f %.4f\n" % p)
            for t in self.vt:
                out.write("vt %.4f %.4f\n" % t)
            for face in self.f:
                out.write("f " + " ".join("%d/%d" % (i + 1, i + 1) for i in face) + "\n")


def legs(m, w, d, h, t, inset=0.04):
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * (w / 2 - inset - t / 2), sz * (d / 2 - inset - t / 2)
            m.block((x - t / 2, 0, z - t / 2), (x + t / 2, h, z + t / 2), "xXzZ")


def lab_bench():
    """2.0 x 0.905 x 0.8 bench: worktop with a lip, a drawer cabinet at the left, steel legs at the right."""
    top = Mesh().block((-1.0, 0.855, -0.4), (1.0, 0.905, 0.4))
    top.block((-1.0, 0.835, -0.4), (1.0, 0.855, -0.37), "xXyzZ")  # the front lip
    top.write("bench_top.obj", "lab bench worktop with a front lip, 2 x 0.8 m at 0.9 m")
    frame = Mesh()
    frame.block((-0.95, 0.02, -0.28), (-0.25, 0.835, 0.38), "xXYzZ")  # cabinet body
    frame.block((-0.95, 0.0, -0.26), (-0.25, 0.02, 0.36), "xXzZ")     # plinth, set back
    for i, (y0, y1) in enumerate(((0.06, 0.30), (0.33, 0.57), (0.60, 0.81))):
        frame.block((-0.92, y0, -0.3), (-0.28, y1, -0.28), "xXyYz")   # drawer fronts
        frame.block((-0.66, (y0 + y1) / 2 - 0.012, -0.32), (-0.54, (y0 + y1) / 2 + 0.012, -0.3), "xXyYz")  # pulls
    for z in (-0.34, 0.34):
        frame.block((0.89, 0, z - 0.025), (0.94, 0.835, z + 0.025), "xXzZ")
    frame.block((-0.25, 0.12, 0.3), (0.94, 0.16, 0.34), "yYzZ")  # back stretcher
    frame.write("bench_frame.obj", "lab bench's drawer cabinet and legs, under its worktop")


def locker(open_front=False):
    """0.55 x 2.0 x 0.6 steel locker, front on -x... built along +x: front at x = +0.275."""
    m = Mesh()
    if open_front:
        m.block((-0.275, 0, -0.3), (-0.245, 2.0, 0.3), "xXyYzZ")    # back
        m.block((-0.245, 0, -0.3), (0.275, 2.0, -0.28), "xXyYzZ")   # sides
        m.block((-0.245, 0, 0.28), (0.275, 2.0, 0.3), "xXyYzZ")
        m.block((-0.245, 1.98, -0.28), (0.275, 2.0, 0.28), "XyY")   # roof
        m.block((-0.245, 0, -0.28), (0.275, 0.08, 0.28), "XY")      # kick plinth
        m.block((-0.245, 0.84, -0.28), (0.25, 0.86, 0.28), "XyY")   # shelf
        m.block((-0.245, 1.7, -0.28), (0.25, 1.72, 0.28), "XyY")    # hat shelf
        m.write("locker_open.obj", "steel locker with no door: back, sides, roof, two shelves")
        return
    m.block((-0.275, 0.08, -0.3), (0.255, 2.0, 0.3))                # body
    m.block((-0.26, 0, -0.28), (0.24, 0.08, 0.28), "XzZ")           # plinth, set back
    m.block((0.255, 0.1, -0.28), (0.27, 1.98, 0.28), "XyYzZ")       # door panel
    for i in range(4):
        y = 1.62 + i * 0.06
        m.block((0.27, y, -0.12), (0.276, y + 0.02, 0.12), "XyYzZ")  # vent louvres
    m.block((0.27, 1.0, 0.18), (0.29, 1.14, 0.21), "XyYzZ")         # handle
    m.write("locker.obj", "steel locker, closed: body, plinth, door panel, louvres, handle; front on +x")


def locker_door():
    """The door leaf alone, 0.03 x 1.96 x 0.58, centred (its hinge is the scene's)."""
    m = Mesh().block((-0.015, -0.98, -0.29), (0.015, 0.98, 0.29))
    for i in range(4):
        y = 0.62 + i * 0.06
        m.block((0.015, y, -0.12), (0.021, y + 0.02, 0.12), "XyYzZ")
    m.block((0.015, -0.05, -0.24), (0.035, 0.09, -0.21), "XyYzZ")
    m.write("locker_door.obj", "steel locker door leaf with louvres and a handle, front on +x")


def table(w=1.6, d=0.9, h=0.76):
    m = Mesh().block((-w / 2, h - 0.04, -d / 2), (w / 2, h, d / 2))
    m.block((-w / 2 + 0.06, h - 0.1, -d / 2 + 0.06), (w / 2 - 0.06, h - 0.04, d / 2 - 0.06), "xXyzZ")  # apron
    legs(m, w, d, h - 0.1, 0.05, inset=0.08)
    m.write("table.obj", "canteen table, 1.6 x 0.9 m, 0.76 m high: top, apron, four legs")


def bench_seat(w=1.6, d=0.35, h=0.44):
    m = Mesh().block((-w / 2, h - 0.05, -d / 2), (w / 2, h, d / 2))
    for x in (-w / 2 + 0.15, w / 2 - 0.15):
        m.block((x - 0.03, 0, -d / 2 + 0.04), (x + 0.03, h - 0.05, d / 2 - 0.04), "xXzZ")
        m.block((x - 0.03, 0, -d / 2 + 0.02), (x + 0.03, 0.04, d / 2 - 0.02), "xXYzZ")
    m.block((-w / 2 + 0.15, 0.12, -0.02), (w / 2 - 0.15, 0.16, 0.02), "yYzZ")
    m.write("bench_seat.obj", "canteen bench seat on two trestles, 1.6 x 0.35 m, 0.44 m high")


def counter(w=0.8, h=1.0, d=4.0):
    m = Mesh().block((-w / 2, h - 0.04, -d / 2), (w / 2 + 0.03, h, d / 2))   # top, overhanging the front
    m.block((-w / 2, 0.1, -d / 2), (w / 2, h - 0.04, d / 2), "xXzZ")         # carcass
    m.block((-w / 2, 0, -d / 2 + 0.02), (w / 2 - 0.06, 0.1, d / 2 - 0.02), "XzZ")  # recessed plinth
    n = 4
    for i in range(n):
        z0 = -d / 2 + 0.04 + i * (d - 0.08) / n
        z1 = z0 + (d - 0.08) / n - 0.03
        m.block((w / 2, 0.14, z0), (w / 2 + 0.015, h - 0.08, z1), "XyYzZ")   # cupboard doors
        m.block((w / 2 + 0.015, h - 0.22, z1 - 0.08), (w / 2 + 0.03, h - 0.12, z1 - 0.06), "XyYzZ")
    m.write("counter.obj", "canteen serving counter, 0.8 x 1.0 x 4.0 m, cupboards on its +x front")


def wall_shelf(w=0.35, d=1.6):
    """A shelf board 0.04 thick (top at y = 0.02) on two brackets, its wall on -x."""
    m = Mesh().block((-w / 2, -0.02, -d / 2), (w / 2, 0.02, d / 2))
    for z in (-d / 2 + 0.15, d / 2 - 0.15):
        m.block((-w / 2, -0.24, z - 0.015), (-w / 2 + 0.03, -0.02, z + 0.015), "xXyzZ")
        m.block((-w / 2 + 0.03, -0.06, z - 0.015), (w / 2 - 0.05, -0.02, z + 0.015), "XyzZ")
    m.write("wall_shelf.obj", "wall shelf on two brackets, its wall on -x, top at 0.02 m")


def pallets(w=0.7, h=0.7, d=0.9, n=3):
    """Pallets stacked `n` high: slatted decks on three runners each."""
    m = Mesh()
    ph = h / n
    for k in range(n):
        y = k * ph
        for x in (-w / 2, -0.05, w / 2 - 0.1):
            m.block((x, y, -d / 2), (x + 0.1, y + ph - 0.03, d / 2))
        for i in range(5):
            z = -d / 2 + i * (d - 0.12) / 4
            m.block((-w / 2, y + ph - 0.03, z), (w / 2, y + ph, z + 0.12))
    m.write("pallets.obj", "three wooden pallets stacked, 0.7 x 0.7 x 0.9 m")


def generator(w=0.3, h=1.2, d=4.0):
    """The power room's generator cabinet: a plinth, a body with cooling fins and a hood."""
    m = Mesh().block((-w / 2, 0, -d / 2), (w / 2, 0.08, d / 2))
    m.block((-w / 2 + 0.02, 0.08, -d / 2 + 0.02), (w / 2 - 0.02, h - 0.1, d / 2 - 0.02), "xXzZ")
    m.block((-w / 2, h - 0.1, -d / 2), (w / 2 + 0.01, h, d / 2))
    for i in range(14):
        z = -d / 2 + 0.25 + i * (d - 0.5) / 13
        m.block((w / 2 - 0.02, 0.2, z - 0.01), (w / 2 + 0.02, h - 0.2, z + 0.01), "XyYzZ")
    m.write("generator.obj", "generator cabinet with cooling fins on its +x face, 0.3 x 1.2 x 4.0 m")


def desk(w=1.3, h=0.9, d=0.7):
    """The sorting desk: worktop apart (desk_top), a side panel at the left, a drawer pedestal
    at the right, a modesty panel at the back (+z); its front is -z."""
    m = Mesh()
    m.block((-w / 2, 0, -d / 2), (-w / 2 + 0.04, h, d / 2))                       # left side panel
    m.block((0.2, 0, -d / 2 + 0.02), (w / 2, h, d / 2))                           # pedestal
    for y0, y1 in ((0.05, 0.33), (0.36, 0.6), (0.63, 0.86)):
        m.block((0.23, y0, -d / 2), (w / 2 - 0.03, y1, -d / 2 + 0.02), "xXyYz")  # drawer fronts
        m.block((0.36, (y0 + y1) / 2 - 0.012, -d / 2 - 0.02), (0.49, (y0 + y1) / 2 + 0.012, -d / 2), "xXyYz")
    m.block((-w / 2 + 0.04, 0.3, d / 2 - 0.04), (0.2, h, d / 2 - 0.02), "yYzZ")   # modesty panel
    m.write("desk.obj", "sorting desk without its top: side panel, drawer pedestal, modesty panel; front on -z")
    top = Mesh().block((-0.67, 0.895, -0.37), (0.67, 0.925, 0.37))
    top.block((-0.67, 0.875, -0.37), (0.67, 0.895, -0.35), "xXyzZ")
    top.write("desk_top.obj", "sorting desk's worktop with a front lip, 1.34 x 0.74 m at 0.925 m")


def conveyor_frame(w=3.6, h=0.8, d=0.7):
    """The belt's frame: two side rails under the belt, legs with feet, cross braces and a
    drip tray; open between, so the rollers and the floor show."""
    m = Mesh()
    for z0, z1 in ((-d / 2, -d / 2 + 0.06), (d / 2 - 0.06, d / 2)):
        m.block((-w / 2, h - 0.14, z0), (w / 2, h, z1))                          # rails
    for x in (-w / 2 + 0.1, -0.6, 0.6, w / 2 - 0.1):
        for z in (-d / 2 + 0.03, d / 2 - 0.03):
            m.block((x - 0.04, 0.03, z - 0.03), (x + 0.04, h - 0.14, z + 0.03), "xXzZ")
            m.block((x - 0.07, 0, z - 0.06), (x + 0.07, 0.03, z + 0.06), "xXYzZ")  # feet
        m.block((x - 0.03, 0.2, -d / 2 + 0.06), (x + 0.03, 0.25, d / 2 - 0.06), "xXyY")  # braces
    m.block((-w / 2 + 0.14, 0.25, -d / 2 + 0.08), (w / 2 - 0.14, 0.28, d / 2 - 0.08))   # drip tray
    m.write("conveyor_frame.obj", "conveyor frame, 3.6 x 0.8 x 0.7 m: rails, legs on feet, braces, a drip tray")


if __name__ == "__main__":
    lab_bench()
    locker()
    locker(open_front=True)
    locker_door()
    table()
    bench_seat()
    counter()
    wall_shelf()
    pallets()
    generator()
    desk()
    conveyor_frame()
