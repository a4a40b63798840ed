#!/usr/bin/env python3
# Writes Level1, the night: the facility after the escape, dark but for red emergency lamps,
# a few dying tubes and the player's flashlight. They wake in the
# dark canteen; one corridor leads past six places, one per ending:
#   staff exit (1), vent crawlspace (2), supervisor's office (3), factory floor (4, opened
#   by the head in the specimen jar), freight elevator (5), containment core (6).
# Usable things are looked at within reach and used through the interaction prompt (held E
# or the touch button; kit_prompts.py turns the panels into kit interactables), and take a
# mouse click or a tap on their collider as well.
#
#   python3 tools/scenes/level1.py [ASSETS_DIR]
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "meshes"))
from ui import *  # noqa
import night_props  # noqa
from level1_wing import west_wing  # noqa

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                         "assets")

H = 3.2  # ceiling height
IGNORE_RAYCAST = "Ignore Raycast"  # volumes: the look rays and the pointer pass through them
PLAYER_LAYER, INTERACTABLE_LAYER = 6, 9
# The look trigger on the camera starts inside the player's capsule and must see past
# volumes and the jar: everything but "Ignore Raycast", "Player" and "Interactable".
LOOK_MASK = ~((1 << 2) | (1 << PLAYER_LAYER) | (1 << INTERACTABLE_LAYER))

CAMERA = {"path": "/PlayerRig/CameraHolder/CameraPitch/CameraEffects/Main Camera"}
PLAYER_BODY = {"path": "/PlayerRig/Player"}

# Greybox palette: concrete, tile, painted steel; emergency red and exit green as guides.
CONCRETE = (0.2, 0.205, 0.2, 1)
FLOOR = (0.13, 0.14, 0.14, 1)
CEIL = (0.07, 0.075, 0.08, 1)
TILE = (0.3, 0.32, 0.3, 1)
STEEL = (0.25, 0.27, 0.28, 1)
RUST = (0.3, 0.2, 0.13, 1)
WOOD = (0.24, 0.17, 0.11, 1)
RED_GLOW = (3.0, 0.15, 0.08, 1)
GREEN_GLOW = (0.2, 2.6, 0.7, 1)
AMBER_GLOW = (2.6, 1.5, 0.2, 1)
COLD = (0.7, 0.9, 0.85)
RED = (1.0, 0.1, 0.06)


# Textured surfaces: one material per texture and tiling, so a tile keeps its size on a long
# wall and a short one alike. Written beside the scene (materials/night/).
SURFACES = {"floor": ("textures/floor_tiles.png", 1.6, 1.6, 0.5), "wall": ("textures/wall_panels.png", 2.2, 3.2, 0.35),
            "ceiling": ("textures/ceiling_tiles.png", 1.2, 1.2, 0.05), "metal": ("textures/metal.png", 1.0, 1.0, 0.6)}
_written = set()


def tiled(kind, w, h):
    tex, tw, th, smooth = SURFACES[kind]
    u, v = max(1, round(w / tw)), max(1, round(h / th))
    rel = "materials/night/%s_%dx%d.json" % (kind, u, v)
    if rel not in _written:
        _written.add(rel)
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump({"shader": "Lit", "texture": tex, "tiling": [u, v], "color": "#ffffff", "smoothness": smooth}, f)
            f.write("\n")
    return rel


def surface_for(scale, color, layer):
    """The texture a box wears: tiles underfoot, panels on walls, brushed steel on steel."""
    sx, sy, sz = scale
    if layer == "Ground":
        return tiled("floor", sx, sz)
    if layer == "Wall" and sy >= 2:
        return tiled("wall", max(sx, sz), sy)
    if layer == "Ceiling":
        return tiled("ceiling", sx, sz)
    # Furniture and fittings: brushed metal, tinted by their colour (wood is painted board here).
    return tiled("metal", max(sx, sz), sy)


def mesh(scale, color, emission=None, pos=(0, 0, 0), name="Mesh", rotation=None, material=None):
    colors = [{"name": "_Color", "value": list(color)}]
    if emission:
        colors.append({"name": "_EmissionColor", "value": list(emission)})
    mr = {"type": "MeshRenderer", "primitive": "Cube", "colors": colors}
    if material:
        mr["material"] = material
    o = obj(name, [mr], position=list(pos), scale=list(scale))
    if rotation:
        o["rotation"] = list(rotation)
    return o


def prop(name, pos, scale, color, emission=None, rotation=None):
    """Decoration without a collider; glowing ones stay plain, the rest wear metal."""
    material = None if emission else surface_for(scale, color, "Default")
    tint = tuple(min(1, c * 2.2) for c in color[:3]) + (1,) if material else color
    o = mesh(scale, tint, emission, pos, name, material=material)
    if rotation:
        o["rotation"] = list(rotation)
    return o


# Furniture by name: the low-poly piece it wears (tools/meshes/night_props.py), built to its
# box; "+" turns its front (doors, drawers) to +z, or +x for a piece deeper than wide.
FURNITURE = [("Table", "table"), ("Bench", "bench"), ("Vending machine", "vending"), ("Counter", "counter"),
             ("Camera desk", "desk+"), ("Security desk", "desk"), ("Desk", "desk"), ("Chair", "chair"),
             ("Filing cabinet", "drawers"), ("Plinth", "plinth"), ("Lab bench", "counter"), ("Locker row", "locker"),
             ("Locker body", "locker+"), ("Tank base", "tank"), ("Press", "press"), ("Conveyor", "conveyor"),
             ("Terminal", "terminal"), ("Gun cabinet", "cabinet+"), ("Signal locker", "cabinet+"), ("Crib", "crib"),
             ("Toy chest", "drawers"), ("Shelving", "shelf"), ("Gurney", "table")]


def furniture(name):
    for prefix, kind in FURNITURE:
        if name.startswith(prefix):
            return kind.rstrip("+"), kind.endswith("+")
    return None, False


