# Level0's power room, built around an origin the level chooses: local x -4..4, z 0..8,
# entered through a 2 m gap in its south wall at local (0, 0, 0), left through a door
# in its north wall at local (0, 0, 8). make_lab_scenes.py joins what this returns.
#
# Walking in swaps the kit player for the hand-cursor body; three coloured cables hang
# from the generator on the west wall, their free ends on the floor, and the breaker on
# the east wall has a socket for each colour (a crate stands in front of it). The third
# right plug fades the bank of lamps up, opens the north door and gives the kit player
# back. Run as a script, this also writes the hand-cursor player's template and a small
# test room: python3 tools/scenes/lab/power_room.py
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lablib import O, ref, call, mr, box, prop, display, save  # noqa: E402

M = "materials/lab/"
H = 3.2  # room height
LAYER = {"Default": 0, "Ground": 3, "Player": 6, "Wall": 8, "Interactable": 9, "Carryable": 16}
WORLD = (1 << LAYER["Default"]) | (1 << LAYER["Ground"]) | (1 << LAYER["Wall"]) | (1 << LAYER["Interactable"])
COLOURS = {"White": (1, 1, 1), "Red": (0.85, 0.08, 0.06), "Green": (0.1, 0.75, 0.2), "Blue": (0.1, 0.3, 0.95)}

# A cable hangs 20 points, 5 cm across, in each of three cables: the shared 24 x 12
# sphere would spend over 300 vertices on each, and at that size 52 look the same.
POINT_MESH = "meshes/lab/cable_point.obj"


def write_point_mesh(segments=10, rings=6):
    """A sphere 1 unit across, pole vertices shared, normals written (smooth, no seam)."""
    verts = [(0.0, 0.5, 0.0)]
    for r in range(1, rings):
        phi = math.pi * r / rings
        for k in range(segments):
            th = 2 * math.pi * k / segments
            verts.append((0.5 * math.sin(phi) * math.cos(th), 0.5 * math.cos(phi), 0.5 * math.sin(phi) * math.sin(th)))
    verts.append((0.0, -0.5, 0.0))
    ring = lambda r, k: 1 + (r - 1) * segments + k % segments  # r in 1..rings-1
    bottom = len(verts) - 1
    faces = []
    for k in range(segments):
        faces.append((0, ring(1, k + 1), ring(1, k)))
        faces.append((bottom, ring(rings - 1, k), ring(rings - 1, k + 1)))
        for r in range(1, rings - 1):
            faces.append((ring(r, k), ring(r, k + 1), ring(r + 1, k + 1), ring(r + 1, k)))
    # OBJ fronts are counter-clockwise seen from outside: check every face against its centre.
    for f in faces:
        a, b, c = (verts[i] for i in f[:3])
        n = [(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
             (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
             (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])]
        centre = [sum(verts[i][j] for i in f) / len(f) for j in range(3)]
        assert sum(x * y for x, y in zip(n, centre)) > 0, "cable point face turned inwards"
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets", POINT_MESH)
    with open(os.path.normpath(path), "w") as out:
        out.write("# cable point: a sphere 1 unit across, %d vertices\n" % len(verts))
        for v in verts:
            out.write("v %.4f %.4f %.4f\n" % v)
        for v in verts:
            out.write("vn %.4f %.4f %.4f\n" % tuple(x * 2 for x in v))
        for f in faces:
            out.write("f " + " ".join("%d//%d" % (i + 1, i + 1) for i in f) + "\n")


# ---------------------------------------------------------------- the hand-cursor player


def hand_player_template():
    """The hand-cursor body: origin at the feet, a camera at eye height with the hand in
    front of it, and its own screen: the small pointer, a dot, a line of help and a stick
    for touch (the mouse can drag it too)."""
    cam = {"ref": "hp_cam", "component": "Camera"}
    ui = O("Hand UI", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 4}], children=[
        O("Dot", comps=[{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [4, 4]},
                        {"type": "Image", "color": [0.85, 1, 0.95, 0.55], "raycastTarget": False}]),
        O("Pointer", id="hp_pointer", active=False, comps=[
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [22, 22]},
            {"type": "Image", "color": [1, 0.85, 0.4, 0.85], "raycastTarget": False}], children=[
            O("Hole", comps=[{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [12, 12]},
                             {"type": "Image", "color": [0.05, 0.05, 0.05, 0.9], "raycastTarget": False}])]),
        O("Help", comps=[{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [900, 28],
                          "anchoredPosition": [0, 40]},
                         {"type": "Text", "text": "Click (or tap) to pick up what the pointer shows and again to let go. Look at a socket when you let go of a plug.",
                          "fontSize": 16, "alignment": "MiddleCenter", "color": [0.6, 0.7, 0.7, 0.9]}]),
        O("Joystick", comps=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                              "anchoredPosition": [170, 170], "sizeDelta": [200, 200]},
                             {"type": "Image", "color": [0.55, 0.62, 0.66, 0.08]},
                             {"type": "FixedJoystick", "handleRange": 1, "deadZone": 0.05, "handle": {"ref": "hp_stick"},
                              "keyboardFallback": False}], id="hp_joystick", children=[
            O("Handle", id="hp_stick", comps=[{"type": "RectTransform", "sizeDelta": [84, 84]},
                                              {"type": "Image", "color": [0.8, 0.86, 0.9, 0.4], "raycastTarget": False}])]),
    ])
    return O("HandPlayer", layer="Player", comps=[
        {"type": "CharacterController", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "stepOffset": 0.3},
        {"type": "PlayerController", "playerCamera": cam, "groundMask": WORLD,
         "joystick": {"ref": "hp_joystick", "component": "FixedJoystick"}},
        {"type": "PlayerInteractions", "playerCamera": {"ref": "hp_cam", "component": "Transform"}, "selectRange": 3.5,
         "selectLayer": WORLD, "handTransform": {"ref": "hp_hand", "component": "Transform"}, "holdingForce": 12,
         "heldObjectLayer": LAYER["Carryable"]},
        {"type": "PlayerCursor", "cursorCanvas": ref("hp_pointer"), "minShowDistance": 0},
    ], children=[
        O("Camera", id="hp_cam", tag="MainCamera", pos=(0, 1.62, 0), comps=[
            {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 80},
            {"type": "AudioListener"}], children=[
            O("Hand", id="hp_hand", pos=(0.12, -0.22, 0.85))]),
        ui,
    ])


