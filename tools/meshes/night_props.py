#!/usr/bin/env python3
"""Low-poly furniture for the night level, built to the size each piece stands at, so legs keep
their thickness and the texture keeps its scale (one repeat a metre) on a long bench and a short
one alike. Deterministic. The level's generator calls `write(kind, size, assets)` for each piece;
run alone it writes one of each kind at a sample size, to look at:

    python3 tools/meshes/night_props.py [ASSETS_DIR]

Every piece fills the box (w, h, d) centred on the origin that its collider fills, so swapping a
cube for it changes the look and nothing a player bumps into. OBJ's usual frame: right-handed,
counter-clockwise fronts (the engine mirrors z on import); every face has its own corners.
"""
import math
import os
import sys

KINDS = ("table", "bench", "desk", "chair", "cabinet", "drawers", "locker", "vending", "counter", "crib",
         "terminal", "plinth", "tank", "press", "conveyor", "shelf")


def box(x0, x1, y0, y1, z0, z1):
    """Six outward quads with their texture corners in metres."""
    def q(a, b, c, d, u):
        return [(p, u(p)) for p in (a, b, c, d)]
    P = lambda x, y, z: (x, y, z)
    return [
        q(P(x0, y0, z1), P(x1, y0, z1), P(x1, y1, z1), P(x0, y1, z1), lambda p: (p[0], p[1])),  # +z
        q(P(x1, y0, z0), P(x0, y0, z0), P(x0, y1, z0), P(x1, y1, z0), lambda p: (-p[0], p[1])),  # -z
        q(P(x1, y0, z1), P(x1, y0, z0), P(x1, y1, z0), P(x1, y1, z1), lambda p: (-p[2], p[1])),  # +x
        q(P(x0, y0, z0), P(x0, y0, z1), P(x0, y1, z1), P(x0, y1, z0), lambda p: (p[2], p[1])),  # -x
        q(P(x0, y1, z1), P(x1, y1, z1), P(x1, y1, z0), P(x0, y1, z0), lambda p: (p[0], -p[2])),  # +y
        q(P(x0, y0, z0), P(x1, y0, z0), P(x1, y0, z1), P(x0, y0, z1), lambda p: (p[0], p[2])),  # -y
    ]


def prism(cx, cz, r, y0, y1, sides=8):
    """An upright many-sided column."""
    faces = []
    ring = [(cx + r * math.cos(2 * math.pi * (s + 0.5) / sides), cz + r * math.sin(2 * math.pi * (s + 0.5) / sides))
            for s in range(sides)]
    for s in range(sides):
        (ax, az), (bx, bz) = ring[s], ring[(s + 1) % sides]
        u0, u1 = s * 2 * math.pi * r / sides, (s + 1) * 2 * math.pi * r / sides
        faces.append([((ax, y0, az), (u0, y0)), ((ax, y1, az), (u0, y1)), ((bx, y1, bz), (u1, y1)), ((bx, y0, bz), (u1, y0))])
    faces.append([((x, y1, z), (x, z)) for x, z in reversed(ring)])
    faces.append([((x, y0, z), (x, z)) for x, z in ring])
    return faces


def legs(w, d, y0, y1, t, inset):
    hx, hz = w / 2 - inset, d / 2 - inset
    out = []
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * hx, sz * hz
            out += box(x - t / 2, x + t / 2, y0, y1, z - t / 2, z + t / 2)
    return out