def solid(name, pos, scale, color, layer="Wall", emission=None, id=None, extra=None, surface=None):
    """A box the player collides with: the collider on the object, the scaled mesh below (or,
    for furniture, its own piece filling the same box)."""
    comps = [{"type": "BoxCollider", "size": list(scale)}] + (extra or [])
    material = surface_for(scale, color, surface or layer)
    lit = tuple(min(1, c * 2.2) for c in color[:3]) + (1,) if material else color  # the texture darkens
    kind, back = furniture(name)
    if kind:
        look = obj("Mesh", [{"type": "MeshRenderer", "mesh": night_props.write(kind, scale, ROOT, back),
                             "material": tiled("metal", 1, 1), "colors": [{"name": "_Color", "value": list(lit)}]}])
    else:
        look = mesh(scale, lit, emission, material=material)
    return obj(name, comps, [look], id=id, layer=layer, position=list(pos))


def floor(name, x0, x1, z0, z1, color=FLOOR):
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    return obj(name, None, [
        solid("Floor", (cx, -0.25, cz), (sx, 0.5, sz), color, layer="Ground"),
        # Solid: no jump clears a wall into the dark above.
        solid("Ceiling", (cx, H + 0.05, cz), (sx, 0.1, sz), CEIL, surface="Ceiling"),
    ])


def wall_x(name, z, x0, x1, gaps=(), color=CONCRETE, lintel=2.4):
    """A wall along x at depth z from x0 to x1, with door openings [(xa, xb)]."""
    parts, x = [], x0
    for i, (a, b) in enumerate(sorted(gaps)):
        if a > x:
            parts.append(solid("%s %d" % (name, i), ((x + a) / 2, H / 2, z), (a - x, H, 0.2), color))
        parts.append(solid("%s lintel %d" % (name, i), ((a + b) / 2, (lintel + H) / 2, z),
                           (b - a, H - lintel, 0.2), color))
        x = b
    if x1 > x:
        parts.append(solid("%s end" % name, ((x + x1) / 2, H / 2, z), (x1 - x, H, 0.2), color))
    return parts


def wall_z(name, x, z0, z1, gaps=(), color=CONCRETE, lintel=2.4):
    """A wall along z at x from z0 to z1, with door openings [(za, zb)]."""
    parts, z = [], z0
    for i, (a, b) in enumerate(sorted(gaps)):
        if a > z:
            parts.append(solid("%s %d" % (name, i), (x, H / 2, (z + a) / 2), (0.2, H, a - z), color))
        parts.append(solid("%s lintel %d" % (name, i), (x, (lintel + H) / 2, (a + b) / 2),
                           (0.2, H - lintel, b - a), color))
        z = b
    if z1 > z:
        parts.append(solid("%s end" % name, (x, H / 2, (z + z1) / 2), (0.2, H, z1 - z), color))
    return parts


def lamp(name, pos, color, intensity, rng, panel=True, id=None, active=True):
    children = []
    if panel:
        glow = tuple(c * 1.8 for c in color) + (1,)
        children.append(mesh((0.7, 0.04, 0.22), (0.5, 0.5, 0.5, 1), glow, (0, H - pos[1] - 0.03, 0)))
    return obj(name, [{"type": "Light", "intensity": intensity, "range": rng, "color": list(color)}], children,
               id=id, active=active, position=list(pos))


def emergency(name, pos, intensity=1.6, rng=7):
    """A red emergency lamp: a glowing housing and a short red light."""
    return obj(name, [{"type": "Light", "intensity": intensity, "range": rng, "color": list(RED)}],
               [mesh((0.22, 0.14, 0.12), (0.3, 0.03, 0.02, 1), RED_GLOW)], position=list(pos))


def sign(name, pos, text_glow, size=(0.9, 0.22, 0.04), rotation=None, light=None):
    """An illuminated sign: the glow colour is the guide (green out, red danger, amber work)."""
    comps = None
    if light:
        comps = [{"type": "Light", "intensity": light[0], "range": light[1],
                  "color": [min(1, c / 3) for c in text_glow[:3]]}]
    glow = [c * 0.55 for c in text_glow[:3]] + [1]  # readable in the fog without blooming into a block
    o = obj(name, comps, [mesh(size, (0.05, 0.05, 0.05, 1), glow)], position=list(pos))
    if rotation:
        o["rotation"] = list(rotation)
    return o


def trigger(name, pos, size, comps, id=None):
    """A plain walk-in volume: its behaviours react to whatever enters it."""
    return obj(name, [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}] + comps,
               id=id, layer=IGNORE_RAYCAST, position=list(pos))


def clickable(name, pos, scale, color, glow, calls, rotation=None):
    """A wall panel: a click or tap on its collider calls `calls`."""
    o = obj(name, [{"type": "BoxCollider", "size": list(scale)},
                   {"type": "ClickAction", "raycastCamera": CAMERA, "onClick": calls}],
            [mesh(scale, color, glow)], layer="Interactable", position=list(pos))
    if rotation:
        o["rotation"] = list(rotation)
    return o


def hinge_door(name, id, pos, color=(0.3, 0.32, 0.3, 1), rotation=None):
    """A door that swings open on the "Open" trigger of the door controller."""
    o = obj(name, [{"type": "Animator", "controller": "animations/Door.controller.json"}], [
        obj("Hinge", None, [solid("Panel", (0.6, 1.1, 0), (1.2, 2.2, 0.08), color)]),
    ], id=id, position=list(pos))
    if rotation:
        o["rotation"] = list(rotation)
    return o






# ---------------------------------------------------------------- the facility shell