# ---------------------------------------------------------------- cables, plugs, sockets


def along(path, space, count):
    """`count` points `space` apart walking the polyline `path` from its start (exclusive)."""
    pts, seg, t, left = [], 0, 0.0, space
    while len(pts) < count:
        a, b = path[seg], path[min(seg + 1, len(path) - 1)]
        L = math.dist(a, b)
        if seg >= len(path) - 1 or L < 1e-9:
            # Past the end: carry on in the last direction.
            a, b = path[-2], path[-1]
            d = [(q - p) / math.dist(a, b) for p, q in zip(a, b)]
            last = pts[-1] if pts else path[-1]
            pts.append(tuple(p + c * space for p, c in zip(last, d)))
            continue
        if t + left <= L:
            t += left
            pts.append(tuple(p + (q - p) * t / L for p, q in zip(a, b)))
            left = space
        else:
            left -= L - t
            seg, t = seg + 1, 0.0
    return pts


def look_rot(a, b):
    """Euler angles (x, y, 0) that turn +z from a towards b."""
    dx, dy, dz = (q - p for p, q in zip(a, b))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (round(pitch, 3), round(yaw, 3), 0)


def plug(key, name, colour, pos, yaw, hold=True):
    """A male plug, 16 cm along its x axis; its tip (the contact) at local -x."""
    c = COLOURS[colour]
    comps = [{"type": "Rigidbody", "mass": 0.25, "drag": 0.3, "angularDrag": 0.5},
             {"type": "BoxCollider", "size": [0.16, 0.07, 0.07]},
             {"type": "Connector", "ConnectionType": "Male", "ConnectionColor": colour,
              "connectionPoint": {"ref": key + "_tip", "component": "Transform"},
              "collorRenderer": {"ref": key + "_body", "component": "MeshRenderer"}}]
    if hold:
        comps.append({"type": "PhysicCableCon", "ShowPointerOnInterract": True})
    return O(name, id=key, layer="Interactable", pos=pos, rot=(0, yaw, 0), comps=comps, children=[
        O("Body", id=key + "_body", scale=[0.12, 0.07, 0.07], pos=(0.02, 0, 0), comps=[mr("Cube", M + "body_dark.json", color=c)]),
        box("Grip", (0.07, 0, 0), (0.04, 0.08, 0.08), color=(0.08, 0.08, 0.09)),
        box("Pin top", (-0.065, 0.015, 0), (0.03, 0.008, 0.008), color=(0.8, 0.7, 0.35)),
        box("Pin bottom", (-0.065, -0.015, 0), (0.03, 0.008, 0.008), color=(0.8, 0.7, 0.35)),
        O("Tip", id=key + "_tip", pos=(-0.08, 0, 0)),
    ])