def piece(kind, w, h, d):
    """The faces of one piece, in a box of w x h x d standing on y = -h/2."""
    X, Y, Z = w / 2, h / 2, d / 2
    b = -Y  # the floor under it
    long_x = w >= d
    f = []
    if kind == "table":
        f += box(-X, X, Y - 0.05, Y, -Z, Z) + legs(w, d, b, Y - 0.05, 0.06, 0.1)
        f += box(-X + 0.1, X - 0.1, Y - 0.14, Y - 0.05, -0.02, 0.02)  # stretcher under the top
    elif kind == "bench":
        f += box(-X, X, Y - 0.05, Y, -Z, Z)
        for s in (-1, 1):  # a slab leg at each end
            if long_x:
                f += box(s * (X - 0.12) - 0.03, s * (X - 0.12) + 0.03, b, Y - 0.05, -Z + 0.04, Z - 0.04)
            else:
                f += box(-X + 0.04, X - 0.04, b, Y - 0.05, s * (Z - 0.12) - 0.03, s * (Z - 0.12) + 0.03)
    elif kind == "desk":
        f += box(-X, X, Y - 0.04, Y, -Z, Z)
        if long_x:
            f += box(-X + 0.02, -X + 0.45, b, Y - 0.04, -Z + 0.03, Z - 0.03)  # drawer pedestal
            f += box(X - 0.05, X - 0.02, b, Y - 0.04, -Z + 0.03, Z - 0.03)   # end panel
            f += box(-X + 0.45, X - 0.05, b + 0.25, Y - 0.04, Z - 0.05, Z - 0.03)  # modesty panel
            for i in range(3):
                y = b + 0.1 + i * (h - 0.2) / 3
                f += box(-X + 0.06, -X + 0.41, y, y + (h - 0.2) / 3 - 0.04, -Z + 0.01, -Z + 0.03)
        else:
            f += box(-X + 0.03, X - 0.03, b, Y - 0.04, -Z + 0.02, -Z + 0.45)
            f += box(-X + 0.03, X - 0.03, b, Y - 0.04, Z - 0.05, Z - 0.02)
            f += box(-X + 0.03, -X + 0.05, b + 0.25, Y - 0.04, -Z + 0.45, Z - 0.05)
            for i in range(3):
                y = b + 0.1 + i * (h - 0.2) / 3
                f += box(X - 0.03, X - 0.01, y, y + (h - 0.2) / 3 - 0.04, -Z + 0.06, -Z + 0.41)
    elif kind == "chair":
        seat = b + 0.45
        f += box(-X, X, seat - 0.05, seat, -Z, Z) + legs(w, d, b, seat - 0.05, 0.04, 0.04)
        f += box(-X, -X + 0.05, seat, Y, -Z + 0.03, Z - 0.03)  # the back, on the -x side
    elif kind in ("cabinet", "drawers", "locker"):
        f += box(-X + 0.01, X - 0.01, b + 0.05, Y, -Z + 0.01, Z - 0.01)
        f += box(-X + 0.04, X - 0.04, b, b + 0.05, -Z + 0.04, Z - 0.04)  # plinth
        # Fronts stand proud of the face the piece shows: its longest side, -z (or -x).
        rows = 4 if kind == "drawers" else 1
        cols = max(1, round((w if long_x else d) / 0.45)) if kind == "locker" else (2 if kind == "cabinet" else 1)
        span = w if long_x else d
        for r in range(rows):
            y0 = b + 0.08 + r * (h - 0.12) / rows
            y1 = y0 + (h - 0.12) / rows - 0.03
            for c in range(cols):
                a0 = -span / 2 + 0.03 + c * (span - 0.06) / cols
                a1 = a0 + (span - 0.06) / cols - 0.02
                if long_x:
                    f += box(a0, a1, y0, y1, -Z - 0.0, -Z + 0.02)
                    f += box(a1 - 0.08, a1 - 0.04, (y0 + y1) / 2 - 0.06, (y0 + y1) / 2 + 0.06, -Z - 0.02, -Z)  # handle
                else:
                    f += box(-X - 0.0, -X + 0.02, y0, y1, a0, a1)
                    f += box(-X - 0.02, -X, (y0 + y1) / 2 - 0.06, (y0 + y1) / 2 + 0.06, a1 - 0.08, a1 - 0.04)
            if kind == "locker":
                for c in range(cols):  # vents at the top of each door
                    a0 = -span / 2 + 0.1 + c * (span - 0.06) / cols
                    for v in range(3):
                        y = Y - 0.2 - v * 0.05
                        if long_x:
                            f += box(a0, a0 + 0.2, y, y + 0.015, -Z - 0.012, -Z)
                        else:
                            f += box(-X - 0.012, -X, y, y + 0.015, a0, a0 + 0.2)
    elif kind == "vending":
        f += box(-X, X, b, Y, -Z, Z)
        f += box(-X + 0.05, X - 0.05, Y - 0.08, Y, -Z, Z)  # a lip on top
    elif kind == "counter":
        f += box(-X, X, Y - 0.05, Y, -Z, Z)                                # worktop
        f += box(-X + 0.03, X - 0.03, b + 0.1, Y - 0.05, -Z + 0.05, Z - 0.03)  # carcass
        f += box(-X + 0.08, X - 0.08, b, b + 0.1, -Z + 0.1, Z - 0.08)         # kick recess
    elif kind == "crib":
        f += box(-X, X, b + 0.3, b + 0.36, -Z, Z)  # mattress board
        for sx in (-1, 1):
            for sz in (-1, 1):
                f += box(sx * X - (0.05 if sx > 0 else 0), sx * X + (0.0 if sx > 0 else 0.05), b, Y,
                         sz * Z - (0.05 if sz > 0 else 0), sz * Z + (0.0 if sz > 0 else 0.05))
        for s in (-1, 1):  # top rails and bars along the long sides
            f += box(-X, X, Y - 0.04, Y, s * Z - 0.02, s * Z + 0.02)
            n = max(3, int(w / 0.1))
            for i in range(1, n):
                x = -X + i * w / n
                f += box(x - 0.012, x + 0.012, b + 0.36, Y - 0.04, s * Z - 0.012, s * Z + 0.012)
        for s in (-1, 1):
            f += box(s * X - 0.02, s * X + 0.02, Y - 0.04, Y, -Z, Z)
    elif kind == "terminal":
        f += box(-X * 0.7, X * 0.7, b, b + h * 0.6, -Z * 0.6, Z * 0.6)  # pedestal
        f += box(-X, X, b + h * 0.6, Y, -Z, Z)                           # head
        f += box(-X - 0.0, X, b, b + 0.04, -Z * 0.8, Z * 0.8)             # foot
    elif kind == "plinth":
        f += box(-X, X, b, b + 0.08, -Z, Z) + box(-X + 0.06, X - 0.06, b + 0.08, Y - 0.06, -Z + 0.06, Z - 0.06)
        f += box(-X + 0.02, X - 0.02, Y - 0.06, Y, -Z + 0.02, Z - 0.02)
    elif kind == "tank":
        r = min(X, Z)
        f += prism(0, 0, r, b, Y - 0.1, 8) + prism(0, 0, r * 0.85, Y - 0.1, Y, 8)
    elif kind == "press":
        f += box(-X, X, b, b + 0.3, -Z, Z)                       # bed
        f += box(-X, X, Y - 0.4, Y, -Z, Z)                       # crown
        for sx in (-1, 1):
            for sz in (-1, 1):
                f += box(sx * (X - 0.15) - 0.1, sx * (X - 0.15) + 0.1, b + 0.3, Y - 0.4,
                         sz * (Z - 0.15) - 0.1, sz * (Z - 0.15) + 0.1)
        f += box(-X + 0.35, X - 0.35, b + 0.9, b + 1.2, -Z + 0.3, Z - 0.3)  # the ram
    elif kind == "conveyor":
        f += box(-X, X, Y - 0.12, Y, -Z, Z)                       # belt
        for sz in (-1, 1):
            f += box(-X, X, Y - 0.2, Y - 0.12, sz * Z - (0.05 if sz > 0 else 0), sz * Z + (0 if sz > 0 else 0.05))
        n = max(2, int(w / 1.2) + 1) if long_x else 2
        for i in range(n):
            x = -X + 0.1 + i * (w - 0.2) / max(1, n - 1)
            f += box(x - 0.05, x + 0.05, b, Y - 0.2, -Z + 0.05, -Z + 0.15) + box(x - 0.05, x + 0.05, b, Y - 0.2, Z - 0.15, Z - 0.05)
    elif kind == "shelf":
        for i in range(4):
            y = b + i * (h - 0.03) / 3
            f += box(-X, X, y, y + 0.03, -Z, Z)
        for sx in (-1, 1):
            f += box(sx * X - (0.03 if sx > 0 else 0), sx * X + (0 if sx > 0 else 0.03), b, Y, -Z, Z)
    else:
        raise ValueError("night props: no piece called " + kind)
    return f