def canteen():
    """x -5..5, z -6..4; the player wakes at a table; the only way out is north."""
    parts = [floor("Canteen floor", -5, 5, -6, 4, TILE)]
    parts += wall_x("Canteen south wall", -6, -5, 5)
    parts += wall_z("Canteen west wall", -5, -6, 4)
    parts += wall_z("Canteen east wall", 5, -6, 4)
    parts += wall_x("Canteen north wall", 4, -5, 5, gaps=[(-1.3, 1.3)])
    for i, (x, z) in enumerate([(-2.6, -3.5), (2.6, -3.5), (-2.6, 0.5), (2.6, 0.5)]):
        parts.append(solid("Table %d" % (i + 1), (x, 0.38, z), (2.2, 0.76, 0.9), WOOD, layer="Default"))
        for dz in (-0.75, 0.75):
            parts.append(solid("Bench %d%s" % (i + 1, "ab"[dz > 0]), (x, 0.22, z + dz), (2.0, 0.44, 0.3),
                               STEEL, layer="Default"))
    parts += [
        solid("Vending machine", (-4.45, 1.0, 2.6), (0.9, 2.0, 1.0), (0.12, 0.05, 0.05, 1)),
        prop("Vending glass", (-3.99, 1.15, 2.6), (0.02, 1.2, 0.7), (0.1, 0.2, 0.25, 1), (0.35, 0.6, 0.7, 1)),
        solid("Counter", (3.8, 0.5, -5.2), (2.2, 1.0, 1.2), STEEL, layer="Default"),
        prop("Tray", (-2.2, 0.79, -3.4), (0.45, 0.03, 0.32), (0.2, 0.25, 0.22, 1)),
        # The vending glow is the only thing lit when the player wakes.
        obj("Vending light", [{"type": "Light", "intensity": 1.1, "range": 5, "color": [0.4, 0.7, 0.9]}],
            position=[-3.4, 1.4, 2.6]),
        lamp("Canteen lamp (dying)", (0, 2.9, -1.5), (0.55, 0.65, 0.6), 0.7, 7, id="dyingLamp"),
        emergency("Canteen emergency", (0, 2.6, 3.85), 1.6, 7),
        sign("Canteen exit sign", (0, 2.75, 3.88), GREEN_GLOW, (0.7, 0.2, 0.04)),
    ]
    return parts


def corridor():
    """x -1.5..1.5, z 4..40; openings: west 6.5-8.5 office, west 14.5-16.5 lab, west 23-25
    vent, west 31-33 the west wing, east 6.5-8.5 staff exit, east 14.5-16.5 factory, east 27-29.5 core; the freight
    elevator at the north end."""
    parts = [floor("Corridor floor", -1.5, 1.5, 4, 40)]
    # z 31..33 west: the doorway into the west wing (level1_wing.py builds what lies beyond).
    parts += wall_z("Corridor west wall", -1.5, 4, 40, gaps=[(6.5, 8.5), (14.5, 16.5), (23, 25), (31, 33)])
    parts += wall_z("Corridor east wall", 1.5, 4, 40, gaps=[(6.5, 8.5), (14.5, 16.5), (27, 29.5)])
    for i, z in enumerate(range(6, 40, 4)):
        parts.append(prop("Rib %d" % (i + 1), (0, H - 0.15, z + 1), (3, 0.3, 0.25), (0.11, 0.12, 0.12, 1)))
        parts.append(prop("Pipe %d" % (i + 1), (1.3, 2.6, z + 1), (0.12, 0.12, 4), RUST))
    parts += [
        lamp("Corridor lamp 1", (0, 2.9, 11), COLD, 0.9, 7),
        lamp("Corridor lamp 2", (0, 2.9, 20), COLD, 0.6, 6),
        lamp("Corridor lamp 3", (0, 2.9, 33), COLD, 0.7, 6),
        emergency("Corridor emergency 1", (-1.35, 2.5, 5.5)),
        emergency("Corridor emergency 2", (1.35, 2.5, 18)),
        emergency("Corridor emergency 3", (-1.35, 2.5, 27)),
        emergency("Corridor emergency 4", (1.35, 2.5, 37), 2.0, 8),
        # Signs beside each opening, facing the corridor.
        sign("Sign staff exit", (1.38, 2.55, 7.5), GREEN_GLOW, (0.04, 0.22, 0.9), light=(0.6, 3)),
        sign("Sign supervisor", (-1.38, 2.55, 7.5), AMBER_GLOW, (0.04, 0.22, 0.9)),
        sign("Sign specimen lab", (-1.38, 2.55, 15.5), (0.3, 1.6, 1.6, 1), (0.04, 0.22, 0.9)),
        sign("Sign factory", (1.38, 2.55, 15.5), AMBER_GLOW, (0.04, 0.22, 0.9)),
        sign("Sign vent", (-1.38, 1.9, 22.5), RED_GLOW, (0.04, 0.16, 0.5)),
        sign("Sign containment", (1.38, 2.55, 28.25), RED_GLOW, (0.04, 0.22, 1.1), light=(0.8, 3)),
        sign("Sign freight", (0, 2.7, 39.85), AMBER_GLOW, (1.4, 0.25, 0.04), light=(0.8, 4)),
        # Floor guide stripe towards the far end.
        prop("Guide stripe", (0.9, 0.005, 22), (0.08, 0.01, 35), (0.3, 0.25, 0.05, 1), (0.5, 0.35, 0.05, 1)),
    ]
    return parts


def office_shell():
    """Supervisor's office, west: x -7..-1.5, z 5..11."""
    parts = [floor("Office floor", -7, -1.5, 5, 11, (0.16, 0.12, 0.1, 1))]
    parts += wall_x("Office south wall", 5, -7, -1.5)
    parts += wall_x("Office north wall", 11, -7, -1.5)
    parts += wall_z("Office west wall", -7, 5, 11)
    parts += [
        solid("Desk", (-5.2, 0.4, 8), (1.0, 0.8, 2.2), WOOD, layer="Default"),
        solid("Chair", (-6.1, 0.45, 8), (0.5, 0.9, 0.5), STEEL, layer="Default"),
        prop("Monitor", (-5.3, 1.05, 8.4), (0.05, 0.4, 0.6), (0.02, 0.04, 0.03, 1), (0.1, 0.45, 0.3, 1)),
        solid("Filing cabinet", (-2.2, 0.7, 10.5), (0.8, 1.4, 0.6), STEEL),
        lamp("Desk lamp", (-5.0, 1.3, 7.3), (1.0, 0.75, 0.45), 1.3, 5, panel=False),
        # Security's camera desk: the monitors show the freight end of the corridor.
        solid("Camera desk", (-3.2, 0.4, 5.5), (2.0, 0.8, 0.7), STEEL, layer="Default"),
        prop("Monitor bank", (-3.2, 1.5, 5.15), (1.8, 0.7, 0.06), (0.02, 0.03, 0.03, 1), (0.08, 0.3, 0.22, 1)),
    ]
    return parts