def socket(key, name, colour, pos, yaw, any_colour=False, preset=None, sound=True):
    """A female socket on a wall, its mouth at local +x (the way a plug comes out)."""
    c = COLOURS[colour]
    conn = {"type": "Connector", "ConnectionType": "Female", "ConnectionColor": colour, "hideInteractableWhenIsConnected": True,
            "allowConnectDifrentCollor": any_colour, "connectionPoint": {"ref": key + "_mouth", "component": "Transform"},
            "collorRenderer": {"ref": key + "_ring", "component": "MeshRenderer"}}
    children = [
        box("Plate", (-0.03, 0, 0), (0.06, 0.2, 0.2), material=M + "body.json"),
        O("Ring", id=key + "_ring", pos=(0.005, 0, 0), scale=[0.02, 0.12, 0.12], comps=[mr("Cube", M + "body_dark.json", color=c, emission=[v * 0.35 for v in c])]),
        O("Mouth", id=key + "_mouth", pos=(0.02, 0, 0)),
    ]
    if sound:
        children += [
            O("Plug sound", id=key + "_plug", comps=[{"type": "AudioSource", "clip": "sounds/cable_plug.ogg", "playOnAwake": False,
                                                      "spatialBlend": 1, "volume": 0.9, "outputAudioMixerGroup": "SFX"}]),
            O("Spark sound", id=key + "_zap", comps=[{"type": "AudioSource", "clip": "sounds/cable_sparks.ogg", "playOnAwake": False,
                                                      "spatialBlend": 1, "volume": 0.8, "outputAudioMixerGroup": "SFX"}]),
            O("Sparks", id=key + "_sparks", pos=(0.04, 0, 0), rot=(0, 0, -90), comps=[
                {"type": "ParticleSystem", "duration": 0.3, "loop": False, "playOnAwake": False, "startLifetime": 0.5, "startSpeed": 3,
                 "startSize": 0.03, "variation": 0.6, "startColor": [1, 0.8, 0.4, 1], "gravityModifier": 0.8, "maxParticles": 60,
                 "emissionRate": 0, "bursts": [{"time": 0, "count": 30}], "shape": "Hemisphere", "shapeRadius": 0.03,
                 "blend": "Additive", "simulationSpace": "World"}]),
        ]
        conn.update({"plugSound": {"ref": key + "_plug", "component": "AudioSource"},
                     "sparksSound": {"ref": key + "_zap", "component": "AudioSource"},
                     "sparksParticle": {"ref": key + "_sparks", "component": "ParticleSystem"}})
    if preset:
        conn["ConnectedTo"] = {"ref": preset, "component": "Connector"}
    return O(name, id=key, layer="Interactable", pos=pos, rot=(0, yaw, 0), comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [0.1, 0.2, 0.2], "center": [-0.02, 0, 0]},
        {"type": "Interactable", "ShowPointerOnInterract": False}, conn], children=children)


def cable(key, name, colour, path, n=20, space=0.4, size=0.06, start_yaw=180, end_yaw=0, start_socket=None, mult=1.0):
    """A cable laid along `path` (room coordinates): the start plug at path[0], then n points
    and the end plug `space` apart along it, pieces between neighbours."""
    c = COLOURS[colour]
    pts = along(path, space, n + 1)
    chain = [path[0]] + pts  # start, point 0 .. n-1, end
    start_key, end_key = key + "_a", key + "_b"
    objs = [plug(start_key, "Start plug", colour, chain[0], start_yaw), plug(end_key, "End plug", colour, chain[-1], end_yaw)]
    body = lambda k: {"ref": k, "component": "Rigidbody"}
    prev = start_key
    for i in range(n):
        pk = "%s_p%d" % (key, i)
        joints = [{"type": "SpringJoint", "connectedBody": body(prev), "spring": 200, "damper": 0.2, "minDistance": space,
                   "maxDistance": space, "autoConfigureConnectedAnchor": False}]
        if i == n - 1:
            joints.append(dict(joints[0], connectedBody=body(end_key)))
        objs.append(O("Part_%d_Point" % i, id=pk, layer="Carryable", pos=chain[i + 1], scale=size, comps=[
            {"type": "Rigidbody", "mass": 0.05, "drag": 0.4, "angularDrag": 0.5}, {"type": "SphereCollider", "radius": 0.5},
            mr(mesh=POINT_MESH, material=M + "body_dark.json", color=c, shadows=False)] + joints))
        prev = pk
    for i in range(n + 1):
        a, b = chain[i], chain[i + 1]
        mid = tuple((p + q) / 2 for p, q in zip(a, b))
        objs.append(O("Part_%d_Conn" % i, id="%s_c%d" % (key, i), pos=mid, rot=look_rot(a, b), scale=[size, size, math.dist(a, b) / 2],
                      comps=[mr(mesh="meshes/handling/cable_segment.obj", material="materials/handling/cable.json", color=c, shadows=False)]))
    return O(name, id=key, comps=[{"type": "PhysicCable", "numberOfPoints": n, "space": space, "size": size, "springForce": 200,
                                   "brakeLengthMultiplier": mult, "minBrakeTime": 1, "start": ref(start_key), "end": ref(end_key),
                                   "connector0": ref(key + "_c0"), "point0": ref(key + "_p0")}], children=objs)