def turned(faces, w, d):
    """The piece with its front on the other side: mirrored across the front axis (its longest
    side), the corners of each face reversed so the fronts still face out."""
    axis = 2 if w >= d else 0
    out = []
    for face in faces:
        out.append([(tuple(-c if i == axis else c for i, c in enumerate(p)), uv) for p, uv in reversed(face)])
    return out


def obj_text(kind, size, back=False):
    w, h, d = size
    lines = ["# %s, %.2f x %.2f x %.2f m (tools/meshes/night_props.py)" % (kind, w, h, d)]
    vi = 0
    faces = piece(kind, w, h, d)
    for face in (turned(faces, w, d) if back else faces):
        for (x, y, z), (u, v) in face:
            lines.append("v %.4f %.4f %.4f" % (x, y, z))
            lines.append("vt %.4f %.4f" % (u, v))
        lines.append("f " + " ".join("%d/%d" % (vi + i + 1, vi + i + 1) for i in range(len(face))))
        vi += len(face)
    return "\n".join(lines) + "\n"


def rel_path(kind, size, back=False):
    return "meshes/night/%s_%s%s.obj" % (kind, "x".join("%d" % round(s * 100) for s in size), "_b" if back else "")


def write(kind, size, assets, back=False):
    """Writes the piece beside the level; its asset path. Fronts (doors, drawers, a desk's open
    side) face -z, or -x for a piece deeper than wide; `back` turns them to +z / +x."""
    rel = rel_path(kind, size, back)
    path = os.path.join(assets, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(obj_text(kind, size, back))
    return rel


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    for k in KINDS:
        print("wrote", write(k, (1.2, 1.0, 0.8), out))