def lab_shell():
    """Specimen lab, west: x -7..-1.5, z 13..19; the jar on a plinth at eye height."""
    parts = [floor("Lab floor", -7, -1.5, 13, 19, TILE)]
    parts += wall_x("Lab south wall", 13, -7, -1.5)
    parts += wall_x("Lab north wall", 19, -7, -1.5)
    parts += wall_z("Lab west wall", -7, 13, 19)
    parts += [
        solid("Plinth", (-5.5, 0.7, 15.5), (0.6, 1.4, 0.6), STEEL),
        solid("Lab bench", (-4.3, 0.45, 18.3), (3.0, 0.9, 0.8), STEEL, layer="Default"),
        prop("Shelf jars", (-4.3, 1.2, 18.55), (2.6, 0.5, 0.2), (0.2, 0.3, 0.25, 1), (0.05, 0.15, 0.1, 1)),
        obj("Jar light", [{"type": "Light", "intensity": 1.4, "range": 4, "color": [0.4, 1.0, 0.8]}],
            position=[-4.6, 2.6, 15.5]),
    ]
    return parts


def staff_exit_shell():
    """Staff exit vestibule, east: x 1.5..6, z 5..10; the staff lift beyond its east wall."""
    parts = [floor("Exit floor", 1.5, 6, 5, 10)]
    parts += wall_x("Exit south wall", 5, 1.5, 6)
    parts += wall_x("Exit north wall", 10, 1.5, 6)
    parts += wall_z("Exit east wall", 6, 5, 10, gaps=[(6.9, 8.1)], lintel=2.25)
    parts += [
        # The lift's door frame: two jambs and a head round the opening, not a panel across it.
        prop("Door jamb L", (5.9, 1.15, 6.85), (0.1, 2.3, 0.1), (0.1, 0.1, 0.1, 1)),
        prop("Door jamb R", (5.9, 1.15, 8.15), (0.1, 2.3, 0.1), (0.1, 0.1, 0.1, 1)),
        prop("Door head", (5.9, 2.3, 7.5), (0.1, 0.1, 1.4), (0.1, 0.1, 0.1, 1)),
        sign("Exit sign", (5.88, 2.6, 7.5), GREEN_GLOW, (0.04, 0.25, 0.8), light=(1.0, 5)),
        solid("Locker row", (3.8, 1.0, 9.6), (3.4, 2.0, 0.6), (0.2, 0.24, 0.22, 1)),
    ]
    # Through the doorway the staff lift: its car has a floor, a lamp and the call panel.
    parts += [floor("Staff lift floor", 6, 8.6, 6.2, 8.8, STEEL)]
    parts += wall_x("Staff lift south wall", 6.2, 6, 8.6, color=STEEL)
    parts += wall_x("Staff lift north wall", 8.8, 6, 8.6, color=STEEL)
    parts += wall_z("Staff lift back wall", 8.6, 6.2, 8.8, color=STEEL)
    parts += [lamp("Staff lift lamp", (7.3, 2.9, 7.5), (1.0, 0.85, 0.6), 2.2, 6)]
    return parts


def factory_shell():
    """Factory floor, east: x 1.5..10, z 12..21."""
    parts = [floor("Factory floor slab", 1.5, 10, 12, 21, (0.12, 0.12, 0.11, 1))]
    parts += wall_x("Factory south wall", 12, 1.5, 10)
    parts += wall_x("Factory north wall", 21, 1.5, 10)
    parts += wall_z("Factory east wall", 10, 12, 21, gaps=[(15.5, 17.5)])
    parts += [
        lamp("Factory lamp", (6, 2.9, 16.5), (1.0, 0.7, 0.35), 0.8, 8),
        emergency("Factory emergency", (9.85, 2.6, 16.5), 1.8, 7),
    ]
    return parts


def vent_shell():
    """The vent crawlspace, west from the corridor: x -12..-1.5, z 23..25, low and narrow."""
    parts = [floor("Vent floor", -12, -1.5, 23, 25, RUST)]
    parts += [
        solid("Vent south", (-6.75, H / 2, 22.9), (10.5, H, 0.2), RUST),
        solid("Vent north", (-6.75, H / 2, 25.1), (10.5, H, 0.2), RUST),
        solid("Vent end", (-12.1, H / 2, 24), (0.2, H, 2.4), RUST),
        prop("Grille (kicked out)", (-1.9, 0.15, 22.7), (0.05, 0.8, 1.2), STEEL, rotation=(70, 0, 0)),
        obj("Vent glow", [{"type": "Light", "intensity": 0.9, "range": 5, "color": [0.3, 1.0, 0.4]}],
            position=[-10.5, 1.0, 24]),
        prop("Slime", (-10.5, 0.01, 24), (1.6, 0.02, 1.6), (0.05, 0.2, 0.05, 1), (0.05, 0.35, 0.08, 1)),
    ]
    return parts


def core_shell():
    """Containment core, east: x 1.5..11, z 24..33; the worker stands by the tank."""
    parts = [floor("Core floor", 1.5, 11, 24, 33, (0.1, 0.11, 0.12, 1))]
    parts += wall_x("Core south wall", 24, 1.5, 11)
    parts += wall_x("Core north wall", 33, 1.5, 11)
    parts += wall_z("Core east wall", 11, 24, 33)
    parts += [
        solid("Tank base", (8.5, 0.3, 28.25), (2.4, 0.6, 2.4), STEEL),
        prop("Tank glass (broken)", (8.5, 1.8, 28.25), (2.0, 2.4, 2.0), (0.1, 0.3, 0.2, 1), (0.02, 0.12, 0.06, 1)),
        emergency("Core emergency 1", (6, 3.0, 24.2), 2.2, 9),
        emergency("Core emergency 2", (6, 3.0, 32.8), 2.2, 9),
    ]
    return parts


# ---------------------------------------------------------------- the level

# The staff lift's leaves: open (tucked into the wall either side) and shut (meeting at 7.5).
STAFF_DOOR_OPEN, STAFF_DOOR_SHUT = (6.55, 8.45), (7.19, 7.81)