def crate(key, name, pos, size=0.6, yaw=0, mass=6):
    return O(name, id=key, layer="Interactable", pos=pos, rot=(0, yaw, 0), comps=[
        {"type": "Rigidbody", "mass": mass, "drag": 0.2, "angularDrag": 0.5}, {"type": "BoxCollider", "size": [size] * 3},
        {"type": "Liftable"}], children=[
        O("Mesh", scale=[size] * 3, comps=[mr("Cube", "materials/handling/crate.json")]),
        box("Band", (0, 0, 0), (size * 1.01, size * 0.12, size * 1.01), color=(0.35, 0.3, 0.12))])


# ---------------------------------------------------------------- the room


def wall(name, x0, z0, x1, z1, h=H, t=0.2):
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, max(abs(x1 - x0), t), max(abs(z1 - z0), t)
    return O(name, layer="Wall", pos=(cx, h / 2, cz), comps=[{"type": "BoxCollider", "size": [sx, h, sz]}],
             children=[O("Mesh", scale=[sx, h, sz], comps=[mr("Cube", "materials/demo/wall.json")])])


def power_room(origin, kit="player", fade="fade", on_solved=()):
    """The room's objects, placed at `origin`. `kit` is the id of the kit player's root in
    the scene, `fade` the id of the level's LabFade (None: no fade); `on_solved`: the level's
    own calls when the bank comes back (the doors the power opens)."""
    ox, oy, oz = origin
    shell = [
        O("Floor", layer="Ground", pos=(0, -0.05, 4), comps=[{"type": "BoxCollider", "size": [8.2, 0.1, 8.2]}],
          children=[O("Mesh", scale=[8.2, 0.1, 8.2], comps=[mr("Cube", "materials/demo/floor.json")])]),
        # Solid: no jump leaves the room through the top.
        O("Ceiling", layer="Wall", pos=(0, H + 0.05, 4), comps=[{"type": "BoxCollider", "size": [8.2, 0.1, 8.2]}],
          children=[O("Mesh", scale=[8.2, 0.1, 8.2], comps=[mr("Cube", "materials/demo/ceiling.json")])]),
        wall("Wall south west", -4.1, 0, -1, 0), wall("Wall south east", 1, 0, 4.1, 0),
        wall("Wall north west", -4.1, 8, -1.1, 8), wall("Wall north east", 1.1, 8, 4.1, 8),
        wall("Lintel south", -1, 0, 1, 0, t=0.2) | {"position": [0, 2.75, 0]},
        wall("Lintel north", -1.1, 8, 1.1, 8) | {"position": [0, 2.8, 8]},
        wall("Wall west", -4, 0, -4, 8), wall("Wall east", 4, 0, 4, 8),
    ]
    for lintel, h in ((shell[6], 0.9), (shell[7], 0.8)):
        lintel["children"][0]["scale"][1] = h
        lintel["components"][0]["size"][1] = h
    door = O("North door", template="LabSecurityDoor", id="pr_door", pos=(0, 0, 8), set=[
        {"path": "Sign", "component": "Text", "text": "TO CONTAINMENT B"}])
    sign = O("Sign", pos=(0, 2.6, 7.85), rot=(0, 180, 0), children=[
        box("Plate", (0, 0, 0), (1.2, 0.22, 0.02), color=(0.1, 0.1, 0.1), emission=(0.25, 0.05, 0.03)),
        display("Words", "BANK B - RESTORE POWER", (0, 0, 0.012), (1.16, 0.2), res=(464, 80), font=34, color=(1, 0.35, 0.2),
                bg=(0.08, 0.015, 0.01), rot=(0, 180, 0))])

    # The generator (west wall): each cable's start in its own socket; the breaker (east
    # wall): a socket per colour, the lowest one worn enough to take any plug (it sparks).
    gen_z = {"Red": 5.8, "Blue": 4.3, "Green": 2.8}
    brk = [("Green", 5.5, False), ("Red", 4.5, False), ("Blue", 3.5, True)]
    gen = [socket("pr_gen_" + c.lower(), "Generator socket " + c.lower(), c, (-3.9, 1.1, z), 0, preset="pr_%s_a" % c.lower(), sound=False)
           for c, z in gen_z.items()]
    breaker = [socket("pr_brk_" + c.lower(), "Breaker socket " + c.lower(), c, (3.9, 1.2, z), 180, any_colour=anyc) for c, z, anyc in brk]
    cabinets = [
        prop("Generator", (-3.75, 0, 4.3), "generator", M + "body.json", (0.3, 1.2, 4.0), (0, 0.6, 0), layer="Wall"),
        box("Breaker", (3.95, 1.2, 4.5), (0.04, 1.0, 3.0), material=M + "body_dark.json"),
        box("Breaker label", (3.92, 1.8, 4.5), (0.01, 0.12, 1.6), color=(0.12, 0.1, 0.02), emission=(0.5, 0.35, 0.05)),
    ]
    # Sockets on the generator's face (it stands 0.3 m out from the wall).
    for g in gen:
        g["position"][0] = -3.58
    cables = []
    for colour, z in gen_z.items():
        k = "pr_" + colour.lower()
        start = (-3.5, 1.1, z)
        path = [start, (-3.25, 0.04, z), (-0.2, 0.04, z), (-0.2, 0.04, z - 0.55), (-3.1, 0.04, z - 0.55)]
        cables.append(cable(k, colour + " cable", colour, path, space=0.35, start_yaw=180, end_yaw=0, mult=1.2))
    # A crate on a pallet in front of the red socket: it has to be carried aside first.
    cabinets.append(prop("Pallet", (3.35, 0, 4.5), "pallets", "materials/handling/crate.json", (0.7, 0.7, 0.9), (0, 0.35, 0), layer="Wall"))
    crates = [crate("pr_crate", "Crate", (3.35, 0.98, 4.5), size=0.55, mass=5), crate("pr_crate2", "Crate small", (2.9, 0.2, 1.4), size=0.4, yaw=20, mass=3),
              crate("pr_crate3", "Crate stack", (-2.9, 0.3, 7.3), yaw=-10)]

    # The bank of lamps, dark until the power is back; a red emergency lamp meanwhile.
    lamps = []
    for i, (x, z) in enumerate(((-1.8, 2.2), (1.8, 2.2), (-1.8, 5.6), (1.8, 5.6))):
        k = "pr_lamp%d" % i
        lamps.append(O("Bank lamp %d" % i, id=k, template="LabLampOff", pos=(x, 3.12, z), set=[], children=[
            O("Light", id=k + "_light", pos=(0, -0.1, 0), comps=[{"type": "Light", "intensity": 0, "range": 7, "color": [0.85, 0.95, 0.9, 1]}]),
            O("Fader", id=k + "_fader", active=False, comps=[{"type": "LightFader", "pointLight": {"ref": k + "_light", "component": "Light"},
                                                              "fadeDuration": 2.5, "targetIntensity": 1.3}])]))
    emergency = O("Emergency lamp", id="pr_emergency", pos=(0, 2.9, 0.6), comps=[
        {"type": "Light", "intensity": 0.9, "range": 9, "color": [1, 0.25, 0.15, 1]}], children=[
        box("Lens", (0, 0.1, 0), (0.18, 0.08, 0.18), color=(0.5, 0.05, 0.03), emission=(1, 0.15, 0.08))])
    breaker_glow = O("Breaker glow", pos=(3.0, 2.2, 4.5), comps=[{"type": "Light", "intensity": 0.5, "range": 4, "color": [1, 0.7, 0.3, 1]}])

    swap_cfg = {"type": "HandPlayerSwap", "kitPlayer": ref(kit), "kitBody": {"ref": kit, "path": "Player", "component": "Transform"},
                "handPlayer": ref("pr_hand")}
    if fade:
        swap_cfg["ani"] = {"ref": fade, "path": "Fade", "component": "Animator"}
    swap = O("Hand swap", id="pr_swap", comps=[swap_cfg])
    trig = lambda name, pos, size, to_hand: O(name, layer="Ignore Raycast", pos=pos, comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": list(size)},
        {"type": "HandSwapVolume", "swap": {"ref": "pr_swap", "component": "HandPlayerSwap"}, "toHand": to_hand}])
    volumes = [trig("Walk in", (0, 1.0, 1.0), (2.0, 2.0, 1.0), True), trig("Walk out", (0, 1.0, -0.05), (2.0, 2.0, 0.3), False)]
    hand = O("Hand player", template="HandPlayer", id="pr_hand", active=False, pos=(0, 0, 2))
    lit = [call(ref("pr_lamp%d_fader" % i), "SetActive", arg=True) for i in range(4)]
    puzzle = O("Power board", id="pr_board", comps=[{"type": "CablePuzzle", "sockets": [{"ref": b["id"], "component": "Connector"} for b in breaker],
                                                     "onSolved": lit + [call(ref("pr_emergency"), "SetActive", arg=False),
                                                                        call(ref("pr_door"), "OpenClose", "DoorController"),
                                                                        call(ref("pr_swap"), "Finish", "HandPlayerSwap")] + list(on_solved)}])
    room = O("Power room", pos=(ox, oy, oz), children=shell + [door, sign] + cabinets + gen + breaker + cables + crates + lamps +
             [emergency, breaker_glow, swap] + volumes + [hand, puzzle])
    return [room]