def animations():
    """The clips the level's set pieces play (written beside the scene)."""
    def save(rel, data):
        path = os.path.join(ROOT, rel)
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    os.makedirs(os.path.join(ROOT, "materials", "night"), exist_ok=True)
    save("materials/night/feed_vignette.json", {"shader": "Vignette", "color": "#000000",
                                                "floats": {"_VignetteIntensity": 0.45}})
    save("animations/StaffLiftDoorsClose.clip.json", {"length": 1.4, "curves": [
        {"path": "Left leaf", "property": "position.z", "interpolation": "smooth",
         "keys": [[0, STAFF_DOOR_OPEN[0]], [1.4, STAFF_DOOR_SHUT[0]]]},
        {"path": "Right leaf", "property": "position.z", "interpolation": "smooth",
         "keys": [[0, STAFF_DOOR_OPEN[1]], [1.4, STAFF_DOOR_SHUT[1]]]}]})
    save("animations/StaffLiftDoors.controller.json", {"parameters": [{"name": "Close", "type": "Trigger"}], "layers": [{
        "name": "Base Layer", "entry": "Open", "states": [
            {"name": "Open"}, {"name": "Closing", "clip": "animations/StaffLiftDoorsClose.clip.json"}],
        "transitions": [{"from": "Open", "to": "Closing", "conditions": [{"param": "Close", "mode": "If"}]}]}]})
    save("animations/WhiteFade.clip.json", {"length": 3.0, "curves": [
        {"path": "", "property": "CanvasGroup.alpha", "interpolation": "smooth",
         "keys": [[0, 0], [1.0, 1], [1.4, 1], [3.0, 0.3]]}]})
    save("animations/WhiteFade.controller.json", {"layers": [{
        "name": "Base Layer", "entry": "Fade", "states": [{"name": "Fade", "clip": "animations/WhiteFade.clip.json"}]}]})
    save("animations/CoreArmed.clip.json", {"length": 0.1, "events": [{"time": 0, "op": "AlienTriggerActive"}]})
    save("animations/CoreArmed.controller.json", {"parameters": [{"name": "Arm", "type": "Trigger"}], "layers": [{
        "name": "Base Layer", "entry": "Waiting", "states": [
            {"name": "Waiting"}, {"name": "Armed", "clip": "animations/CoreArmed.clip.json"}],
        "transitions": [{"from": "Waiting", "to": "Armed", "conditions": [{"param": "Arm", "mode": "If"}]}]}]})
    # The head in the jar turns to face whoever looks at it, and the lid lifts a little.
    save("animations/SpecimenJarLook.clip.json", {"length": 1.5, "curves": [
        {"path": "Head", "property": "rotation.y", "interpolation": "smooth", "keys": [[0, 0], [1.5, 160]]},
        {"path": "Head", "property": "position.y", "interpolation": "smooth", "keys": [[0, -0.02], [1.5, 0.04]]},
        {"path": "Lid", "property": "position.y", "interpolation": "smooth", "keys": [[0, 0.36], [0.3, 0.38], [0.5, 0.36]]}]})
    save("animations/SpecimenJar.controller.json", {"parameters": [{"name": "LookedAt", "type": "Trigger"}], "layers": [{
        "name": "Base Layer", "entry": "Still", "states": [
            {"name": "Still"}, {"name": "Turned", "clip": "animations/SpecimenJarLook.clip.json"}],
        "transitions": [{"from": "Still", "to": "Turned", "conditions": [{"param": "LookedAt", "mode": "If"}]}]}]})