def test_room():
    """The room at the origin with a short corridor south of it and the kit player in it."""
    corridor = [
        O("Corridor floor", layer="Ground", pos=(0, -0.05, -2.5), comps=[{"type": "BoxCollider", "size": [2.4, 0.1, 5]}],
          children=[O("Mesh", scale=[2.4, 0.1, 5], comps=[mr("Cube", "materials/demo/floor.json")])]),
        O("Corridor ceiling", layer="Wall", pos=(0, H + 0.05, -2.5), comps=[{"type": "BoxCollider", "size": [2.4, 0.1, 5]}],
          children=[O("Mesh", scale=[2.4, 0.1, 5], comps=[mr("Cube", "materials/demo/ceiling.json")])]),
        wall("Corridor west", -1.1, -5, -1.1, 0), wall("Corridor east", 1.1, -5, 1.1, 0), wall("Corridor end", -1.1, -5, 1.1, -5),
        O("Corridor lamp", template="LabLamp", pos=(0, 3.1, -2.5)),
        # Past the north door: a landing, closed.
        O("Landing floor", layer="Ground", pos=(0, -0.05, 9.5), comps=[{"type": "BoxCollider", "size": [2.4, 0.1, 3]}],
          children=[O("Mesh", scale=[2.4, 0.1, 3], comps=[mr("Cube", "materials/demo/floor.json")])]),
        O("Landing ceiling", layer="Wall", pos=(0, H + 0.05, 9.5), comps=[{"type": "BoxCollider", "size": [2.4, 0.1, 3]}],
          children=[O("Mesh", scale=[2.4, 0.1, 3], comps=[mr("Cube", "materials/demo/ceiling.json")])]),
        O("Landing lamp", template="LabLamp", pos=(0, 3.1, 9.8)),
        wall("Landing west", -1.1, 8, -1.1, 11), wall("Landing east", 1.1, 8, 1.1, 11), wall("Landing end", -1.1, 11, 1.1, 11),
    ]
    return {"objects": [
        O("Environment", comps=[{"type": "RenderSettings", "ambientColor": [0.1, 0.11, 0.13, 1], "ambientIntensity": 1, "fog": True,
                                 "fogMode": "Exponential", "fogColor": [0.01, 0.012, 0.016, 1], "fogDensity": 0.04}]),
        O("Fade", template="LabFade", id="fade"),
        O("Player", template="Player", id="player", pos=(0, 1.02, -3.5)),
    ] + corridor + power_room((0, 0, 0))}


if __name__ == "__main__":
    write_point_mesh()
    save("templates/HandPlayer.json", hand_player_template())
    save("materials/handling/cable.json", {"shader": "Lit", "color": "#d8d8d8", "smoothness": 0.45, "doubleSided": True})
    save("materials/handling/crate.json", {"shader": "Lit", "color": "#8a7048", "texture": "textures/metal.png", "smoothness": 0.2})
    save("scenes/PowerRoomTest.scene.json", test_room())