def level1():
    facility = obj("Facility", None, canteen() + corridor() + office_shell() + lab_shell() + staff_exit_shell()
                   + factory_shell() + vent_shell() + core_shell() + west_wing(), id="facility")

    # The endings' panels, used through the interaction prompt (or a click on the panel).
    go_home = [call("goHome", "GoHomeEnding", "GoHome")]
    fired = [call("fired", "FiredEnding", "Fired")]
    shot = [call("shot", "ShotEnding", "Shot")]
    escape = [call("escape", "EscapeEnding", "ElevatorDown"), call("escape", "EscapeEnding", "Escape")]
    save_here = [{"target": PLAYER_BODY, "component": "PlayerStats", "op": "SaveLevel", "arg": 1}]

    # Ending 1: in the staff lift the panel calls GoHome(); its doors close on the night.
    staff_exit = obj("Staff exit", [{"type": "GoHomeEnding", "GoHomeEndingText": {"ref": "goHomeText"},
                                     "targetAnimator": {"ref": "liftDoors"}, "animationTriggerName": "Close"}], [
        clickable("Exit button", (8.48, 1.62, 8.1), (0.06, 0.3, 0.3), (0.1, 0.3, 0.1, 1), GREEN_GLOW, go_home),
        obj("Staff lift doors", [{"type": "Animator", "controller": "animations/StaffLiftDoors.controller.json"}], [
            solid("Left leaf", (6.1, 1.125, STAFF_DOOR_OPEN[0]), (0.05, 2.25, 0.62), (0.25, 0.35, 0.28, 1)),
            solid("Right leaf", (6.1, 1.125, STAFF_DOOR_OPEN[1]), (0.05, 2.25, 0.62), (0.25, 0.35, 0.28, 1)),
        ], id="liftDoors"),
    ], id="goHome")

    # Ending 3: the supervisor answers from behind the desk and points the player out.
    intercom = obj("Intercom", [{"type": "FiredEnding", "FiredEndingText": {"ref": "firedText"},
                                 "targetAnimator": {"ref": "supervisor"}, "animationTriggerName": "Fire"}], [
        clickable("Intercom panel", (-5.5, 1.62, 10.88), (0.3, 0.4, 0.06), (0.2, 0.15, 0.05, 1), AMBER_GLOW, fired),
        obj("Intercom light", [{"type": "Light", "intensity": 0.8, "range": 3, "color": [1, 0.6, 0.2]}],
            position=[-5.5, 1.9, 10.5]),
        obj("Supervisor", None, id="supervisor", position=[-6.3, 0, 6.9], rotation=[0, 90, 0], template="PersonSupervisor"),
    ], id="fired")

    # Ending 4: hidden until the head in the jar has been seen. The guard waits in the hall
    # beyond the factory; the machines go, the hallway shows, the hazmat guard.
    factory_route = obj("Factory floor", [
        {"type": "ShotEnding", "ShotEndingText": {"ref": "shotText"}, "Factory": {"ref": "factory"},
         "Hallway": {"ref": "factoryHall"}, "Hazmat": {"ref": "hazmat"}, "targetAnimator": {"ref": "shotFlash"},
         "animationTriggerName": "Fade"}], [
        clickable("Hazmat locker", (9.6, 1.2, 14.3), (0.6, 1.8, 0.5), (0.6, 0.45, 0.05, 1), (0.6, 0.45, 0.05, 1), shot),
        sign("Hazmat route", (9.88, 2.6, 16.5), AMBER_GLOW, (0.04, 0.25, 1.4), light=(1.4, 6)),
        prop("Route arrow 1", (4.5, 0.01, 16.5), (1.2, 0.02, 0.25), (0.5, 0.4, 0.05, 1), (1.4, 1.0, 0.1, 1)),
        prop("Route arrow 2", (6.8, 0.01, 16.5), (1.2, 0.02, 0.25), (0.5, 0.4, 0.05, 1), (1.4, 1.0, 0.1, 1)),
    ], id="shot", active=False)

    # Ending 5: the car keeps its own floor when the facility above goes dark.
    freight = obj("Freight elevator", [
        {"type": "EscapeEnding", "EscapeEndingText": {"ref": "escapeText"}, "WhiteFade": {"ref": "whiteFade"},
         "Hallway": {"ref": "lowerHall"}, "objectsToDeactivate": [{"ref": "facility"}, {"ref": "factory"}, None]}], [
        clickable("Car panel", (1.88, 1.6, 41), (0.06, 0.5, 0.3), (0.15, 0.12, 0.05, 1), AMBER_GLOW, escape),
    ], id="escape")

    # Ending 6: stepping into the core arms the scare; looking at the thing ends it.
    creature = obj("Creature", [
        {"type": "BoxCollider", "size": [1, 2.2, 0.8]},
        {"type": "AlienEndingTrigger", "MutateEndingText": {"ref": "mutateText"}, "AlienCreature": {"ref": "creature"},
         "CameraTransform": CAMERA, "Player": PLAYER_BODY, "moveSpeed": 1.2, "FlickerLight": {"ref": "coreFlicker"},
         "targetAnimator": {"ref": "mutateFlash"}, "animationTriggerName": "Fade"},
    ], [
        obj("Figure", template="GrownAlien", position=[0, -1.1, 0]),
        obj("Creature glow", [{"type": "Light", "intensity": 1.2, "range": 4, "color": [0.3, 1, 0.4]}],
            position=[0, 1.2, -0.8]),
    ], id="creature", active=False, position=[8.5, 1.1, 28.25], rotation=[0, -90, 0])
    # Walking in through the doorway arms it: the core's animator plays "Armed", whose event
    # calls AlienTriggerActive (the worker goes, the thing by the tank waits to be seen).
    core = obj("Containment core", [{"type": "AlienEnding", "Worker": {"ref": "worker"},
                                     "AlienScareTrigger": {"ref": "creature"}},
                                    {"type": "Animator", "controller": "animations/CoreArmed.controller.json"}], [
        trigger("Core doorway", (3.2, 1, 28.25), (2.2, 2, 2.5),
                [{"type": "TriggerAnimation", "animator": {"ref": "core", "component": "Animator"},
                  "triggerName": "Arm"}]),
        obj("Worker", None, [obj("Figure", template="PersonWorker")], id="worker", position=[7, 0, 30.5],
            rotation=[0, -120, 0]),
        creature,
        obj("Core flicker", [{"type": "Light", "intensity": 1.3, "range": 7, "color": [0.6, 0.9, 0.8]}],
            [mesh((0.7, 0.04, 0.22), (0.5, 0.5, 0.5, 1), (1.0, 1.4, 1.3, 1), (0, 0.25, 0))],
            id="coreFlicker", position=[7, 2.9, 28.25]),
    ], id="core")

    other_endings = obj("Other endings", None, [staff_exit, intercom, factory_route, freight, core],
                        id="otherEndings")

    return {"objects": [
        obj("Environment", [{"type": "RenderSettings", "ambientColor": [0.05, 0.045, 0.05, 1], "ambientIntensity": 1,
                             "fog": True, "fogMode": "Exponential", "fogColor": [0.012, 0.008, 0.01, 1],
                             "fogDensity": 0.07}]),
        facility,
        # The freight car and what lies below it stay when the facility is switched off.
        obj("Freight car", None, [
            floor("Car floor", -2, 2, 40, 44, STEEL),
            solid("Car west", (-2.1, H / 2, 42), (0.2, H, 4), STEEL),
            solid("Car east", (2.1, H / 2, 42), (0.2, H, 4), STEEL),
            solid("Car back", (0, H / 2, 44.1), (4.4, H, 0.2), STEEL, id="carBack"),
            prop("Car gate", (0, 2.9, 40.05), (4, 0.5, 0.08), (0.35, 0.3, 0.1, 1)),
            lamp("Car lamp", (0, 2.9, 42), (1.0, 0.8, 0.5), 1.0, 5),
        ]),
        obj("Lower hallway", None, [
            prop("Daylight", (0, 1.5, 44.0), (3.6, 2.6, 0.05), (1, 1, 0.95, 1), (3, 3, 2.8, 1)),
            obj("Daylight lamp", [{"type": "Light", "intensity": 2.5, "range": 8, "color": [1, 0.97, 0.9]}],
                position=[0, 1.6, 43]),
        ], id="lowerHall", active=False),
        # Ending 4's props: the machines (hidden at the first step), the hall and the guard.
        obj("Factory", None, [
            solid("Press", (5.5, 1.2, 14), (2.0, 2.4, 1.6), RUST),
            solid("Conveyor", (5.5, 0.5, 19.5), (6, 1.0, 1.0), STEEL),
            prop("Crate", (3, 0.4, 19.6), (0.8, 0.8, 0.8), WOOD),
        ], id="factory"),
        obj("Factory hallway", None, [
            lamp("Hall lamp", (11.5, 2.9, 16.5), (1, 0.9, 0.75), 1.8, 8),
        ], id="factoryHall", active=False, position=[0, 0, 0]),
        obj("Hazmat guard", None, [obj("Figure", template="PersonWorker", set=[
            {"path": "Body/" + part, "component": "MeshRenderer", "colors": [{"name": "_Color", "value": [0.75, 0.6, 0.1, 1]}]}
            for part in ("Torso", "Arm L", "Arm R")] + [
            {"path": "Body/Head", "component": "MeshRenderer", "colors": [{"name": "_Color", "value": [0.15, 0.15, 0.14, 1]}]}])],
            id="hazmat", active=False, position=[11.2, 0, 16.5], rotation=[0, -90, 0]),
        other_endings,
        # Ending 2: the lair at the far end of the crawlspace; whoever crawls in is held.
        obj("Lair", [{"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 1.6]},
                     {"type": "Caught", "targetBody": PLAYER_BODY, "objectToActivate": {"ref": "caughtText"},
                      "OtherEndings": {"ref": "otherEndings"}, "SCIFISOUND": {"ref": "scifi"},
                      "HelpMeSOUND": {"ref": "helpMe"}, "soundToFadeOut": {"ref": "ambience"}}],
            layer=IGNORE_RAYCAST, position=[-10.5, 1.1, 24]),
        # The specimen jar: looking at the head opens the factory route and closes exits 1 and 3.
        obj("Specimen jar", [
            {"type": "BoxCollider", "size": [0.6, 0.8, 0.6]},
            {"type": "Animator", "controller": "animations/SpecimenJar.controller.json"},
            {"type": "ObjectLookAnimation", "detectionRange": 10, "ShotEnding": {"ref": "shot"},
             "FiredEnding": {"ref": "fired"}, "GoHomeEnding": {"ref": "goHome"},
             "HeadInHandSound": {"ref": "jarSound"}, "animator": {"ref": "jar"}, "animationTrigger": "LookedAt"},
        ], [mesh((0.46, 0.66, 0.46), (0.25, 0.45, 0.4, 1), (0.12, 0.35, 0.28, 1), name="Glass"),
            mesh((0.2, 0.24, 0.2), (0.55, 0.45, 0.38, 1), (0.1, 0.08, 0.06, 1), (0, -0.02, 0), "Head"),
            mesh((0.5, 0.05, 0.5), (0.35, 0.35, 0.33, 1), pos=(0, 0.36, 0), name="Lid")],
            id="jar", layer=INTERACTABLE_LAYER, position=[-5.5, 1.75, 15.5]),
        obj("Head in hand", [{"type": "AudioSource", "clip": "sounds/whisper_help_me.ogg", "loop": False,
                              "playOnAwake": True, "outputAudioMixerGroup": "Voice"}], id="jarSound", active=False),
        obj("Night ambience", [{"type": "AudioSource", "clip": "sounds/ambience_facility.ogg", "loop": True,
                                "playOnAwake": True, "volume": 0.7, "outputAudioMixerGroup": "Ambience"}],
            id="ambience"),
        obj("Sci-fi hum", [{"type": "AudioSource", "clip": "sounds/hum.ogg", "loop": True, "playOnAwake": True,
                            "outputAudioMixerGroup": "SFX"}], id="scifi", active=False),
        obj("Help me", [{"type": "AudioSource", "clip": "sounds/whisper_help_me.ogg", "playOnAwake": True,
                         "outputAudioMixerGroup": "Voice"}], id="helpMe", active=False),
        obj("Shift radio", [{"type": "DontDestroy"}]),
        # Twenty seconds after waking the dying lamp gives out for five, and in the dark at the
        # far end of the corridor someone stands and watches; when the lamp comes back they are
        # gone. A trigger body: it stands in nobody's way.
        obj("Canteen blackout", [{"type": "ToggleObjects", "objectToActivate": {"ref": "glimpse"},
                                  "objectToDeactivate": {"ref": "dyingLamp"}}]),
        obj("Glimpse", None, [obj("Figure", template="PersonWorker", set=[
            {"component": "CapsuleCollider", "isTrigger": True}])],
            id="glimpse", active=False, position=[0.3, 0, 30.5], rotation=[0, 180, 0]),
        # The player wakes at a canteen table, facing the way out.
        # A death here also offers the night's save: the continue goes back to it.
        {"template": "Player", "position": [0, 1.02, -2.6], "set": [{
            "path": "Player", "component": "PlayerStats", "events": {"OnDeath": [
                {"target": {"path": "/PlayerRig/PlayerTouchUI/DeathScreen"}, "op": "SetActive", "arg": True},
                {"target": {"ref": "continueButton"}, "op": "SetActive", "arg": True},
                {"target": {"ref": "whereLabel"}, "op": "SetActive", "arg": False},
                {"target": {"ref": "lampButton"}, "op": "SetActive", "arg": False}]}}]},
        # Rides on the player's camera: the look that wakes the thing in the core.
        obj("Night eye", [{"type": "NightLevelEye"},
                          {"type": "CameraLookAtTrigger", "detectionDistance": 10, "detectionLayer": LOOK_MASK}]),
        # The pause panel hides the level's prompts and labels and the held weapons under it.
        # The security camera over the freight end; its picture reaches the camera desk's screens
        # through a render texture, with the retro look (and a wireframe test view) switchable there.
        obj("Security camera", [{"type": "Camera", "fieldOfView": 70, "clearFlags": "SolidColor",
                                 "backgroundColor": [0, 0, 0, 1], "farClipPlane": 45}], [
            obj("PostEffectRetro", template="PostEffectRetro", id="retroFx", set=[
                {"component": "PostEffects", "vignetteMaterial": "materials/night/feed_vignette.json"}]),
            obj("PostEffectWireframe", template="PostEffectWireframe", id="wireFx", active=False),
        ], id="securityCam", position=[0, 2.9, 39.5], rotation=[12, 180, 0]),
        obj("Security feed", [{"type": "UIRenderTexture", "UICamera": {"ref": "securityCam", "component": "Camera"},
                               "UIImage": {"ref": "feed", "component": "RawImage"}, "useScreenSize": False, "size": [480, 270]}]),
        # The screens come on at the desk and go off once the player walks anywhere else in the
        # office or out of it: the volumes round the desk keep clear of it by more than a body.
        trigger("Camera desk volume", (-3.2, 1, 6.4), (2.0, 2, 1.2),
                [{"type": "ActivateOnTrigger", "objectToActivate": {"ref": "camScreens"}}]),
    ] + [trigger("Away from the desk %d" % (i + 1), pos, size,
                 [{"type": "DeactivateObjects", "objectsToDeactivate": [{"ref": "camScreens"}]}])
         for i, (pos, size) in enumerate([((-4.25, 1, 9.3), (5.3, 2, 3.2)), ((-6.0, 1, 6.1), (1.8, 2, 2.0)),
                                          ((-1.0, 1, 7.5), (0.6, 2, 2.2))])] + [
        # The canteen's save terminal: the night resumes here after a death.
        obj("Save terminal", None, [
            solid("Terminal", (-4.75, 0.6, -1.5), (0.4, 1.2, 0.7), STEEL),
            prop("Terminal screen", (-4.54, 1.05, -1.5), (0.02, 0.3, 0.45), (0.02, 0.05, 0.04, 1), (0.1, 0.6, 0.4, 1)),
            clickable("Save key", (-4.53, 0.8, -1.5), (0.03, 0.1, 0.25), (0.1, 0.3, 0.2, 1), (0.2, 0.9, 0.5, 1), save_here),
        ]),
        # The flashlight rides on the view: F or the lamp button.
        obj("Flashlight", [{"type": "FollowView", "target": {"path": CAMERA["path"], "component": "Transform"}},
                           {"type": "AudioSource", "playOnAwake": False, "outputAudioMixerGroup": "SFX"},
                           {"type": "FlashlightMask", "Light": {"ref": "beam"}, "src": {"ref": "flashlight", "component": "AudioSource"},
                            "Sound1": "sounds/ui_click.ogg"}], [
            obj("Beam", [{"type": "Light", "lightType": "Spot", "spotAngle": 48, "intensity": 2.4, "range": 16,
                          "color": [1, 0.94, 0.82]}], id="beam", active=False, position=[0.1, -0.1, 0.1]),
        ], id="flashlight"),
        # A faded safety poster in the canteen, vignetted by age.
        obj("Safety poster", [{"type": "SpriteRenderer", "lit": True},
                              {"type": "VignetteEffect", "sourceTexture": "textures/icon.png", "vignetteColor": [0.05, 0.04, 0.03, 1],
                               "vignetteIntensity": 1.6}], position=[4.88, 1.7, -1.5], rotation=[0, 90, 0], scale=[0.9, 0.9, 1]),
        obj("Pause menu", template="PauseMenu", id="pauseMenu", set=[{
            "component": "PauseMenu", "playerUI": {"ref": "levelUI"}, "disablePlayerUIWhilePaused": True,
            "Weapons": {"path": "/PlayerRig/CameraHolder/CameraPitch/CameraEffects/Main Camera/WeaponHolder/Weapons"},
            "disableWeapons": True}]),
        obj("Level UI", [canvas(10)], [
            label("Where", "Night. The canteen lights are out. F (or Lamp) for the flashlight.", (0, 1), (700, 36), (370, -40), 24, TEXT,
                  "MiddleLeft", id="whereLabel"),
            # The camera desk's screens: shown while the player stands at the desk.
            obj("Camera screens", [rect((0.5, 0.5), None, (520, 430), (0, 40)), image([0.02, 0.03, 0.03, 0.92])], [
                label("Caption", "CAM 2  FREIGHT  NIGHT", (0.5, 1), (480, 28), (0, -20), 18, [0.5, 0.95, 0.75, 1], "MiddleLeft"),
                obj("Feed", [rect((0.5, 1), None, (480, 270), (0, -175)), {"type": "RawImage"}], id="feed"),
                obj("Switches", [], template="PostEffectSwitches", set=[
                    {"component": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                     "anchoredPosition": [0, 8], "sizeDelta": [480, 96]},
                    {"component": "PostEffectActivat", "objectToToggle": {"ref": "retroFx"}},
                    {"component": "PostEffectActivator", "objectToToggle": {"ref": "wireFx"}}]),
            ], id="camScreens", active=False),
            # The flashlight on a touch: the same switch as F, so the two never disagree.
            button("Flashlight", "Lamp", [call("flashlight", "FlashlightMask", "Toggle")],
                   (1, 1), (120, 46), (-210, -40), 20, id="lampButton"),
            # Over the death screen (the level's canvas lies above the player's touch canvas).
            button("Continue", "CONTINUE FROM THE LAST SAVE", [
                {"target": PLAYER_BODY, "component": "PlayerStats", "op": "loadLevel"}],
                (0.5, 0.5), (380, 64), (0, -150), 22, id="continueButton", active=False),
            # Ending 5's white: it floods in as the car stops, then thins to show the daylight below.
            obj("WhiteFade", [fill(), image([0.95, 0.97, 0.96, 1], raycast=False), {"type": "CanvasGroup", "alpha": 0},
                              {"type": "Animator", "controller": "animations/WhiteFade.controller.json"}],
                id="whiteFade", active=False),
            flash("Shot flash", "shotFlash", [0.7, 0.05, 0.03, 0.85]),
            flash("Mutate flash", "mutateFlash", [0.2, 0.6, 0.3, 0.6]),
            ending_text("GoHomeEndingText", "goHomeText", "You clock out and never come back."),
            ending_text("CaughtEndingText", "caughtText", "Something in the vent holds on. Help me, it whispers."),
            ending_text("FiredEndingText", "firedText", "The supervisor lets you go. Security walks you out."),
            ending_text("ShotEndingText", "shotText", "In the hazmat suit nobody knows you. The guard fires."),
            ending_text("EscapeEndingText", "escapeText", "The doors open on daylight. You run."),
            ending_text("MutateEndingText", "mutateText", "It looks back. Then you are part of it."),
        ], id="levelUI"),
    ]}


if __name__ == "__main__":
    # The tiled materials are written afresh with the scene.
    night = os.path.join(ROOT, "materials", "night")
    for name in os.listdir(night) if os.path.isdir(night) else ():
        if name.split("_")[0] in SURFACES:
            os.remove(os.path.join(night, name))
    props = os.path.join(ROOT, "meshes", "night")
    for name in os.listdir(props) if os.path.isdir(props) else ():
        os.remove(os.path.join(props, name))
    animations()
    from kit_prompts import kit_interactables
    write(os.path.join(ROOT, "scenes", "Level1.scene.json"), kit_interactables(level1(), {
        "Exit button": ("Hold to use the staff exit", "homePrompt"),
        "Intercom panel": ("Hold to answer the intercom", "firedPrompt"),
        "Hazmat locker": ("Hold to put on the suit and cross the factory floor", "shotPrompt"),
        "Car panel": ("Hold to ride the freight elevator down", "escapePrompt"),
        "Save key": ("Hold to save at the terminal", "savePrompt"),
    }, also={"Terminal": "Save key"}))
    print("wrote Level1")
